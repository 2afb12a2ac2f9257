#include "ui-imgui/dialogs/dialog_grids.h"

#include <imgui_internal.h>

#include <string>

#include "desktop-ui/translate.h"
#include "ui-imgui/dialogs/dialog_widgets.h"
#include "ui-imgui/look/font_plan.h"
#include "ui-imgui/look/look_context.h"
#include "ui-imgui/look/text_draw.h"

namespace ui_imgui::dialogs {
namespace {

constexpr float kMinColumnWidth = 140;
constexpr float kRtlMaxCellWidth = 440;
const ImVec2 kPropertiesSpacing{18, 8};
const ImVec2 kShortcutsSpacing{24, 6};
constexpr float kHeadingSize = 12.5F;
constexpr float kKeysSize = 12.5F;
constexpr const char* kEmDash = "\xE2\x80\x94";

// The toolkit pads each cell on both sides: half the spacing each.
ImVec2 cell_padding(ImVec2 spacing) {
    return ImVec2(spacing.x / 2, spacing.y / 2);
}

// A label drawn by our text drawing (shaped where needed), right-aligned in
// the cell in a right-to-left interface.
void cell_label(std::string_view text, look::TextStyle style, ImU32 colour) {
    const float w = look::text_width(text, style, true);
    const float h = look::text_height(style);
    ImVec2 pos = ImGui::GetCursorScreenPos();
    if (interface_right_to_left()) pos.x += std::max(0.0F, ImGui::GetContentRegionAvail().x - w);
    look::draw_text(ImGui::GetWindowDrawList(), pos, text, style, colour);
    ImGui::Dummy(ImVec2(w, h));
    look::record_widget(ImGui::GetID(text.data(), text.data() + text.size()),
                        {"Label", std::string(text), pos, ImVec2(pos.x + w, pos.y + h), false,
                         false, std::nullopt, std::nullopt});
}

void caption_cell(std::string_view caption, ImU32 colour, bool translate) {
    ImGui::TableNextColumn();
    if (!interface_right_to_left()) ImGui::Dummy(ImVec2(kMinColumnWidth, 0));
    cell_label(translate ? desktop_ui::tr(caption) : caption, look::TextStyle{}, colour);
}

}  // namespace

bool begin_properties_grid() {
    const bool rtl = interface_right_to_left();
    ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, cell_padding(kPropertiesSpacing));
    const bool open = ImGui::BeginTable("props", 2, ImGuiTableFlags_SizingFixedFit);
    ImGui::PopStyleVar();
    if (!open) return false;
    const ImGuiTableColumnFlags flags = ImGuiTableColumnFlags_WidthFixed;
    if (rtl) {
        // Mirrored: values on the left, captions on the right, each column
        // kept to a finite width so long values wrap.
        ImGui::TableSetupColumn("value", flags, kRtlMaxCellWidth);
        ImGui::TableSetupColumn("caption", flags, kMinColumnWidth);
    } else {
        ImGui::TableSetupColumn("caption", flags);
        ImGui::TableSetupColumn("value", flags);
    }
    return true;
}

void end_properties_grid() {
    ImGui::EndTable();
}

void grid_heading_row(std::string_view text) {
    ImGui::TableNextRow();
    ImGui::TableNextColumn();
    if (interface_right_to_left()) ImGui::TableNextColumn();
    cell_label(text, look::TextStyle{look::kSemibold, kHeadingSize},
               ImGui::GetColorU32(ImGuiCol_Text));
}

void begin_property_value(std::string_view caption, ImU32 caption_colour, bool translate) {
    ImGui::TableNextRow();
    if (!interface_right_to_left()) caption_cell(caption, caption_colour, translate);
    ImGui::TableNextColumn();
    ImGui::PushID(caption.data(), caption.data() + caption.size());
}

void end_property_value(std::string_view caption, ImU32 caption_colour, bool translate) {
    ImGui::PopID();
    if (interface_right_to_left()) caption_cell(caption, caption_colour, translate);
}

void property_row(std::string_view caption, std::string_view value, ImU32 caption_colour,
                  ImU32 empty_colour, bool translate) {
    begin_property_value(caption, caption_colour, translate);
    if (value.empty()) {
        cell_label(kEmDash, look::TextStyle{}, empty_colour);
    } else {
        // Wrapped at the grid's right edge (a finite width in a right-to-left
        // interface); wrapping at the cell's own edge would shrink the
        // column that is sized from its content.
        ImGui::PushTextWrapPos(interface_right_to_left() ? ImGui::GetCursorPosX() + kRtlMaxCellWidth
                                                         : ImGui::GetWindowContentRegionMax().x);
        note(value);
        ImGui::PopTextWrapPos();
    }
    end_property_value(caption, caption_colour, translate);
}

void shortcut_keys_grid(std::span<const desktop_ui::dialogs::ShortcutListRow> rows) {
    ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, cell_padding(kShortcutsSpacing));
    const bool open = ImGui::BeginTable("keys", 2, ImGuiTableFlags_SizingFixedFit);
    ImGui::PopStyleVar();
    if (!open) return;
    const look::TextStyle keys_style{look::kMonospace, kKeysSize};
    const ImU32 colour = ImGui::GetColorU32(ImGuiCol_Text);
    for (const auto& row : rows) {
        ImGui::TableNextRow();
        ImGui::TableNextColumn();
        // Left-aligned in every language: the keys read the same everywhere.
        const ImVec2 pos = ImGui::GetCursorScreenPos();
        const float w = look::text_width(row.keys, keys_style);
        const float h = look::text_height(keys_style);
        look::draw_text(ImGui::GetWindowDrawList(), pos, row.keys, keys_style, colour);
        ImGui::Dummy(ImVec2(w, h));
        look::record_widget(ImGui::GetID(row.keys.c_str()),
                            {"Label", row.keys, pos, ImVec2(pos.x + w, pos.y + h), false, false,
                             std::nullopt, std::nullopt});
        ImGui::TableNextColumn();
        ImGui::PushID(row.keys.c_str());
        note(row.description);
        ImGui::PopID();
    }
    ImGui::EndTable();
}

}  // namespace ui_imgui::dialogs
