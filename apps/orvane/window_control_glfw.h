#pragma once
// The window commands of the custom window frame for a GLFW window on X11.
// Moves and resizes are handed to the window manager through
// _NET_WM_MOVERESIZE; where no window manager announces it (a bare X server
// such as Xvfb), the window follows the pointer itself until the button is
// released, driven from `update` once per frame.

#include <optional>

#include "desktop-ui/dock/window_control.h"

struct GLFWwindow;

namespace orvane {

class GlfwWindowControl : public desktop_ui::WindowControl {
  public:
    explicit GlfwWindowControl(GLFWwindow* window);

    void begin_resize(desktop_ui::ResizeDirection direction) override;
    void begin_move() override;
    void set_minimized(bool minimized) override;
    void set_maximized(bool maximized) override;
    void close() override;
    bool is_maximized() const override;
    bool is_fullscreen() const override;

    // Once per frame: carries a pointer-driven move or resize on, or ends it
    // when the primary button is up. True while one is running.
    bool update();

  private:
    bool send_move_resize(long direction);
    void start_pointer_drag(std::optional<desktop_ui::ResizeDirection> direction);

    GLFWwindow* window_ = nullptr;
    std::optional<desktop_ui::PointerResize> drag_;
};

}  // namespace orvane
