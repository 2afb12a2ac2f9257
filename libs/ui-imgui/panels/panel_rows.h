#pragma once
// The clickable row every list of the home page and the side panels draws:
// a rectangle that senses clicks, a rounded background that follows the
// shared hover and press animation, the pointing hand while hovered, and an
// entry in the widget tree.

#include <imgui.h>
#include <imgui_internal.h>

#include <optional>
#include <string_view>

#include "desktop-ui/control/widget_tree.h"
#include "ui-imgui/look/palette.h"

namespace ui_imgui::panels {

struct RowHit {
    ImRect rect;
    bool clicked = false;
    bool hovered = false;
    bool double_clicked = false;
    float hover = 0;  // animation factors
    float press = 0;
};

// Allocates a row of the available width and `height`; `label` names it in
// the widget tree (role "Button" unless given).
RowHit clickable_row(const char* str_id, float height, std::string_view label,
                     const char* role = "Button", float width = -1,
                     std::optional<desktop_ui::Toggled> toggled = std::nullopt);

// The blended row background (nothing when fully transparent).
void row_background(ImDrawList* list, const RowHit& row, const look::ThemePalette& palette,
                    float radius);

// A card: content drawn between begin and end gets a filled, outlined,
// rounded background of the full available width behind it.
void card_begin(float margin);
void card_end(look::Rgba fill, look::Rgba outline, float radius, float margin);

// A plain label in a family, size and colour at the cursor (recorded as a
// label in the widget tree).
void styled_label(std::string_view text, std::string_view family, float size, look::Rgba colour,
                  bool wrap = false);

// A menu entry (translated label) recorded in the widget tree; true when
// chosen.
bool recorded_menu_item(const std::string& label, bool selected = false);

// The empty state of a side panel: space, a large icon and one line of text.
void empty_panel_message(std::string_view icon, std::string_view english_message);

}  // namespace ui_imgui::panels
