#include "ui-imgui/comments/comment_draw.h"

#include <algorithm>
#include <cmath>

#include "desktop-ui/canvas/select_page_tools.h"
#include "desktop-ui/translate.h"
#include "ui-imgui/look/widgets.h"

namespace ui_imgui {

namespace pt = desktop_ui::page_tools;
namespace dv = desktop_ui::view;

namespace {

constexpr ImU32 kCloseRing = IM_COL32(0x14, 0x73, 0xE6, 0xFF);
constexpr ImU32 kEraserTrail = IM_COL32(0x80, 0x80, 0x80, 0x59);
constexpr float kComposerWidth = 260;
constexpr float kComposerOffset = 12;
constexpr float kCalloutBoxWidth = 160;
constexpr float kCalloutBoxHeight = 40;
constexpr float kArrowHeadAngle = 0.52f;

ImVec2 v(const dv::Point& p) {
    return {p.x, p.y};
}

ImU32 colour_of(const std::array<double, 3>& c) {
    const auto byte = [](double x) {
        return static_cast<int>(std::lround(std::clamp(x, 0.0, 1.0) * 255));
    };
    return IM_COL32(byte(c[0]), byte(c[1]), byte(c[2]), 255);
}

void polyline(ImDrawList* draw, const std::vector<ImVec2>& points, ImU32 colour, float width) {
    if (points.size() == 1) {
        draw->AddCircleFilled(points[0], std::max(width / 2, 1.0f), colour);
        return;
    }
    draw->AddPolyline(points.data(), static_cast<int>(points.size()), colour, 0, width);
}

}  // namespace

void draw_comment_preview(ImDrawList* draw, const pt::CommentPreview& p, float zoom) {
    namespace tool = pt::comment_tool;
    if (p.points.empty()) return;
    const ImU32 colour = colour_of(p.colour);
    const float w = p.width;
    const ImVec2 a = v(p.points.front()), b = v(p.points.back());
    switch (p.tool) {
        case tool::kLine:
        case tool::kArrow: {
            draw->AddLine(a, b, colour, w);
            if (p.tool == tool::kArrow) {
                const float dx = a.x - b.x, dy = a.y - b.y;
                const float len = std::hypot(dx, dy);
                const float ux = len > 0 ? dx / len : 0, uy = len > 0 ? dy / len : 0;
                const float head = zoom * (3 * w + 6);
                for (const float turn : {kArrowHeadAngle, -kArrowHeadAngle}) {
                    const float c = std::cos(turn), s = std::sin(turn);
                    draw->AddLine(b,
                                  {b.x + head * (ux * c - uy * s), b.y + head * (ux * s + uy * c)},
                                  colour, w);
                }
            }
            break;
        }
        case tool::kRectangle:
            draw->AddRect({std::min(a.x, b.x), std::min(a.y, b.y)},
                          {std::max(a.x, b.x), std::max(a.y, b.y)}, colour, 0, 0, w);
            break;
        case tool::kOval: {
            // An ellipse as a scaled circle path.
            const ImVec2 c{(a.x + b.x) / 2, (a.y + b.y) / 2};
            const float rx = std::abs(a.x - b.x) / 2, ry = std::abs(a.y - b.y) / 2;
            constexpr int kSegments = 48;
            for (int i = 0; i < kSegments; ++i) {
                const float t = 2 * 3.14159265f * static_cast<float>(i) / kSegments;
                draw->PathLineTo({c.x + rx * std::cos(t), c.y + ry * std::sin(t)});
            }
            draw->PathStroke(colour, ImDrawFlags_Closed, w);
            break;
        }
        case tool::kCallout:
            draw->AddLine(a, b, colour, w);
            draw->AddRect(b, {b.x + kCalloutBoxWidth * zoom, b.y + kCalloutBoxHeight * zoom},
                          colour, 0, 0, w);
            break;
        case tool::kEraser: {
            std::vector<ImVec2> points;
            for (const auto& q : p.points) points.push_back(v(q));
            polyline(draw, points, kEraserTrail, w);
            break;
        }
        default: {
            std::vector<ImVec2> points;
            for (const auto& q : p.points) points.push_back(v(q));
            if (p.pointer) points.push_back(v(*p.pointer));
            polyline(draw, points, colour, w);
            if (p.close_marker) draw->AddCircle(a, 5, kCloseRing, 0, 1);
            break;
        }
    }
}

void draw_comment_outlines(ImDrawList* draw, const pt::CommentOutlines& o) {
    constexpr ImU32 kHover = IM_COL32(20, 115, 230, 179);
    constexpr ImU32 kSelection = IM_COL32(20, 115, 230, 255);
    for (const auto& r : o.hover) draw->AddRect({r.min_x, r.min_y}, {r.max_x, r.max_y}, kHover, 2);
    for (const auto& r : o.selection)
        draw->AddRect({r.min_x, r.min_y}, {r.max_x, r.max_y}, kSelection);
    for (const auto& h : o.handles) {
        draw->AddCircleFilled({h.x, h.y}, pt::kCommentHandleRadius, IM_COL32_WHITE);
        draw->AddCircle({h.x, h.y}, pt::kCommentHandleRadius, kSelection);
    }
}

void draw_link_tool(ImDrawList* draw, const std::vector<pt::LinkOutline>& links,
                    const std::optional<dv::ScreenRect>& new_link) {
    constexpr ImU32 kLinkBlue = IM_COL32(0x14, 0x73, 0xE6, 0xFF);
    constexpr ImU32 kLinkBlueFaint = IM_COL32(0x14, 0x73, 0xE6, 0x99);
    constexpr ImU32 kNewLinkFill = IM_COL32(0x14, 0x73, 0xE6, 0x14);
    for (const auto& l : links) {
        draw->AddRect({l.rect.min_x, l.rect.min_y}, {l.rect.max_x, l.rect.max_y},
                      l.selected ? kLinkBlue : kLinkBlueFaint, 0, 0, l.selected ? 2.0f : 1.0f);
    }
    if (new_link) {
        draw->AddRectFilled({new_link->min_x, new_link->min_y}, {new_link->max_x, new_link->max_y},
                            kNewLinkFill);
        draw->AddRect({new_link->min_x, new_link->min_y}, {new_link->max_x, new_link->max_y},
                      kLinkBlue);
    }
}

std::optional<ImGuiMouseCursor> comment_pointer_cursor(pt::CommentPointerCursor cursor) {
    switch (cursor) {
        case pt::CommentPointerCursor::Move:
            return ImGuiMouseCursor_ResizeAll;
        case pt::CommentPointerCursor::ResizeHorizontal:
            return ImGuiMouseCursor_ResizeEW;
        case pt::CommentPointerCursor::ResizeVertical:
            return ImGuiMouseCursor_ResizeNS;
        case pt::CommentPointerCursor::ResizeDiagonal:
            return ImGuiMouseCursor_ResizeNWSE;
        case pt::CommentPointerCursor::ResizeAntiDiagonal:
            return ImGuiMouseCursor_ResizeNESW;
        case pt::CommentPointerCursor::Unchanged:
            break;
    }
    return std::nullopt;
}

void comment_composer(dv::DocView& view, const std::vector<dv::ViewPage>& pages,
                      const std::vector<desktop_ui::CommentStyle>& styles,
                      const std::string& author) {
    if (!view.page_tools || !view.page_tools->comments.draft) return;
    pt::CommentTools& tools = view.page_tools->comments;
    pt::CommentDraft& draft = *tools.draft;
    const auto shown =
        std::find_if(view.pages_on_screen.begin(), view.pages_on_screen.end(),
                     [&](const dv::PageOnScreen& s) { return s.page == draft.page; });
    if (shown == view.pages_on_screen.end() || draft.page >= pages.size()) return;
    const dv::ViewPage& geometry = pages[draft.page];
    const pt::PageMapping map{shown->rect, geometry.width, geometry.height, view.rotation};
    const auto x = static_cast<float>(draft.place[0]), y = static_cast<float>(draft.place[1]);
    const auto at = pt::pdf_rect_to_screen(map, geometry, {x, y, x, y});

    ImGui::SetNextWindowPos({at.min_x + kComposerOffset, at.min_y});
    const std::string id = "##comment-composer" + std::to_string(view.doc_id);
    constexpr ImGuiWindowFlags kFlags = ImGuiWindowFlags_NoDecoration |
                                        ImGuiWindowFlags_AlwaysAutoResize |
                                        ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoMove;
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, {12, 12});
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 8);
    bool post = false, cancel = false;
    if (ImGui::Begin(id.c_str(), nullptr, kFlags)) {
        ImGui::BeginGroup();
        ImGui::TextUnformatted(author.c_str());
        ImGui::SameLine();
        ImGui::TextDisabled("%s",
                            std::string(desktop_ui::tr(pt::composer_title(draft.kind))).c_str());
        ImGui::Dummy({kComposerWidth, 6});
        if (draft.focus_request) {
            ImGui::SetKeyboardFocusHere();
            draft.focus_request = false;
        }
        look::text_field("composer-text", draft.text, {false, true, kComposerWidth});
        if (draft.text.empty()) {
            const ImVec2 min = ImGui::GetItemRectMin();
            ImGui::GetWindowDrawList()->AddText(
                {min.x + 4, min.y + 3}, ImGui::GetColorU32(ImGuiCol_TextDisabled),
                std::string(desktop_ui::tr(pt::composer_hint(draft.kind))).c_str());
        }
        const ImGuiIO& io = ImGui::GetIO();
        if (io.KeyCtrl && ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter), false))
            post = true;
        if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false)) cancel = true;
        ImGui::Dummy({kComposerWidth, 8});
        const bool can_post = pt::composer_can_post(draft);
        if (!can_post) ImGui::BeginDisabled();
        if (look::accent_button(desktop_ui::tr("Post"), true)) post = true;
        if (!can_post) ImGui::EndDisabled();
        ImGui::SameLine();
        if (look::accent_button(desktop_ui::tr("Cancel"), false)) cancel = true;
        ImGui::EndGroup();
    }
    ImGui::End();
    ImGui::PopStyleVar(2);
    pt::finish_composer(tools, view, post, cancel, styles, author);
}

}  // namespace ui_imgui
