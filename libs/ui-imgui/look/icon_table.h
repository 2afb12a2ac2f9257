#pragma once
// The interface icons as packed from their SVG artwork (generated table, see
// tools/pack_icons.py). Pure data: no toolkit needed.

#include <span>
#include <string_view>

namespace ui_imgui::look {

struct IconEntry {
    std::string_view name;
    std::string_view svg;
};

// The 186 icons in registry order.
std::span<const IconEntry> icon_table();
// The licence text of the icon artwork, and the package it came from.
std::string_view icon_set_licence();
std::string_view icon_set_name();

}  // namespace ui_imgui::look
