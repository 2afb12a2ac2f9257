#pragma once
// The names of keys, as shortcuts, the control channel and the input list
// spell them: letters A to Z (either case accepted), digits 0 to 9, F1 to
// F24, and named keys such as Enter, Escape, Tab, Space, ArrowDown (also
// Down), PageUp, Home, Backspace and Delete.

#include <optional>
#include <string>
#include <string_view>

namespace desktop_ui {

// The canonical spelling of a key name, or none when it names no key.
std::optional<std::string> canonical_key_name(std::string_view name);

}  // namespace desktop_ui
