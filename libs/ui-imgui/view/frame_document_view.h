#pragma once
// The body of one document tab, drawn once per frame in a fixed order: the
// information bar, then either the organise grid or the page area (the
// pointer gestures, the scroll area with the page canvas, the overlays above
// the pages) and finally the actions that the canvas and the overlays
// reported. The view keeps nothing between frames: the tab's DocView and the
// application state hold it all.
//
// Parts built by other areas plug in through FrameHooks: the page canvas,
// the organise grid and its strips, the find bar's row and the quick bar.
// Without a canvas the pages' cached images are painted; without a grid a
// plain grid of page cells is shown.

#include <imgui.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "desktop-ui/app/app_state.h"
#include "desktop-ui/view/frame_area_tools.h"
#include "desktop-ui/view/frame_canvas_context.h"
#include "desktop-ui/view/frame_gestures.h"
#include "desktop-ui/view/frame_info_bar.h"
#include "desktop-ui/view/frame_links.h"
#include "desktop-ui/view/frame_organise.h"
#include "desktop-ui/view/frame_sections.h"
#include "ui-imgui/view/doc_scroll_area.h"

namespace ui_imgui {

// What the page canvas reports for the frame.
struct CanvasReport {
    struct HoverTip {
        std::string text;
        ImVec2 point;
    };
    std::optional<HoverTip> hover_tip;
    std::optional<desktop_ui::view::LinkActivation> link;
    std::optional<desktop_ui::view::FinishedDrag> finished_drag;
    bool requests_default_tool = false;
    bool added_text_confirmed = false;
};

// What the view hands the page canvas each frame besides the pages to paint.
struct CanvasFrame {
    desktop_ui::view::Point pan;          // middle-button movement
    desktop_ui::view::Point fine_scroll;  // touch-pad movement under the wheel lock
    float key_scroll = 0;                 // keyboard scrolling, interface points
    // The view scrolls by fine_scroll itself: the toolkit's own wheel
    // scrolling of the area is to be held off.
    bool wheel_locked = false;
    bool keyboard_free = true;
    bool form_filling = false;
    bool text_editing = false;
    bool selects_text = true;
    std::uint8_t tool = 0;  // the active tool, as the frame numbers tools
    desktop_ui::view::CanvasPermissions permissions;
};

using PageCanvasHook = std::function<std::vector<desktop_ui::view::RenderRequest>(
    const PagePaint& paint, const std::vector<std::uint64_t>& pages, const CanvasFrame& frame,
    CanvasReport& report)>;

// What the organise grid reports for the frame.
struct GridReport {
    std::vector<desktop_ui::view::GridCell> cells;
    std::vector<desktop_ui::view::ShownCell> shown;
    std::vector<desktop_ui::view::RenderDemand> demands;
    std::optional<std::uint64_t> open_page;
};

struct GridFrame {
    ImVec2 cell_size;
    bool can_reorganise = false;
    bool pan_involved = false;
    desktop_ui::view::Point pan;
    std::optional<std::pair<std::uint64_t, float>> anchor;
    bool drag_released = false;
    float pixels_per_point = 1;
};

using OrganiseGridHook = std::function<GridReport(
    desktop_ui::view::DocView& view, const std::vector<desktop_ui::view::ViewPage>& pages,
    const GridFrame& frame)>;
using OrganiseStripsHook =
    std::function<void(desktop_ui::view::DocView& view, bool keyboard_free, bool can_reorganise)>;
using FindBarHook = std::function<void(desktop_ui::view::DocView& view, std::uint64_t page_count)>;
using QuickBarHook = std::function<void(ImVec2 area_min, ImVec2 area_max)>;

struct FrameHooks {
    PageCanvasHook page_canvas;
    OrganiseGridHook organise_grid;
    OrganiseStripsHook organise_strips;
    FindBarHook find_bar_contents;
    QuickBarHook quick_bar_contents;
};

// The document's security once, for every permission the frame reads.
struct FrameSecurity {
    bool engine_open = false;
    bool restrictions_in_force = false;
    std::uint32_t permissions = 0xFFFFFFFF;
};

// What the frame reads besides the application state and the tab.
struct DocumentViewInputs {
    std::vector<desktop_ui::view::ViewPage> pages;
    desktop_ui::view::ToolContext tools;
    desktop_ui::view::InfoBarInputs status;
    FrameSecurity security;
    std::string document_name;
    bool universal_search_focused = false;
    bool window_focused = true;
    bool files_hovering = false;
    float pixels_per_logical = 1;
    double now = 0;
    // Wheel events with their units and phases when the input layer knows
    // them; otherwise one event in lines is made from the toolkit's wheel.
    std::optional<std::vector<desktop_ui::view::WheelEvent>> wheel_events;
    // A pinch gesture's factor this frame.
    std::optional<float> pinch_factor;
    desktop_ui::view::LinkServices links;
    desktop_ui::view::CopyPageArea copy_page_area;
};

struct DocumentViewOutcome {
    desktop_ui::view::FrameBody body = desktop_ui::view::FrameBody::Nothing;
    desktop_ui::view::InfoBarEffect info_bar;
    desktop_ui::view::PageCommand page_command = desktop_ui::view::PageCommand::None;
    // The tool for the next frame.
    std::uint8_t tool = 0;
    std::optional<double> repaint_after;
};

// The zoom of one wheel notch with Ctrl held.
inline constexpr float kCtrlWheelZoomStep = 1.2f;

// The inputs read from the tab's open document (pages, status, security,
// link services); the caller adds the tool, the window's state and the
// frame's input. Empty pages when the tab's document is gone.
DocumentViewInputs document_view_inputs(const desktop_ui::AppState& state, std::size_t tab);

// Draws the tab's body in the current window and applies what it reports.
// `tab` must name an existing tab of `state`.
DocumentViewOutcome document_view(desktop_ui::AppState& state, std::size_t tab,
                                  const DocumentViewInputs& in, const FrameHooks& hooks,
                                  desktop_ui::view::LinkPrompts& prompts);

}  // namespace ui_imgui
