#pragma once
// The three file buttons left of the universal search field, and the
// checkbox bound to a list of names that other panels borrow.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ui_imgui::panels {

struct FileButtonChoice {
    std::optional<std::string> command;  // "print.dialog" or "file.save"
    bool open_properties = false;        // the properties dialog at Description
};

// Print, Save and Document properties; disabled while no document tab is
// active.
FileButtonChoice file_buttons(bool document_active);

// Ticked while `name` is not in `names`; unticking appends it, ticking
// removes every equal entry. True when the list changed.
bool name_list_checkbox(std::string_view label, std::string_view name,
                        std::vector<std::string>& names);

}  // namespace ui_imgui::panels
