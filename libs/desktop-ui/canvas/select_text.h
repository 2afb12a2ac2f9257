#pragma once
// What a text selection of a page covers: its text as copied, its
// rectangles and caret in page space, and the ranges picked by a double,
// triple or fourth click.
//
// The view's selection record is read like this:
//   Kind::CharRange  - indices into the page's characters, `first` the anchor,
//                      `last` the active end, both ends included;
//   Kind::GlyphRange - caret positions in the page's text layout (reading
//                      order, one glyph per code point, space and line-break
//                      glyphs included), `first` the anchor, `last` the active
//                      end; the selection is [min, max), equal ends are a caret;
//   Kind::Block      - two corners in page space, the first where the drag began.

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "desktop-ui/view/view_types.h"
#include "render/text/text_types.h"

namespace desktop_ui::page_tools {

// The text the selection copies, in logical order; empty when nothing.
std::string selection_text(const view::TextSelection& selection, const kv::render::PageText& text);

// Rectangles of the selection in page space.
std::vector<kv::render::TextBox> selection_rects(const view::TextSelection& selection,
                                                 const kv::render::PageText& text);

// A caret: a vertical line in page space.
struct CaretLine {
    float x = 0, y0 = 0, y1 = 0;
    bool operator==(const CaretLine&) const = default;
};
// The caret of a reading-order selection whose ends are equal, when a glyph
// with a box lies next to it.
std::optional<CaretLine> selection_caret(const view::TextSelection& selection,
                                         const kv::render::PageText& text);

// A line of the page reads right to left.
bool page_has_rtl_line(const kv::render::PageText& text);

// The point lies inside (edges included) the box of some character.
bool point_over_text(const kv::render::PageText& text, float x, float y);

// Characters (first, last), both included, picked by `count` clicks at a
// point: 2 a word, 3 the line, 4 or more the whole page.
std::optional<std::pair<std::size_t, std::size_t>> multi_click_range(
    const kv::render::PageText& text, float x, float y, std::uint32_t count);

}  // namespace desktop_ui::page_tools
