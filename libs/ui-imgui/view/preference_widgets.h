#pragma once
// Small drawn pieces of the preferences window and the dialogs: the on/off
// switch of a preference row, the separator between sections, and a spaced
// row for dialog content.

#include <imgui.h>

#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>

namespace desktop_ui {
class WidgetTreeBuilder;
}

namespace ui_imgui {

struct SwitchColours {
    ImU32 on = IM_COL32(37, 99, 235, 255);
    ImU32 hovered = IM_COL32(160, 160, 160, 255);
    ImU32 off = IM_COL32(190, 190, 190, 255);
    ImU32 focus = IM_COL32(37, 99, 235, 160);
};

// The switch at the trailing end of a preference row (the right edge, or
// the left one in a right-to-left interface). A click flips `value`; true
// when it did. Recorded in `tree` as a check box with the row's label.
bool preference_switch(std::string_view label, std::string_view row_id, bool& value, bool rtl,
                       const SwitchColours& colours = {},
                       desktop_ui::WidgetTreeBuilder* tree = nullptr);

// A 1-point line across the available width, then 5 points of space.
void preference_separator(ImU32 colour);

// 10 points of space, then the content laid out in a row of the available
// width and `height`; returns the two flags the content set.
std::pair<bool, bool> spaced_row(float height,
                                 const std::function<void(float width, bool&, bool&)>& content);

}  // namespace ui_imgui
