#pragma once
// A frame context for tests: a settable clock, scripted key presses and
// drops, and a record of every window command and toolkit setting.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "desktop-ui/frame/frame_context.h"

namespace desktop_ui::testing {

struct Press {
    std::string key;
    KeyMods mods;
};

class FakeFrameContext : public FrameContext {
  public:
    double now = 1.0;
    std::vector<Press> presses;  // this frame's key presses, consumed in order
    std::set<std::string> held;
    KeyMods mods;
    bool close = false;
    bool focused = true;
    bool text_focus = false;
    float native_ppp = 1.0F;
    std::optional<bool> dark;
    std::vector<std::string> drops;

    // What the update did.
    std::vector<std::string> commands;  // "cancel-close", "close", "full-screen-off", "focus:ID"
    std::vector<double> repaints;
    std::vector<std::uint8_t> fonts_built;
    std::vector<bool> themes;
    std::vector<float> zooms;
    std::optional<ScrollSpeed> scroll_speed;
    std::optional<bool> animations;

    double time() const override { return now; }
    void request_repaint(double after) override { repaints.push_back(after); }
    bool close_requested() const override { return close; }
    void cancel_close() override { commands.push_back("cancel-close"); }
    void close_window() override { commands.push_back("close"); }
    void set_full_screen(bool on) override {
        commands.push_back(on ? "full-screen-on" : "full-screen-off");
    }
    bool window_focused() const override { return focused; }
    float native_pixels_per_point() const override { return native_ppp; }
    std::optional<bool> system_dark() const override { return dark; }
    bool consume_key(std::string_view key, KeyMods m) override {
        for (auto it = presses.begin(); it != presses.end(); ++it) {
            if (it->key == key && it->mods == m) {
                presses.erase(it);
                return true;
            }
        }
        return false;
    }
    bool key_pressed(std::string_view key) const override {
        for (const auto& p : presses) {
            if (p.key == key) return true;
        }
        return false;
    }
    bool key_down(std::string_view key) const override { return held.count(std::string(key)) > 0; }
    KeyMods modifiers() const override { return mods; }
    bool is_known_key(std::string_view key) const override { return !key.empty(); }
    bool widget_has_focus() const override { return text_focus; }
    void focus_widget(std::string_view id) override {
        commands.push_back("focus:" + std::string(id));
    }
    bool menu_bar_keys() override { return false; }
    bool universal_search_focused() const override { return false; }
    std::vector<std::string> take_dropped_files() override {
        auto out = std::move(drops);
        drops.clear();
        return out;
    }
    void install_fonts(std::uint8_t script) override { fonts_built.push_back(script); }
    void apply_theme(bool d) override { themes.push_back(d); }
    void apply_interface_zoom(float zoom) override { zooms.push_back(zoom); }
    void apply_scroll_speed(ScrollSpeed speed) override { scroll_speed = speed; }
    void apply_animations(bool enabled) override { animations = enabled; }
};

}  // namespace desktop_ui::testing
