#include "desktop-ui/panels/tool_panel.h"

#include <algorithm>
#include <cmath>

#include "desktop-ui/translate.h"

namespace desktop_ui {

namespace {
// The redaction marks row under the action list and the list's least height.
constexpr float kRedactionRow = 52;
constexpr float kMinActionList = 80;
}  // namespace

std::vector<ToolSection> tool_panel_sections(const ToolEntry& tool) {
    std::vector<ToolSection> out;
    if (tool.description) out.push_back(ToolSection::DescriptionCard);
    if (tool.id == "form") out.push_back(ToolSection::FormPreview);
    if (tool.id == "edit") out.push_back(ToolSection::EditSections);
    if (tool.id == "stamp") {
        out.push_back(ToolSection::StampHint);
        out.push_back(ToolSection::StampList);
        return out;
    }
    if (tool.id == "measure") {
        out.push_back(ToolSection::MeasureBody);
        return out;
    }
    out.push_back(ToolSection::ActionList);
    if (tool.id == "redact") out.push_back(ToolSection::RedactionMarks);
    return out;
}

void apply_tool_header(AppState& state, bool back_clicked, bool close_clicked) {
    if (back_clicked) {
        state.left_panel = LeftPanelView::all_tools();
        state.workspace.workspace_mode = WorkspaceMode::All;
    }
    if (close_clicked) state.settings.docking_left_open = false;
}

float tool_action_list_height(std::string_view tool_id, float available) {
    if (tool_id != "redact") return available;
    return std::max(available - kRedactionRow, kMinActionList);
}

EditSection choose_edit_section(bool text_edit_active, SelectedItem item, bool add_text_tool) {
    if (text_edit_active) return EditSection::TextEdit;
    if (item == SelectedItem::PlacedImage) return EditSection::Image;
    if (item == SelectedItem::Text) return EditSection::SelectedText;
    return add_text_tool ? EditSection::AddTextHint : EditSection::None;
}

std::vector<std::string> object_selection_hints(std::optional<std::uint64_t> selected_objects) {
    if (selected_objects && *selected_objects != 0) {
        return {plural(*selected_objects, "{n} object selected", "{n} objects selected"),
                std::string(tr("Drag the selection to move it. Esc clears the selection."))};
    }
    return {std::string(
        tr("Shift-click to select several objects. Drag empty space to select an area."))};
}

std::array<int, 4> crop_percentages(const std::array<double, 4>& fractions) {
    std::array<int, 4> out{};
    for (std::size_t i = 0; i < 4; ++i) out[i] = static_cast<int>(std::lround(fractions[i] * 100));
    return out;
}

std::optional<std::array<double, 4>> crop_change(const std::array<double, 4>& stored,
                                                 const std::array<int, 4>& edited) {
    std::array<double, 4> next{};
    bool differs = false;
    for (std::size_t i = 0; i < 4; ++i) {
        next[i] = edited[i] / 100.0;
        differs = differs || next[i] != stored[i];
    }
    if (!differs) return std::nullopt;
    return next;
}

}  // namespace desktop_ui
