#pragma once
// The window commands the custom window frame needs, without the window
// system: the frame's drawing calls this interface and the program's window
// layer implements it (X11 through GLFW). A resize the window manager does not
// take over is driven by the pointer instead (`PointerResize`).

#include <array>
#include <cstdint>
#include <optional>

namespace desktop_ui {

// In the order of the window system's resize directions.
enum class ResizeDirection : std::uint8_t {
    North,
    South,
    East,
    West,
    NorthEast,
    SouthEast,
    NorthWest,
    SouthWest
};

class WindowControl {
  public:
    virtual ~WindowControl() = default;
    // Starts a resize of the window from the given edge or corner while the
    // primary button is held.
    virtual void begin_resize(ResizeDirection direction) = 0;
    // Starts moving the window with the pointer while the primary button is held.
    virtual void begin_move() = 0;
    virtual void set_minimized(bool minimized) = 0;
    virtual void set_maximized(bool maximized) = 0;
    virtual void close() = 0;
    virtual bool is_maximized() const = 0;
    virtual bool is_fullscreen() const = 0;
};

// A window rectangle in screen pixels.
struct WindowRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const WindowRect&) const = default;
};

// One edge-or-corner resize or a move driven by the pointer, for when no
// window manager answers (a bare X server): the window's rectangle follows the
// pointer's movement since the press, never below the minimum size, the
// opposite edges staying where they were.
class PointerResize {
  public:
    // `direction` none: a move.
    PointerResize(std::optional<ResizeDirection> direction, WindowRect start, int pointer_x,
                  int pointer_y, int min_width, int min_height);
    WindowRect follow(int pointer_x, int pointer_y) const;

  private:
    std::optional<ResizeDirection> direction_;
    WindowRect start_;
    int press_x_;
    int press_y_;
    int min_width_;
    int min_height_;
};

}  // namespace desktop_ui
