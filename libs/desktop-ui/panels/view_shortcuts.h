#pragma once
// The document view's fixed keyboard shortcuts: find, rotation, zoom and fit,
// find next and previous, page history, deselection, first and last page,
// page flipping and scrolling. Read once per frame for the active tab from
// the frame's key presses; the view's own operations do the moving.

#include <cstdint>
#include <functional>
#include <vector>

#include "desktop-ui/view/doc_view.h"

namespace desktop_ui {

struct AppState;
class FrameContext;

enum class ViewKey : std::uint8_t {
    F,
    Plus,
    Equals,
    Minus,
    Zero,
    One,
    Two,
    G,
    BracketLeft,
    BracketRight,
    Escape,
    Home,
    End,
    Left,
    Right,
    Up,
    Down,
    PageUp,
    PageDown,
};

struct ViewKeyPress {
    ViewKey key = ViewKey::F;
    bool ctrl = false;  // the platform's command modifier
    bool shift = false;
    bool alt = false;
};

// The view operations the shortcuts use, supplied by the document view.
struct ViewOperations {
    std::function<void(DocView&, std::uint64_t page)> go_to_page;
    std::function<void(DocView&, bool forward)> history_step;
    std::function<void(DocView&, bool zoom_in)> zoom_step;
    std::function<void(DocView&, float zoom, float x, float y)> set_zoom_at;
    std::function<void(DocView&, std::uint64_t page)> reveal_find_hit;
    // Adds to the frame's pending scroll amount (points, positive downwards).
    std::function<void(DocView&, float points)> scroll_by;
    std::function<void(DocView&, float target)> set_grid_zoom_target;
    // Posts the canvas action that clears the object selection.
    std::function<void(DocView&)> clear_object_selection;
};

struct ShortcutContext {
    // A widget (a text field) holds the keyboard focus: only Ctrl+F applies.
    bool widget_has_focus = false;
    bool object_selected = false;
    // Ctrl is held down in this frame.
    bool ctrl_held = false;
};

inline constexpr float kArrowScrollStep = 40;
inline constexpr float kGridZoomStep = 1.25f;

// Applies this frame's shortcuts. Ctrl shortcuts consume their press; plain
// keys are only looked at.
void document_view_shortcuts(DocView& view, std::vector<ViewKeyPress> presses,
                             const ShortcutContext& context, const ViewOperations& ops);

// The view's own operations for the shortcuts that have one; the pending
// scroll, the grid zoom target and the object selection stay the caller's.
ViewOperations view_operations();

// The view's operations with the pending scroll and the grid zoom target
// handed to the next document view frame; deselecting is left out (the
// caller says no object is selected).
ViewOperations frame_view_operations();

// This frame's presses of the view shortcut keys, unconsumed, with the
// modifiers held.
std::vector<ViewKeyPress> frame_view_key_presses(const FrameContext& ctx);

// Runs the view shortcuts for the tab from the frame's keys.
void active_tab_view_keys(AppState& state, FrameContext& ctx, std::size_t tab);

// The wheel or pinch zoom factor of the frame; 1 is no zoom, and callers
// take a factor within 0.001 of 1 as none.
float wheel_zoom_factor(float pinch_factor, float wheel_zoom);

}  // namespace desktop_ui
