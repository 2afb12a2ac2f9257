#pragma once
// The list of the interface-size drop-down of the preferences: automatic
// sizing or one of twelve fixed sizes, written into the interface scale
// setting (none means automatic).

#include <optional>
#include <string>

namespace ui_imgui {

// Draws the entries into the open drop-down; a choice writes the setting
// and closes the drop-down. `auto_label` is the caller's translated
// "Auto ({percent}%)" with the percentage filled in.
void interface_size_menu(std::optional<float>& scale, const std::string& auto_label);

}  // namespace ui_imgui
