#pragma once
// Text selection by pointer on one page of the canvas: drag, double, triple
// and fourth click, Shift-click, and the block (column) selection with Alt or
// the column-select tool. Runs once per drawn page and frame.

#include <cstdint>
#include <optional>

#include "desktop-ui/canvas/select_mapping.h"
#include "desktop-ui/view/doc_view.h"
#include "render/text/text_types.h"

namespace desktop_ui::page_tools {

// The toolkit's defaults: a second press within this time and distance
// counts as the next click of a multi-click.
inline constexpr double kDoubleClickSeconds = 0.30;
inline constexpr float kDoubleClickDistance = 6.0f;

// What the pointer did on the canvas this frame, as the page tools read it.
struct PagePointer {
    std::optional<Point> pointer;       // none when the toolkit has no position
    std::optional<Point> press_origin;  // where the primary button went down
    bool primary_pressed = false;       // a primary press arrived this frame
    bool clicked = false;               // a primary release counted as a click
    bool secondary_clicked = false;     // a secondary release counted as a click
    bool synthetic_click = false;       // a click made by keyboard or accessibility
    bool toolkit_double_click = false;
    bool toolkit_triple_click = false;
    bool drag_started = false;
    bool dragging = false;
    bool drag_stopped = false;
    bool shift = false;
    bool alt = false;
    double now = 0;  // seconds of the input clock
    double double_click_seconds = kDoubleClickSeconds;
    float double_click_distance = kDoubleClickDistance;
};

// Click counting of one view, kept between frames.
struct SelectionClicks {
    std::uint32_t click_count = 0;
    double last_click_time = 0;
    std::optional<Point> last_click_pos;
    // A selection drag runs; the canvas keeps wheel scrolling alive meanwhile
    // and clears the flag when the drag is over.
    bool drag_active = false;
};

// Which part of text selection the current tool allows.
struct SelectionGate {
    bool enabled = false;  // select (outside form layout), markup comments, redact, column select
    bool column_tool = false;  // the column-select tool: every drag is a block
    bool select_tool = false;  // the default tool: a third click selects the line
};

enum class SelectionCursor : std::uint8_t { Unchanged, TextBeam, Crosshair };

struct SelectionPage {
    std::uint64_t page = 0;
    PageMapping map;
    const kv::render::PageText* text = nullptr;  // null: the page's text is not cached
    bool over_link = false;                      // the pointer is over one of the page's links
};

// Handles this frame's pointer for one page; `pointer_taken` is true when a
// comment tool or the selected comment already took the pointer.
SelectionCursor text_selection_input(view::DocView& view, SelectionClicks& clicks,
                                     const SelectionPage& page, const PagePointer& input,
                                     SelectionGate gate, bool pointer_taken);

}  // namespace desktop_ui::page_tools
