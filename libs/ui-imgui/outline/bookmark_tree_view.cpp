#include "ui-imgui/outline/bookmark_tree_view.h"

#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <cmath>

#include "desktop-ui/unicode_text.h"
#include "ui-imgui/look/look_context.h"
#include "ui-imgui/look/theme.h"

namespace ui_imgui::outline {
namespace {

using namespace desktop_ui;

constexpr float kTitleSize = 13;
constexpr float kLabelSize = 11;
constexpr float kChevronBox = 16;
constexpr float kChevronSize = 14;
constexpr float kRowRadius = 6;
constexpr float kLabelCentre = 14;

ImFont* or_current(ImFont* f) {
    return f ? f : ImGui::GetFont();
}

void fallback_chevron(ImDrawList* dl, ImVec2 min, ImVec2 max, std::string_view name, float,
                      ImU32 colour) {
    const ImVec2 c((min.x + max.x) / 2, (min.y + max.y) / 2);
    if (name == "chevron-down") {
        dl->AddTriangleFilled(ImVec2(c.x - 4, c.y - 2), ImVec2(c.x + 4, c.y - 2),
                              ImVec2(c.x, c.y + 3), colour);
    } else if (name == "chevron-left") {
        dl->AddTriangleFilled(ImVec2(c.x + 2, c.y - 4), ImVec2(c.x + 2, c.y + 4),
                              ImVec2(c.x - 3, c.y), colour);
    } else {
        dl->AddTriangleFilled(ImVec2(c.x - 2, c.y - 4), ImVec2(c.x - 2, c.y + 4),
                              ImVec2(c.x + 3, c.y), colour);
    }
}

ImGuiID path_id(const BookmarkPath& path) {
    std::vector<std::uint64_t> words(path.begin(), path.end());
    return ImGui::GetID(reinterpret_cast<const char*>(words.data()),
                        reinterpret_cast<const char*>(words.data() + words.size()));
}

// The inline rename field; true when the rename ended (committed or not).
void rename_row(BookmarkRename& rename, ImGuiID row_id, float indent, const BookmarkNode& node,
                BookmarkTreeContext& ctx) {
    const float lead = std::round((indent + kBookmarkTitleStart) * 32) / 32;
    ImGui::Dummy(ImVec2(lead, 1));
    ImGui::SameLine(0, 0);
    ImGui::PushID(static_cast<int>(row_id));
    ImGui::SetNextItemWidth(std::max(ImGui::GetContentRegionAvail().x - 8, 1.0f));
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(10, 6));
    ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, 4);
    ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 1);
    const ImGuiID field_id = ImGui::GetID("rename");
    if (!ImGui::IsWindowAppearing() && ImGui::GetCurrentContext()->ActiveId != field_id &&
        ImGui::GetCurrentContext()->ActiveIdPreviousFrame != field_id)
        ImGui::SetKeyboardFocusHere();
    ImGui::InputText("##rename", &rename.text);
    const bool lost = ImGui::IsItemDeactivated();
    ImGui::PopStyleVar(3);
    ImGui::PopID();
    const int escape = ImGui::GetIO().KeyMap[ImGuiKey_Escape];
    if (escape >= 0 && ImGui::IsKeyPressed(escape, false)) {
        ctx.rename->reset();
        return;
    }
    if (!lost) return;
    const std::string title(trim_white_space(rename.text));
    const BookmarkPath path = rename.path;
    ctx.rename->reset();
    if (!title.empty() && title != node.title)
        ctx.action = BookmarkAction{BookmarkAction::Kind::CommitRename, path, title};
}

}  // namespace

BookmarkTreeStyle bookmark_tree_style(const look::ThemePalette& p, bool right_to_left) {
    BookmarkTreeStyle s;
    s.text = look::to_toolkit_colour(p.text);
    s.secondary_text = look::to_toolkit_colour(p.text_secondary);
    s.muted_text = look::to_toolkit_colour(p.text_muted);
    s.hover_fill = look::to_toolkit_colour(p.hover_bg);
    s.pressed_fill = look::to_toolkit_colour(p.pressed_bg);
    s.icons = chrome::look_icons_or(nullptr);
    s.right_to_left = right_to_left;
    return s;
}

