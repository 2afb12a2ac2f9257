#pragma once
// The page canvas of a document tab: plans the frame from the tab's view and
// render cache, draws it, records where the pages landed for hit testing,
// follows the current page, and returns the renders it wants.

#include <imgui.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "desktop-ui/canvas/canvas_frame.h"
#include "desktop-ui/view/doc_view.h"
#include "ui-imgui/canvas/page_painter.h"
#include "ui-imgui/view/doc_scroll_area.h"

namespace ui_imgui {

// What the canvas remembers of a tab between frames: when each page was
// first drawn without any image (for the placeholder's wording). Cleared
// together with the tab's render cache.
struct CanvasMemory {
    std::unordered_map<std::uint64_t, double> first_seen;
};

struct PageCanvasInputs {
    std::vector<desktop_ui::ScreenRect> layout;  // per page, content coordinates
    std::vector<std::uint64_t> candidates;
    std::vector<desktop_ui::CanvasPage> pages;
    desktop_ui::ScreenPoint origin;
    desktop_ui::ScreenRect viewport;
    float pixels_per_point = 1;
    float zoom = 1;
    std::uint32_t max_texture_side = 4096;
    bool track_current_page = true;
    bool page_input_focused = false;
    double now = 0;
};

// The toolkit texture of one of the view's textures.
ImTextureID toolkit_texture(desktop_ui::view::TextureId id);
TextureParts texture_parts(const desktop_ui::view::ViewTexture& texture);

desktop_ui::CanvasFrameResult draw_page_canvas(ImDrawList* draw, desktop_ui::view::DocView& view,
                                               const PageCanvasInputs& in, CanvasMemory& memory,
                                               const CanvasLook& look);

}  // namespace ui_imgui

namespace ui_imgui {

// What the view hands the canvas area each frame besides the pages.
struct CanvasAreaInputs {
    ImVec2 content_size{0, 0};
    float top_offset = 0;
    ImVec2 pan{0, 0};            // middle-button pan movement of this frame
    float pending_vertical = 0;  // a one-time vertical adjustment from the view
    ImVec2 wheel{0, 0};          // this frame's wheel movement over the view
    bool inert = false;          // drawn, but takes no input
    bool hand_tool = false;
};

// The one input area every page tool reads.
struct CanvasResponse {
    ImVec2 min{0, 0}, max{0, 0};
    bool hovered = false;
    bool clicked = false;
    bool secondary_clicked = false;
    bool drag_started = false;
    bool dragging = false;
    bool drag_stopped = false;
    ImVec2 pointer{0, 0};
    ImVec2 press_origin{0, 0};
    // Where the content's origin is on the screen, and the visible part.
    desktop_ui::ScreenPoint origin;
    desktop_ui::ScreenRect viewport;
};

// Inside the view's scrolling child: applies the scroll requests, allocates
// the content with click-and-drag sensing, and pans with the hand tool.
CanvasResponse canvas_area(const CanvasAreaInputs& in);

}  // namespace ui_imgui

namespace ui_imgui {

// The canvas as the document scroll area's page painter: plans and paints
// the pages with placeholders, error panels and tiles, and hands back the
// renders it wants as requests. `memory` and `look` must outlive the painter.
PagePainter canvas_page_painter(CanvasMemory& memory, const CanvasLook& look,
                                float pixels_per_point, std::uint32_t max_texture_side,
                                std::function<double()> clock);

// The request for one wanted render.
desktop_ui::view::RenderRequest render_request_of(const desktop_ui::RenderWant& want);

}  // namespace ui_imgui
