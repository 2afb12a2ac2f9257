#pragma once
// Hands the frame's input list to the toolkit once, before the frame. Keys
// are kept in the toolkit's key table under our own key codes, one per key
// name. The toolkit keeps state, not events, so a key or button pressed and
// released within one frame is released on the next frame: the press is
// never lost.

#include <cstdint>
#include <string_view>
#include <vector>

#include "desktop-ui/frame/input_events.h"

struct ImGuiIO;

namespace ui_imgui {

// Our key code of a key name ("A", "Enter", "F5", "Left"), or -1.
int key_code(std::string_view name);
std::string_view key_name(int code);

// Points the toolkit's navigation keys at our key codes.
void install_key_map(ImGuiIO& io);

// Whether a focus request for the widget arrived with this frame's input
// (taken once); a widget that can take the keyboard focus asks as it draws.
bool take_focus_request(std::uint64_t widget);
// Requests no widget took by the end of the frame are dropped.
void clear_focus_requests();

class InputApplier {
  public:
    // Applies the events in order. Call once per frame before NewFrame.
    void apply(ImGuiIO& io, const desktop_ui::RawInput& input);

  private:
    std::vector<int> release_keys_;
    std::vector<int> release_buttons_;
};

}  // namespace ui_imgui
