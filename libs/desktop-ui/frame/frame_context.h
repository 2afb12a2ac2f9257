#pragma once
// What the per-frame update needs of the toolkit and the window for one
// frame: the clock, repaint requests, window commands, this frame's keys,
// dropped files and the toolkit settings it keeps in step with the state.
// The drawing side implements it over the toolkit; tests use a fake.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "desktop-ui/frame/input_events.h"
#include "desktop-ui/view/texture_manager.h"
#include "desktop-ui/workspace_setting_values.h"

namespace desktop_ui {

class FrameContext {
  public:
    virtual ~FrameContext() = default;

    // Seconds of toolkit time (the frame's input time).
    virtual double time() const = 0;
    // Asks for another frame after the delay even without input.
    virtual void request_repaint(double after_seconds) = 0;

    // Window.
    virtual bool close_requested() const = 0;
    virtual void cancel_close() = 0;
    virtual void close_window() = 0;
    virtual void set_full_screen(bool on) = 0;
    virtual bool window_focused() const = 0;
    // Native pixels per point of the window; 0 when unknown.
    virtual float native_pixels_per_point() const = 0;
    // The system's theme: dark, light, or none when it does not say.
    virtual std::optional<bool> system_dark() const = 0;

    // Keys. A consumed press is removed from this frame's input.
    virtual bool consume_key(std::string_view key, KeyMods mods) = 0;
    virtual bool key_pressed(std::string_view key) const = 0;
    virtual bool key_down(std::string_view key) const = 0;
    virtual KeyMods modifiers() const = 0;
    virtual bool is_known_key(std::string_view key) const = 0;
    virtual bool widget_has_focus() const = 0;
    virtual void focus_widget(std::string_view id) = 0;
    // The menu bar's keyboard navigation; true when it used this frame's keys.
    virtual bool menu_bar_keys() = 0;
    virtual bool universal_search_focused() const = 0;

    // The paths dropped on the window in this frame (taken once).
    virtual std::vector<std::string> take_dropped_files() = 0;

    // Toolkit settings.
    virtual void install_fonts(std::uint8_t script) = 0;
    virtual void apply_theme(bool dark) = 0;
    // Sets the toolkit's zoom factor (repaints every viewport).
    virtual void apply_interface_zoom(float zoom) = 0;
    virtual void apply_scroll_speed(ScrollSpeed speed) = 0;
    virtual void apply_animations(bool enabled) = 0;

    // For the control channel: the window's content size in points, physical
    // pixels per point, resizing, and screenshots of the next drawn frame.
    virtual float content_width() const { return 0.0F; }
    virtual float content_height() const { return 0.0F; }
    virtual float pixels_per_point() const { return 1.0F; }
    virtual void set_window_size(float /*width*/, float /*height*/) {}
    virtual void request_screenshot(std::uint64_t /*id*/) {}
    // Screenshots delivered with this frame: rows of RGBA pixels, colour
    // premultiplied by alpha, covering the window in physical pixels.
    struct Screenshot {
        std::uint64_t id = 0;
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        std::vector<std::uint32_t> pixels;
    };
    virtual std::vector<Screenshot> take_screenshots() { return {}; }

    // Where the document views upload their page images; none in tests
    // without a renderer (the views then keep no images).
    virtual std::shared_ptr<view::TextureManager> texture_manager() const { return nullptr; }
};

}  // namespace desktop_ui
