#pragma once
// The tools panel's decisions for one tool's panel: which sections the tool
// has, what the header's back and close buttons change, how tall the action
// list is, which editing section the edit tool shows, and the crop editor's
// change rule. The drawing lays them out (mardel-ui-imgui/tool_panel_view.h).

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "desktop-ui/app/app_state.h"

namespace desktop_ui {

// One tool of the catalogue, as the tools panel reads it.
struct ToolEntry {
    std::optional<std::string> description;
    std::string id;
    std::string title;  // English
};

enum class ToolSection : std::uint8_t {
    DescriptionCard,
    FormPreview,   // "form"
    EditSections,  // "edit"
    StampHint,     // "stamp": hint and list, then nothing more
    StampList,
    MeasureBody,  // "measure": its body, then nothing more
    ActionList,
    RedactionMarks,  // "redact": below the action list
};

// The sections of a tool's panel, top to bottom, after the header.
std::vector<ToolSection> tool_panel_sections(const ToolEntry& tool);

// The header's buttons: back shows all tools again (mode All tools), close
// takes the tools panel out of the layout. Both act when both were clicked.
void apply_tool_header(AppState& state, bool back_clicked, bool close_clicked);

// The action list's height: the available height, for "redact" less the
// marks row, never below 80 points.
float tool_action_list_height(std::string_view tool_id, float available);

// Which editing section the edit tool shows.
enum class EditSection : std::uint8_t { TextEdit, Image, SelectedText, AddTextHint, None };
enum class SelectedItem : std::uint8_t { None, Text, PlacedImage, UnplacedImage };
EditSection choose_edit_section(bool text_edit_active, SelectedItem item, bool add_text_tool);

// The object-selection hint lines of the edit tool (translated).
std::vector<std::string> object_selection_hints(std::optional<std::uint64_t> selected_objects);

// Crop fractions (left, bottom, right, top) as the editor's whole percentages.
std::array<int, 4> crop_percentages(const std::array<double, 4>& fractions);
// The new fractions when the editor changed something real: every value
// taken from the editor, divided by 100; none when each already matches.
std::optional<std::array<double, 4>> crop_change(const std::array<double, 4>& stored,
                                                 const std::array<int, 4>& edited);

}  // namespace desktop_ui
