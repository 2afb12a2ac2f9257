#include "window_control_glfw.h"

#include <GLFW/glfw3.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>

// GLFW's X11 accessors, declared here rather than through glfw3native.h,
// which also pulls in the XRandR headers this program does not otherwise need.
extern "C" {
Display* glfwGetX11Display(void);
Window glfwGetX11Window(GLFWwindow* window);
}

namespace orvane {
namespace {

// _NET_WM_MOVERESIZE directions (Extended Window Manager Hints).
constexpr long kTopLeft = 0, kTop = 1, kTopRight = 2, kRight = 3, kBottomRight = 4, kBottom = 5,
               kBottomLeft = 6, kLeft = 7, kMove = 8;
// The smallest window a pointer-driven resize leaves.
constexpr int kMinWidth = 320;
constexpr int kMinHeight = 240;

long net_direction(desktop_ui::ResizeDirection d) {
    using D = desktop_ui::ResizeDirection;
    switch (d) {
        case D::North:
            return kTop;
        case D::South:
            return kBottom;
        case D::East:
            return kRight;
        case D::West:
            return kLeft;
        case D::NorthEast:
            return kTopRight;
        case D::SouthEast:
            return kBottomRight;
        case D::NorthWest:
            return kTopLeft;
        case D::SouthWest:
            return kBottomLeft;
    }
    return kMove;
}

// True when a window manager runs and lists _NET_WM_MOVERESIZE among the
// hints it supports.
bool window_manager_moves(Display* display) {
    const Window root = DefaultRootWindow(display);
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    const Atom supported = XInternAtom(display, "_NET_SUPPORTED", True);
    const Atom moveresize = XInternAtom(display, "_NET_WM_MOVERESIZE", True);
    if (check == None || supported == None || moveresize == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, root, check, 0, 1, False, XA_WINDOW, &type, &format, &count,
                           &after, &data) != Success ||
        !data || count == 0) {
        if (data) XFree(data);
        return false;
    }
    XFree(data);
    data = nullptr;
    bool found = false;
    if (XGetWindowProperty(display, root, supported, 0, 4096, False, XA_ATOM, &type, &format,
                           &count, &after, &data) == Success &&
        data) {
        const Atom* atoms = reinterpret_cast<const Atom*>(data);
        found = std::find(atoms, atoms + count, moveresize) != atoms + count;
    }
    if (data) XFree(data);
    return found;
}

}  // namespace

GlfwWindowControl::GlfwWindowControl(GLFWwindow* window) : window_(window) {}

bool GlfwWindowControl::send_move_resize(long direction) {
    Display* display = glfwGetX11Display();
    if (!display || !window_manager_moves(display)) return false;
    Window root_return = 0, child = 0;
    int root_x = 0, root_y = 0, win_x = 0, win_y = 0;
    unsigned int mask = 0;
    const Window root = DefaultRootWindow(display);
    XQueryPointer(display, root, &root_return, &child, &root_x, &root_y, &win_x, &win_y, &mask);
    // The press gave this client an implicit pointer grab; the window manager
    // can only take the pointer once it is let go.
    XUngrabPointer(display, CurrentTime);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = glfwGetX11Window(window_);
    event.xclient.message_type = XInternAtom(display, "_NET_WM_MOVERESIZE", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = root_x;
    event.xclient.data.l[1] = root_y;
    event.xclient.data.l[2] = direction;
    event.xclient.data.l[3] = Button1;
    event.xclient.data.l[4] = 1;  // from a normal application
    XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(display);
    return true;
}

void GlfwWindowControl::start_pointer_drag(std::optional<desktop_ui::ResizeDirection> direction) {
    desktop_ui::WindowRect start;
    glfwGetWindowPos(window_, &start.x, &start.y);
    glfwGetWindowSize(window_, &start.width, &start.height);
    double cx = 0, cy = 0;
    glfwGetCursorPos(window_, &cx, &cy);
    drag_.emplace(direction, start, start.x + static_cast<int>(cx), start.y + static_cast<int>(cy),
                  kMinWidth, kMinHeight);
}

void GlfwWindowControl::begin_resize(desktop_ui::ResizeDirection direction) {
    if (!send_move_resize(net_direction(direction))) start_pointer_drag(direction);
}

void GlfwWindowControl::begin_move() {
    if (!send_move_resize(kMove)) start_pointer_drag(std::nullopt);
}

bool GlfwWindowControl::update() {
    if (!drag_) return false;
    if (glfwGetMouseButton(window_, GLFW_MOUSE_BUTTON_LEFT) != GLFW_PRESS) {
        drag_.reset();
        return false;
    }
    int x = 0, y = 0;
    glfwGetWindowPos(window_, &x, &y);
    double cx = 0, cy = 0;
    glfwGetCursorPos(window_, &cx, &cy);
    const desktop_ui::WindowRect r =
        drag_->follow(x + static_cast<int>(cx), y + static_cast<int>(cy));
    glfwSetWindowPos(window_, r.x, r.y);
    glfwSetWindowSize(window_, r.width, r.height);
    return true;
}

void GlfwWindowControl::set_minimized(bool minimized) {
    if (minimized) {
        glfwIconifyWindow(window_);
    } else {
        glfwRestoreWindow(window_);
    }
}

void GlfwWindowControl::set_maximized(bool maximized) {
    if (maximized) {
        glfwMaximizeWindow(window_);
    } else {
        glfwRestoreWindow(window_);
    }
}

void GlfwWindowControl::close() {
    glfwSetWindowShouldClose(window_, GLFW_TRUE);
}

bool GlfwWindowControl::is_maximized() const {
    return glfwGetWindowAttrib(window_, GLFW_MAXIMIZED) == GLFW_TRUE;
}

bool GlfwWindowControl::is_fullscreen() const {
    return glfwGetWindowMonitor(window_) != nullptr;
}

}  // namespace orvane
