#pragma once
// Drawing of the page tools over a page of the canvas: find hits, the text
// selection and its caret, the block outline, the picked image, the
// rectangles of the zoom, snapshot and crop tools, the hover text of links and
// comments, and the pointer shape the tools ask for.
//
// The canvas calls these in its page loop: draw_text_overlays after the page
// image, draw_image_pick and draw_area_tool after the tools' overlays; the
// document view calls draw_hover_text once after the canvas.

#include <imgui.h>

#include <optional>

#include "desktop-ui/canvas/area_tools.h"
#include "desktop-ui/canvas/image_pick.h"
#include "desktop-ui/canvas/link_hover.h"
#include "desktop-ui/canvas/select_input.h"
#include "desktop-ui/canvas/select_overlay.h"
#include "desktop-ui/canvas/select_page_tools.h"

namespace ui_imgui {

ImVec2 to_imvec(desktop_ui::page_tools::Point p);

// `text_colour`: the theme's current text colour, for the caret.
void draw_text_overlays(ImDrawList* draw, const desktop_ui::page_tools::TextOverlays& overlays,
                        ImU32 text_colour);
void draw_image_pick(ImDrawList* draw, const std::optional<desktop_ui::view::ScreenRect>& outline);
void draw_area_tool(ImDrawList* draw, const desktop_ui::page_tools::AreaDrawing& drawing);

// The floating "canvas-hover" layer at the pointer, in tooltip order.
void draw_hover_text(const std::optional<desktop_ui::page_tools::HoverText>& hover);

// The pointer shape of the page tools. The toolkit has no crosshair: it
// shows the arrow.
std::optional<ImGuiMouseCursor> selection_cursor(desktop_ui::page_tools::SelectionCursor cursor);
std::optional<ImGuiMouseCursor> area_cursor(desktop_ui::page_tools::AreaCursor cursor);
std::optional<ImGuiMouseCursor> page_cursor(desktop_ui::page_tools::PageCursor cursor);

// What the canvas's page item reported this frame.
struct PageResponse {
    bool clicked = false;
    bool drag_started = false;
    bool dragging = false;
    bool drag_stopped = false;
};
// The page tools' pointer record from this frame's toolkit input and the
// page item's response.
desktop_ui::page_tools::PagePointer page_pointer_from_toolkit(const PageResponse& response);

}  // namespace ui_imgui
