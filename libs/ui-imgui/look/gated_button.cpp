#include "ui-imgui/look/gated_button.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <string>

#include "desktop-ui/translate.h"
#include "ui-imgui/look/icons.h"
#include "ui-imgui/look/look_context.h"
#include "ui-imgui/look/widgets.h"

namespace ui_imgui::look {

namespace {

// The instance's own English text through the catalogue, else the caller's as given.
std::string shown_text(const GatedButton& button, const GatedBinding& binding) {
    if (button.text.empty()) return std::string(binding.caller_text);
    return std::string(desktop_ui::tr(button.text));
}

bool wrapping_checkbox(const std::string& label, bool& checked) {
    ImGui::PushID(label.c_str());
    const ImGuiID id = ImGui::GetID("##box");
    bool clicked = ImGui::Checkbox("##box", &checked);
    const ImVec2 min = ImGui::GetItemRectMin();
    const bool disabled = (GImGui->CurrentItemFlags & ImGuiItemFlags_Disabled) != 0;
    ImGui::SameLine();
    ImGui::PushTextWrapPos(0.0F);
    ImGui::TextWrapped("%s", label.c_str());
    ImGui::PopTextWrapPos();
    // The label is part of the box: a click on it toggles too.
    if (!clicked && ImGui::IsItemClicked()) {
        checked = !checked;
        clicked = true;
    }
    record_widget(id,
                  {"CheckBox", label, min, ImGui::GetItemRectMax(), disabled, true,
                   checked ? desktop_ui::Toggled::True : desktop_ui::Toggled::False, std::nullopt});
    ImGui::PopID();
    return clicked;
}

GatedResponse draw(const GatedButton& button, const GatedBinding& binding, bool& value,
                   std::uint8_t& choice, GatedColour& colour) {
    GatedResponse out;
    const std::string text = shown_text(button, binding);
    switch (button.kind) {
        case GatedKind::TextButton:
            out.clicked = accent_button(text, button.flag);
            break;
        case GatedKind::IconButton: {
            const std::string name(button.icon.empty() ? binding.caller_icon : button.icon);
            ImGui::PushID(text.c_str());
            out.clicked = icon_button(name.c_str(), button.size, false, text.c_str());
            ImGui::PopID();
            break;
        }
        case GatedKind::IconTextRow:
            out.clicked = icon_text_selectable(button.icon, text, button.flag);
            break;
        case GatedKind::CheckBox:
            out.clicked = themed_checkbox(text, value);
            out.changed = out.clicked;
            break;
        case GatedKind::WrappingCheckBox:
            out.clicked = wrapping_checkbox(text, value);
            out.changed = out.clicked;
            break;
        case GatedKind::RadioRow: {
            const std::string n = std::to_string(binding.count);
            const std::string label = desktop_ui::fill_placeholders(text, {{"n", n}});
            out.clicked = themed_radio_button(label, choice == button.choice);
            if (out.clicked && choice != button.choice) {
                choice = button.choice;
                out.changed = true;
            }
            break;
        }
        case GatedKind::ColourButton:
            ImGui::PushID(binding.colour);
            out.changed =
                ImGui::ColorEdit3("##colour", colour.data(),
                                  ImGuiColorEditFlags_NoInputs | ImGuiColorEditFlags_NoLabel);
            out.clicked = ImGui::IsItemClicked();
            ImGui::PopID();
            break;
    }
    return out;
}

}  // namespace

GatedResponse gated_button(const GatedButton& button, bool enabled, const GatedBinding& binding) {
    // Work on copies so that a disabled instance can never write its owner's value.
    bool value = binding.checked != nullptr && *binding.checked;
    std::uint8_t choice = binding.choice != nullptr ? *binding.choice : 0;
    GatedColour colour = binding.colour != nullptr ? *binding.colour : GatedColour{};
    if (!enabled) ImGui::BeginDisabled();
    GatedResponse out = draw(button, binding, value, choice, colour);
    if (!enabled) {
        ImGui::EndDisabled();
        return {};
    }
    if (out.changed) {
        if (binding.checked != nullptr) *binding.checked = value;
        if (binding.choice != nullptr) *binding.choice = choice;
        if (binding.colour != nullptr) *binding.colour = colour;
    }
    return out;
}

bool accent_label_callback(std::string_view english) {
    return accent_button(desktop_ui::tr(english), true);
}

bool plain_label_callback(std::string_view english) {
    return accent_button(desktop_ui::tr(english), false);
}

}  // namespace ui_imgui::look