void bookmark_tree_node(const BookmarkTreeStyle& style, std::span<const std::string> page_labels,
                        const BookmarkNode& node, BookmarkPath& path, std::size_t siblings,
                        BookmarkTreeContext& ctx) {
    if (ctx.search_active && !ctx.matches.count(path)) return;
    const std::size_t depth = path.size() - 1;
    const ImGuiID row_id = path_id(path);
    ImGuiStorage* storage = ImGui::GetStateStorage();
    if (ctx.expand_request)
        storage->SetBool(row_id, bookmark_open_by_request(depth, *ctx.expand_request));
    bool open =
        ctx.search_active || storage->GetBool(row_id, bookmark_default_open(depth, node.open));
    const float indent = kBookmarkIndent * static_cast<float>(depth);

    if (ctx.rename && *ctx.rename && (*ctx.rename)->path == path) {
        rename_row(**ctx.rename, row_id, indent, node, ctx);
    } else {
        // Page label, fitted into its column.
        ImFont* label_font = or_current(style.font);
        auto measure_label = [&](std::string_view t) {
            return label_font->CalcTextSizeA(kLabelSize, FLT_MAX, 0, t.data(), t.data() + t.size())
                .x;
        };
        std::string label;
        if (node.destination && node.destination->page < page_labels.size())
            label = fit_bookmark_label(page_labels[node.destination->page], kBookmarkLabelMax,
                                       measure_label);
        const float label_w = label.empty() ? 0 : measure_label(label);

        ImFont* title_font = or_current(depth == 0 ? style.top_level_font : style.font);
        const float avail = ImGui::GetContentRegionAvail().x;
        const float wrap = bookmark_title_wrap(avail, indent, label_w);
        const ImVec2 title_size =
            title_font->CalcTextSizeA(kTitleSize, FLT_MAX, wrap, node.title.c_str());
        const float height = bookmark_row_height(title_size.y);
        const ImVec2 pos = ImGui::GetCursorScreenPos();
        const ImRect row(pos, ImVec2(pos.x + avail, pos.y + height));
        ImGui::ItemSize(row);

        // The chevron is a button of its own on top of the row: it goes first.
        const bool has_children = !node.children.empty();
        XRange chevron_x{row.Min.x + indent, row.Min.x + indent + kChevronBox};
        if (style.right_to_left) chevron_x = mirror_in_row(chevron_x, row.Min.x, row.Max.x);
        const ImRect chevron(ImVec2(chevron_x.left, row.Min.y + kBookmarkTitleTop),
                             ImVec2(chevron_x.right, row.Min.y + kBookmarkTitleTop + kChevronBox));
        bool chevron_clicked = false;
        if (has_children && !ctx.search_active) {
            const ImGuiID tri = ImHashStr("tri", 0, row_id);
            ImGui::KeepAliveID(tri);
            if (ImGui::ItemAdd(chevron, tri)) {
                bool h = false, held = false;
                chevron_clicked = ImGui::ButtonBehavior(chevron, tri, &h, &held);
            }
        }
        if (chevron_clicked) {
            open = !open;
            storage->SetBool(row_id, open);
            if (ctx.expand_request)
                storage->SetBool(row_id, bookmark_open_by_request(depth, *ctx.expand_request));
            open = ctx.expand_request ? bookmark_open_by_request(depth, *ctx.expand_request) : open;
        }

        ImGui::KeepAliveID(row_id);
        bool hovered = false, held = false, clicked = false;
        if (ImGui::ItemAdd(row, row_id))
            clicked = ImGui::ButtonBehavior(
                row, row_id, &hovered, &held,
                ImGuiButtonFlags_PressedOnClickRelease | ImGuiButtonFlags_PressedOnDoubleClick);
        const bool double_clicked = hovered && ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left);
        look::record_widget(row_id, {"TreeItem", node.title, row.Min, row.Max});
        const auto anim = look::chrome_button_anim(row_id, hovered, held);
        ImDrawList* dl = ImGui::GetWindowDrawList();
        const ImU32 fill = chrome::mix_colour(
            chrome::mix_colour(IM_COL32(0, 0, 0, 0), style.hover_fill, anim.hover),
            style.pressed_fill, anim.down);
        if ((fill >> IM_COL32_A_SHIFT) & 0xFF)
            dl->AddRectFilled(row.Min, row.Max, fill, kRowRadius);
        if (has_children) {
            const IconPainter& icons = style.icons ? style.icons : IconPainter(fallback_chevron);
            const char* icon =
                open ? "chevron-down" : (style.right_to_left ? "chevron-left" : "chevron-right");
            icons(dl, chevron.Min, chevron.Max, icon, kChevronSize, style.secondary_text);
        }
        XRange title_x{row.Min.x + indent + kBookmarkTitleStart,
                       row.Min.x + indent + kBookmarkTitleStart + title_size.x};
        if (style.right_to_left) title_x = mirror_in_row(title_x, row.Min.x, row.Max.x);
        dl->AddText(title_font, kTitleSize, ImVec2(title_x.left, row.Min.y + kBookmarkTitleTop),
                    style.text, node.title.c_str(), nullptr, wrap);
        if (!label.empty()) {
            XRange label_x{row.Max.x - kBookmarkLabelInset - label_w,
                           row.Max.x - kBookmarkLabelInset};
            if (style.right_to_left) label_x = mirror_in_row(label_x, row.Min.x, row.Max.x);
            dl->AddText(label_font, kLabelSize,
                        ImVec2(label_x.left, row.Min.y + kLabelCentre - kLabelSize / 2),
                        style.muted_text, label.c_str());
        }
        if (hovered) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
        if (clicked && !double_clicked && node.destination)
            ctx.navigate = BookmarkNavigation{node.destination->page, node.destination->view};
        if (double_clicked && ctx.editable)
            ctx.action = BookmarkAction{BookmarkAction::Kind::Rename, path, {}};
        if (ctx.editable) {
            const ImGuiID menu = ImHashStr("menu", 0, row_id);
            if (hovered && ImGui::IsMouseReleased(ImGuiMouseButton_Right)) ImGui::OpenPopupEx(menu);
            if (ImGui::BeginPopupEx(menu, ImGuiWindowFlags_AlwaysAutoResize |
                                              ImGuiWindowFlags_NoTitleBar |
                                              ImGuiWindowFlags_NoSavedSettings)) {
                for (const auto& entry :
                     bookmark_context_entries(ctx.current_page, path.back(), siblings, depth)) {
                    if (!entry.kind) {
                        ImGui::Separator();
                        continue;
                    }
                    if (ImGui::MenuItem(entry.label.c_str(), nullptr, false, entry.enabled)) {
                        ctx.action = BookmarkAction{*entry.kind, path, {}};
                        ImGui::CloseCurrentPopup();
                    }
                }
                ImGui::EndPopup();
            }
        }
    }

    if (!open) return;
    for (std::size_t i = 0; i < node.children.size(); ++i) {
        path.push_back(i);
        bookmark_tree_node(style, page_labels, node.children[i], path, node.children.size(), ctx);
        path.pop_back();
    }
}

}  // namespace ui_imgui::outline
