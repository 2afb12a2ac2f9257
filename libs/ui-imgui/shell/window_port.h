#pragma once
// What the drawing side needs of the window and the renderer, supplied by
// the program (the only place that knows the window system and OpenGL).

#include <imgui.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "desktop-ui/frame/frame_context.h"

namespace ui_imgui {

class WindowPort {
  public:
    virtual ~WindowPort() = default;
    virtual bool close_requested() const = 0;
    virtual void cancel_close() = 0;
    virtual void close() = 0;
    virtual void set_full_screen(bool on) = 0;
    virtual bool focused() const = 0;
    virtual float native_pixels_per_point() const = 0;
    virtual std::optional<bool> system_dark() const = 0;
    virtual void request_repaint(double after_seconds) = 0;
    // Sets the window's inner size in points.
    virtual void set_size(float /*width*/, float /*height*/) {}
    // Captures the next drawn frame; the image arrives with a later frame.
    virtual void request_screenshot(std::uint64_t /*id*/) {}
    virtual std::vector<desktop_ui::FrameContext::Screenshot> take_screenshots() { return {}; }
    // Where page images are uploaded; none without a renderer.
    virtual std::shared_ptr<desktop_ui::view::TextureManager> texture_manager() const {
        return nullptr;
    }
};

}  // namespace ui_imgui
