#include "ui-imgui/look/text_draw.h"

#include <unicode/utf8.h>

#include <cfloat>
#include <string>
#include <vector>

#include "ui-imgui/look/fonts_atlas.h"
#include "ui-imgui/look/glyph_text.h"
#include "ui-imgui/look/look_context.h"

namespace ui_imgui::look {

namespace {
// Text reaches the shaper in display order: its runs stand left to right as
// they are, but the letters of a right-to-left run are still in reading
// order, so each run is shaped in its own direction (a Latin word inside an
// Arabic label keeps its letters; an Arabic word in a left-to-right label is
// joined and read right to left).
std::vector<BidiRun> shaping_runs(std::string_view text, bool rtl_base) {
    if (!has_rtl_char(text)) return {BidiRun{std::string(text), rtl_base, false}};
    return split_runs(text, rtl_base);
}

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
        for (const BidiRun& run : shaping_runs(text, shape_rtl))
            w += ctx.glyphs->measure(run.text, run.rtl, style.size);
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
        float x = pos.x;
        for (const BidiRun& run : shaping_runs(text, shape_rtl)) {
            ctx.glyphs->draw(list, ImVec2(x, pos.y), run.text, run.rtl, style.size, colour);
            x += ctx.glyphs->measure(run.text, run.rtl, style.size);
        }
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
