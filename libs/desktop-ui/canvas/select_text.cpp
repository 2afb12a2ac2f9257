#include "desktop-ui/canvas/select_text.h"

#include <algorithm>
#include <limits>

#include "render/text/layout_text.h"
#include "render/text/selection_rects.h"
#include "render/text/text_query.h"

namespace desktop_ui::page_tools {

namespace {

using view::TextSelection;

// [lo, hi) over characters; none when the range starts past the end.
std::optional<std::pair<std::size_t, std::size_t>> char_span(const TextSelection& s,
                                                             std::size_t count) {
    const std::uint64_t lo = std::min(s.first, s.last);
    const std::uint64_t hi = std::max(s.first, s.last);
    if (lo >= count) return std::nullopt;
    const std::uint64_t end = hi == std::numeric_limits<std::uint64_t>::max() ? hi : hi + 1;
    return std::pair<std::size_t, std::size_t>{lo, std::min<std::uint64_t>(end, count)};
}

std::vector<std::size_t> block_chars(const TextSelection& s, const kv::render::PageText& text) {
    const auto& b = s.block;
    return kv::render::chars_in_rect(text, b[0], b[1], b[2], b[3]);
}

}  // namespace

std::string selection_text(const TextSelection& s, const kv::render::PageText& text) {
    switch (s.kind) {
        case TextSelection::Kind::GlyphRange: {
            const auto& layout = kv::render::page_text_layout(text);
            const std::uint64_t a = std::min(s.first, s.last);
            const std::uint64_t b = std::max(s.first, s.last);
            if (a == b || b > layout.glyphs.size()) return {};
            return kv::render::glyph_range_text(layout, a, b);
        }
        case TextSelection::Kind::CharRange: {
            const auto span = char_span(s, text.chars.size());
            if (!span) return {};
            return kv::render::char_range_text(text, span->first, span->second);
        }
        case TextSelection::Kind::Block:
            return kv::render::collect_text_lines(text, block_chars(s, text));
    }
    return {};
}

std::vector<kv::render::TextBox> selection_rects(const TextSelection& s,
                                                 const kv::render::PageText& text) {
    switch (s.kind) {
        case TextSelection::Kind::GlyphRange: {
            const auto& layout = kv::render::page_text_layout(text);
            const std::uint64_t a = std::min(s.first, s.last);
            const std::uint64_t b = std::max(s.first, s.last);
            if (a >= b) return {};
            return kv::render::glyph_range_rects(layout, a,
                                                 std::min<std::uint64_t>(b, layout.glyphs.size()));
        }
        case TextSelection::Kind::CharRange: {
            const auto span = char_span(s, text.chars.size());
            if (!span) return {};
            return kv::render::char_range_rects(text, span->first, span->second);
        }
        case TextSelection::Kind::Block:
            return kv::render::char_list_rects(text, block_chars(s, text));
    }
    return {};
}

std::optional<CaretLine> selection_caret(const TextSelection& s, const kv::render::PageText& text) {
    if (s.kind != TextSelection::Kind::GlyphRange || s.first != s.last) return std::nullopt;
    const auto& glyphs = kv::render::page_text_layout(text).glyphs;
    const std::uint64_t p = s.first;
    if (p < glyphs.size() && glyphs[p].box) {
        const auto& g = glyphs[p];
        return CaretLine{g.rtl ? g.box->x1 : g.box->x0, g.box->y0, g.box->y1};
    }
    if (p > 0 && p - 1 < glyphs.size() && glyphs[p - 1].box) {
        const auto& g = glyphs[p - 1];
        return CaretLine{g.rtl ? g.box->x0 : g.box->x1, g.box->y0, g.box->y1};
    }
    return std::nullopt;
}

bool page_has_rtl_line(const kv::render::PageText& text) {
    const auto& lines = kv::render::page_text_layout(text).lines;
    return std::any_of(lines.begin(), lines.end(), [](const auto& line) { return line.rtl; });
}

bool point_over_text(const kv::render::PageText& text, float x, float y) {
    return std::any_of(text.chars.begin(), text.chars.end(), [&](const kv::render::TextChar& c) {
        return x >= c.box.x0 && x <= c.box.x1 && y >= c.box.y0 && y <= c.box.y1;
    });
}

std::optional<std::pair<std::size_t, std::size_t>> multi_click_range(
    const kv::render::PageText& text, float x, float y, std::uint32_t count) {
    const auto g = kv::render::nearest_char_at_point(text, x, y);
    if (!g || count < 2) return std::nullopt;
    if (count == 2) return kv::render::word_range_at(text, *g);
    if (count == 3) {
        const auto& ids = text.line_ids;
        if (*g >= ids.size()) return std::pair{*g, *g};
        std::size_t first = *g, last = *g;
        while (first > 0 && ids[first - 1] == ids[*g]) --first;
        while (last + 1 < ids.size() && last + 1 < text.chars.size() && ids[last + 1] == ids[*g])
            ++last;
        return std::pair{first, last};
    }
    return std::pair<std::size_t, std::size_t>{0, text.chars.size() - 1};
}

}  // namespace desktop_ui::page_tools
