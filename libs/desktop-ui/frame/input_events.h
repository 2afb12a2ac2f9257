#pragma once
// The window's input of one frame as one ordered list, filled from the
// window system's callbacks and from control-channel batches, and handed to
// the toolkit once before the frame. Keys are named ("A", "Enter", "F5").

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace desktop_ui {

struct KeyMods {
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
    bool super = false;
    bool any() const { return ctrl || shift || alt || super; }
    bool operator==(const KeyMods&) const = default;
};

// The platform's command modifier: Ctrl here.
inline bool command_held(const KeyMods& mods) {
    return mods.ctrl;
}

enum class WheelUnit : std::uint8_t { Points, Lines, Pages };

struct KeyEvent {
    std::string key;
    bool down = true;
    KeyMods mods;
};
struct TextEvent {
    std::u32string text;
};
struct PointerMoveEvent {
    float x = 0, y = 0;
};
struct PointerButtonEvent {
    int button = 0;  // 0 left, 1 right, 2 middle
    bool down = true;
    KeyMods mods;
};
struct WheelEvent {
    WheelUnit unit = WheelUnit::Lines;
    float dx = 0, dy = 0;
    KeyMods mods;
};
struct FocusEvent {
    bool focused = true;
};
struct PointerLeftEvent {};
// An accessibility action on a widget of the widget tree: a click (at the
// widget's centre, where it was last drawn) or a focus request.
struct AccessActionEvent {
    std::uint64_t widget = 0;
    bool focus = false;
    float x = 0, y = 0;  // the centre, for a click
};

using InputEvent = std::variant<KeyEvent, TextEvent, PointerMoveEvent, PointerButtonEvent,
                                WheelEvent, FocusEvent, PointerLeftEvent, AccessActionEvent>;

// Everything the window reported for one frame.
struct RawInput {
    std::vector<InputEvent> events;
    std::vector<std::string> hovered_files;
    std::vector<std::string> dropped_files;
};

}  // namespace desktop_ui
