#include "ui-imgui/canvas/page_tools_draw.h"

#include "ui-imgui/look/look_context.h"

namespace ui_imgui {

namespace pt = desktop_ui::page_tools;

namespace {

ImU32 colour(const std::array<std::uint8_t, 4>& c) {
    return look::to_toolkit_colour({c[0], c[1], c[2], c[3]});
}

ImVec2 min_of(const desktop_ui::view::ScreenRect& r) {
    return {r.min_x, r.min_y};
}
ImVec2 max_of(const desktop_ui::view::ScreenRect& r) {
    return {r.max_x, r.max_y};
}

}  // namespace

ImVec2 to_imvec(pt::Point p) {
    return {p.x, p.y};
}

void draw_text_overlays(ImDrawList* draw, const pt::TextOverlays& overlays, ImU32 text_colour) {
    for (const auto& fill : overlays.fills) {
        draw->AddRectFilled(min_of(fill.rect), max_of(fill.rect), colour(fill.colour),
                            fill.rounding);
    }
    if (overlays.caret)
        draw->AddLine(to_imvec(overlays.caret->from), to_imvec(overlays.caret->to), text_colour,
                      1.0f);
    if (overlays.block) {
        draw->AddRect(min_of(*overlays.block), max_of(*overlays.block),
                      colour(pt::kBlockOutlineColour), 0.0f, 0, 1.0f);
    }
}

void draw_image_pick(ImDrawList* draw, const std::optional<desktop_ui::view::ScreenRect>& outline) {
    if (!outline) return;
    draw->AddRectFilled(min_of(*outline), max_of(*outline), colour(pt::kPickFill));
    // The 2-pixel outline lies outside the image's edge.
    const float half = pt::kPickOutlineWidth / 2;
    draw->AddRect({outline->min_x - half, outline->min_y - half},
                  {outline->max_x + half, outline->max_y + half}, colour(pt::kPickOutline), 0.0f, 0,
                  pt::kPickOutlineWidth);
}

void draw_area_tool(ImDrawList* draw, const pt::AreaDrawing& drawing) {
    for (const auto& shade : drawing.shade)
        draw->AddRectFilled(min_of(shade), max_of(shade), colour(pt::kCropShade));
    if (drawing.outline) {
        draw->AddRect(min_of(*drawing.outline), max_of(*drawing.outline), colour(pt::kAreaOutline),
                      0.0f, 0, 1.0f);
    }
}

void draw_hover_text(const std::optional<pt::HoverText>& hover) {
    if (!hover || hover->text.empty()) return;
    ImGui::SetNextWindowPos({hover->at.x + pt::kHoverOffsetX, hover->at.y + pt::kHoverOffsetY});
    ImGui::SetNextWindowBgAlpha(1.0f);
    constexpr ImGuiWindowFlags kFlags =
        ImGuiWindowFlags_Tooltip | ImGuiWindowFlags_NoDecoration |
        ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoInputs |
        ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing |
        ImGuiWindowFlags_NoNav;
    if (ImGui::Begin(pt::kHoverLayerId, nullptr, kFlags)) {
        ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + pt::kHoverWrapWidth);
        ImGui::TextUnformatted(hover->text.data(), hover->text.data() + hover->text.size());
        ImGui::PopTextWrapPos();
    }
    ImGui::End();
}

std::optional<ImGuiMouseCursor> selection_cursor(pt::SelectionCursor cursor) {
    switch (cursor) {
        case pt::SelectionCursor::TextBeam:
            return ImGuiMouseCursor_TextInput;
        case pt::SelectionCursor::Crosshair:
            return ImGuiMouseCursor_Arrow;
        case pt::SelectionCursor::Unchanged:
            break;
    }
    return std::nullopt;
}

std::optional<ImGuiMouseCursor> area_cursor(pt::AreaCursor cursor) {
    switch (cursor) {
        case pt::AreaCursor::Crosshair:
            return ImGuiMouseCursor_Arrow;
        case pt::AreaCursor::NotAllowed:
            return ImGuiMouseCursor_NotAllowed;
        case pt::AreaCursor::Unchanged:
            break;
    }
    return std::nullopt;
}

std::optional<ImGuiMouseCursor> page_cursor(pt::PageCursor cursor) {
    switch (cursor) {
        case pt::PageCursor::TextBeam:
            return ImGuiMouseCursor_TextInput;
        case pt::PageCursor::Crosshair:
            return ImGuiMouseCursor_Arrow;
        case pt::PageCursor::PointingHand:
            return ImGuiMouseCursor_Hand;
        case pt::PageCursor::NotAllowed:
            return ImGuiMouseCursor_NotAllowed;
        case pt::PageCursor::Unchanged:
            break;
    }
    return std::nullopt;
}

pt::PagePointer page_pointer_from_toolkit(const PageResponse& response) {
    const ImGuiIO& io = ImGui::GetIO();
    pt::PagePointer in;
    if (ImGui::IsMousePosValid(&io.MousePos)) in.pointer = pt::Point{io.MousePos.x, io.MousePos.y};
    if (ImGui::IsMousePosValid(&io.MouseClickedPos[0])) {
        in.press_origin = pt::Point{io.MouseClickedPos[0].x, io.MouseClickedPos[0].y};
    }
    in.primary_pressed = ImGui::IsMouseClicked(ImGuiMouseButton_Left);
    in.clicked = response.clicked;
    in.toolkit_double_click = ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left);
    in.drag_started = response.drag_started;
    in.dragging = response.dragging;
    in.drag_stopped = response.drag_stopped;
    in.shift = io.KeyShift;
    in.alt = io.KeyAlt;
    in.now = ImGui::GetTime();
    in.double_click_seconds = io.MouseDoubleClickTime;
    in.double_click_distance = io.MouseDoubleClickMaxDist;
    return in;
}

}  // namespace ui_imgui
