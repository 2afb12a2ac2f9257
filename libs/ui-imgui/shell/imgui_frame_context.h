#pragma once
// The per-frame update's view of the toolkit and the window for one frame.

#include <set>
#include <string>
#include <vector>

#include "desktop-ui/frame/frame_context.h"
#include "ui-imgui/shell/window_port.h"

namespace ui_imgui {

// Settings the toolkit has no place for, read by the drawing code.
struct ToolkitSettings {
    float zoom = 1.0F;                         // the interface zoom the look builds its fonts for
    std::optional<std::uint8_t> fonts_wanted;  // a rebuild between frames
    std::uint8_t fonts_built = 0;
    float scroll_line_points = 100.0F;
    bool animations = true;
};

class ImGuiFrameContext : public desktop_ui::FrameContext {
  public:
    ImGuiFrameContext(WindowPort& window, ToolkitSettings& settings,
                      std::vector<std::string> dropped)
        : window_(window), settings_(settings), dropped_(std::move(dropped)) {}

    double time() const override;
    void request_repaint(double after_seconds) override { window_.request_repaint(after_seconds); }
    bool close_requested() const override { return window_.close_requested(); }
    void cancel_close() override { window_.cancel_close(); }
    void close_window() override { window_.close(); }
    void set_full_screen(bool on) override { window_.set_full_screen(on); }
    bool window_focused() const override { return window_.focused(); }
    float native_pixels_per_point() const override { return window_.native_pixels_per_point(); }
    std::optional<bool> system_dark() const override { return window_.system_dark(); }
    bool consume_key(std::string_view key, desktop_ui::KeyMods mods) override;
    bool key_pressed(std::string_view key) const override;
    bool key_down(std::string_view key) const override;
    desktop_ui::KeyMods modifiers() const override;
    bool is_known_key(std::string_view key) const override;
    bool widget_has_focus() const override;
    void focus_widget(std::string_view id) override;
    bool menu_bar_keys() override { return false; }
    bool universal_search_focused() const override;
    std::vector<std::string> take_dropped_files() override { return std::move(dropped_); }
    void install_fonts(std::uint8_t script) override;
    void apply_theme(bool dark) override;
    void apply_interface_zoom(float zoom) override;
    void apply_scroll_speed(desktop_ui::ScrollSpeed speed) override;
    void apply_animations(bool enabled) override { settings_.animations = enabled; }
    float content_width() const override;
    float content_height() const override;
    float pixels_per_point() const override;
    void set_window_size(float width, float height) override { window_.set_size(width, height); }
    void request_screenshot(std::uint64_t id) override { window_.request_screenshot(id); }
    std::vector<Screenshot> take_screenshots() override { return window_.take_screenshots(); }
    std::shared_ptr<desktop_ui::view::TextureManager> texture_manager() const override {
        return window_.texture_manager();
    }

  private:
    WindowPort& window_;
    ToolkitSettings& settings_;
    std::vector<std::string> dropped_;
    std::set<int> consumed_;
};

// The widget id "kv-universal-search" wants the keyboard focus next frame.
const std::string& pending_focus_request();
void clear_focus_request();

}  // namespace ui_imgui
