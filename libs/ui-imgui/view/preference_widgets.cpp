#include "ui-imgui/view/preference_widgets.h"

#include <string>

#include "desktop-ui/control/widget_tree.h"

namespace ui_imgui {

namespace {

constexpr float kTrackWidth = 38, kTrackHeight = 22, kTrackTop = 2, kLineHeight = 26;
constexpr float kTrackRadius = 11, kKnobRadius = 8, kKnobInset = 11;
constexpr float kFocusGap = 3, kFocusRadius = 13;

}  // namespace

bool preference_switch(std::string_view label, std::string_view row_id, bool& value, bool rtl,
                       const SwitchColours& colours, desktop_ui::WidgetTreeBuilder* tree) {
    const ImVec2 start = ImGui::GetCursorScreenPos();
    const float avail = ImGui::GetContentRegionAvail().x;
    const float left = rtl ? start.x : start.x + avail - kTrackWidth;
    const ImVec2 min{left, start.y + kTrackTop};
    const ImVec2 max{min.x + kTrackWidth, min.y + kTrackHeight};

    const std::string id = std::string(row_id) + "switch";
    ImGui::PushID(id.c_str());
    const ImGuiID item = ImGui::GetID("##switch");
    ImGui::SetCursorScreenPos(min);
    const bool clicked = ImGui::InvisibleButton("##switch", {kTrackWidth, kTrackHeight});
    const bool hovered = ImGui::IsItemHovered();
    const bool focused = ImGui::IsItemFocused();
    ImGui::PopID();
    if (clicked) value = !value;
    if (hovered) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);

    ImDrawList* list = ImGui::GetWindowDrawList();
    const ImU32 fill = value ? colours.on : (hovered ? colours.hovered : colours.off);
    list->AddRectFilled(min, max, fill, kTrackRadius);
    const bool knob_right = value != rtl;
    const float knob_x = knob_right ? max.x - kKnobInset : min.x + kKnobInset;
    list->AddCircleFilled({knob_x, (min.y + max.y) * 0.5f}, kKnobRadius, IM_COL32_WHITE);
    if (focused) {
        list->AddRect({min.x - kFocusGap, min.y - kFocusGap},
                      {max.x + kFocusGap, max.y + kFocusGap}, colours.focus, kFocusRadius);
    }
    // The row keeps its line height whatever the switch drew.
    ImGui::SetCursorScreenPos(start);
    ImGui::Dummy({avail, kLineHeight});

    if (tree) {
        desktop_ui::WidgetNode node;
        node.role = "CheckBox";
        node.label = std::string(label);
        node.supports_click = true;
        node.supports_focus = true;
        node.bounds = desktop_ui::WidgetBounds{min.x, min.y, max.x, max.y};
        node.toggled = value ? desktop_ui::Toggled::True : desktop_ui::Toggled::False;
        tree->add(item, std::move(node));
    }
    return clicked;
}

void preference_separator(ImU32 colour) {
    const ImVec2 start = ImGui::GetCursorScreenPos();
    const float width = ImGui::GetContentRegionAvail().x;
    ImGui::Dummy({width, 1});
    ImGui::GetWindowDrawList()->AddLine({start.x, start.y + 0.5f},
                                        {start.x + width, start.y + 0.5f}, colour, 1.0f);
    ImGui::Dummy({0, 5});
}

std::pair<bool, bool> spaced_row(float height,
                                 const std::function<void(float, bool&, bool&)>& content) {
    ImGui::Dummy({0, 10});
    const float width = ImGui::GetContentRegionAvail().x;
    bool first = false, second = false;
    const ImVec2 start = ImGui::GetCursorScreenPos();
    ImGui::BeginGroup();
    content(width, first, second);
    ImGui::EndGroup();
    ImGui::SetCursorScreenPos(start);
    ImGui::Dummy({width, height});
    return {first, second};
}

}  // namespace ui_imgui
