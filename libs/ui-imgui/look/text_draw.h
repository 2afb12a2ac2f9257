#pragma once
// Measuring and drawing interface text in a family and size: plain text through the
// toolkit's atlas, complex scripts through the shaped glyph text; mixed labels
// through the bidirectional layout.

#include <imgui.h>

#include <string_view>

#include "ui-imgui/look/font_plan.h"
#include "ui-imgui/look/text_fit.h"

namespace ui_imgui::look {

struct TextStyle {
    std::string_view family = kProportional;
    float size = 13;
    float letter_spacing = 0;  // extra points after each character
};

float text_width(std::string_view text, TextStyle style, bool shape_rtl = false);
float text_height(TextStyle style);
Measure measurer(TextStyle style);
// Draws with the text's top-left at `pos`.
void draw_text(ImDrawList* list, ImVec2 pos, std::string_view text, TextStyle style, ImU32 colour,
               bool shape_rtl = false);
// Draws a laid-out bidirectional text into `rect` with alignment 0 start, 1 centre, 2 end.
void paint_layout(ImDrawList* list, const BidiLayout& layout, ImVec2 min, ImVec2 max, int alignment,
                  TextStyle style, ImU32 colour);

}  // namespace ui_imgui::look
