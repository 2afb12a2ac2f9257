#include "ui-imgui/look/text_draw.h"

#include <unicode/utf8.h>

#include <cfloat>
#include <string>

#include "ui-imgui/look/fonts_atlas.h"
#include "ui-imgui/look/glyph_text.h"
#include "ui-imgui/look/look_context.h"

namespace ui_imgui::look {

namespace {
size_t char_count(std::string_view text) {
    size_t n = 0;
    for (unsigned char c : text) n += (c & 0xC0) != 0x80;
    return n;
}
}  // namespace

float text_width(std::string_view text, TextStyle style, bool shape_rtl) {
    auto& ctx = look_context();
    float w = 0;
    if (ctx.glyphs && needs_shaping(text)) {
        w = ctx.glyphs->measure(text, shape_rtl, style.size);
    } else {
        ImFont* font = family_font(style.family);
        w = font->CalcTextSizeA(style.size, FLT_MAX, 0.0f, text.data(), text.data() + text.size())
                .x;
    }
    return w + style.letter_spacing * static_cast<float>(char_count(text));
}

float text_height(TextStyle style) {
    return style.size;
}

Measure measurer(TextStyle style) {
    return [style](std::string_view text) { return text_width(text, style); };
}

void draw_text(ImDrawList* list, ImVec2 pos, std::string_view text, TextStyle style, ImU32 colour,
               bool shape_rtl) {
    auto& ctx = look_context();
    if (ctx.fonts) ctx.fonts->note_text(text);
    if (ctx.glyphs && needs_shaping(text)) {
        ctx.glyphs->draw(list, pos, text, shape_rtl, style.size, colour);
        return;
    }
    ImFont* font = family_font(style.family);
    if (style.letter_spacing == 0) {
        list->AddText(font, style.size, pos, colour, text.data(), text.data() + text.size());
        return;
    }
    const auto* s = reinterpret_cast<const uint8_t*>(text.data());
    const auto n = static_cast<int32_t>(text.size());
    float x = pos.x;
    for (int32_t i = 0; i < n;) {
        const int32_t start = i;
        UChar32 c = 0;
        U8_NEXT(s, i, n, c);
        const char* b = text.data() + start;
        const char* e = text.data() + i;
        list->AddText(font, style.size, ImVec2(x, pos.y), colour, b, e);
        x += font->CalcTextSizeA(style.size, FLT_MAX, 0.0f, b, e).x + style.letter_spacing;
    }
}

void paint_layout(ImDrawList* list, const BidiLayout& layout, ImVec2 min, ImVec2 max, int alignment,
                  TextStyle style, ImU32 colour) {
    float top = min.y;
    for (const auto& line : layout.lines) {
        const float x = aligned_line_x(min.x, max.x, line.width, alignment);
        for (const auto& item : line.items) {
            const float y = top + (line.height - 2.0f - text_height(style)) * 0.5f;
            draw_text(list, ImVec2(x + item.x, y), item.text, style, colour, item.shape_rtl);
        }
        top += line.height;
    }
}

}  // namespace ui_imgui::look
