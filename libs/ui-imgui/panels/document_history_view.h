#pragma once
// Two pieces of the document properties dialog that show a file's history:
// the value of its "Revisions" row and its "Repair log" section.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ui_imgui::panels {

// The revision count, then a "View revision {n}" button for each earlier
// revision offered, newest first, wrapping when the line is full. A click
// puts that revision into `view_request`.
void revision_buttons(std::uint32_t revision_count, std::optional<std::uint32_t>& view_request);

// A collapsible "Repair log" section (closed at first) with each line the
// loader wrote while repairing the file, in order.
void repair_log_section(const std::vector<std::string>& repair_log);

}  // namespace ui_imgui::panels
