#include "desktop-ui/canvas/select_input.h"

#include <cmath>
#include <limits>

#include "desktop-ui/canvas/select_text.h"
#include "render/text/layout_text.h"
#include "render/text/text_query.h"

namespace desktop_ui::page_tools {

namespace {

using view::PageTextSelection;
using view::TextSelection;

PageTextSelection glyph_selection(std::uint64_t page, std::size_t anchor, std::size_t active) {
    TextSelection s;
    s.kind = TextSelection::Kind::CharRange;
    s.first = anchor;
    s.last = active;
    return {s, page};
}

PageTextSelection reading_caret(std::uint64_t page, std::size_t position) {
    TextSelection s;
    s.kind = TextSelection::Kind::GlyphRange;
    s.first = position;
    s.last = position;
    return {s, page};
}

PageTextSelection block_selection(std::uint64_t page, Point a, Point b) {
    TextSelection s;
    s.kind = TextSelection::Kind::Block;
    s.block = {a.x, a.y, b.x, b.y};
    return {s, page};
}

std::optional<std::size_t> caret_at(const kv::render::PageText& text, Point p) {
    return kv::render::caret_at_point(kv::render::page_text_layout(text), p.x, p.y);
}

void select_clicks(view::DocView& view, const SelectionPage& page, Point pointer,
                   std::uint32_t count) {
    const auto range = multi_click_range(*page.text, pointer.x, pointer.y, count);
    if (range) view.text_selection = glyph_selection(page.page, range->first, range->second);
}

bool selection_on(const view::DocView& view, std::uint64_t page) {
    return view.text_selection && view.text_selection->page == page;
}

}  // namespace

SelectionCursor text_selection_input(view::DocView& view, SelectionClicks& clicks,
                                     const SelectionPage& page, const PagePointer& in,
                                     SelectionGate gate, bool pointer_taken) {
    if (!page.text || !gate.enabled || pointer_taken || !in.pointer)
        return SelectionCursor::Unchanged;
    const Point pointer = *in.pointer;
    if (!screen_rect_contains(page.map.screen_rect, pointer)) return SelectionCursor::Unchanged;
    const kv::render::PageText& text = *page.text;
    const Point at = screen_to_page(page.map, pointer);
    const bool over_text = point_over_text(text, at.x, at.y);
    const bool block_mode = gate.column_tool || in.alt;

    SelectionCursor cursor = SelectionCursor::Unchanged;
    if (!page.over_link) {
        if (block_mode) {
            cursor = SelectionCursor::Crosshair;
        } else if (over_text) {
            cursor = SelectionCursor::TextBeam;
        }
    }

    // Press counting.
    const bool origin_on_page =
        in.press_origin && screen_rect_contains(page.map.screen_rect, *in.press_origin);
    if (in.primary_pressed && origin_on_page && !page.over_link) {
        const bool near =
            clicks.last_click_pos && in.now - clicks.last_click_time <= in.double_click_seconds &&
            std::hypot(pointer.x - clicks.last_click_pos->x,
                       pointer.y - clicks.last_click_pos->y) <= in.double_click_distance;
        if (near) {
            if (clicks.click_count < std::numeric_limits<std::uint32_t>::max())
                ++clicks.click_count;
        } else {
            clicks.click_count = 1;
        }
        clicks.last_click_time = in.now;
        clicks.last_click_pos = pointer;
        if ((clicks.click_count == 2 && over_text) ||
            (clicks.click_count >= 3 && gate.select_tool && over_text)) {
            select_clicks(view, page, at, clicks.click_count);
        }
    }

    // Drag start.
    if (in.drag_started && origin_on_page && !page.over_link) {
        clicks.drag_active = true;
        if (clicks.click_count <= 1) {
            const Point start = screen_to_page(page.map, in.press_origin.value_or(pointer));
            if (block_mode) {
                view.text_selection = block_selection(page.page, start, at);
            } else if (page_has_rtl_line(text)) {
                const auto p = caret_at(text, start);
                if (p) {
                    view.text_selection = reading_caret(page.page, *p);
                } else {
                    view.text_selection.reset();
                }
            } else {
                const auto g = kv::render::nearest_char_at_point(text, start.x, start.y);
                if (g) {
                    view.text_selection = glyph_selection(page.page, *g, *g);
                } else {
                    view.text_selection.reset();
                }
            }
        }
    }

    // Dragging.
    if (in.dragging && selection_on(view, page.page)) {
        TextSelection& s = view.text_selection->selection;
        switch (s.kind) {
            case TextSelection::Kind::Block:
                s.block[2] = at.x;
                s.block[3] = at.y;
                break;
            case TextSelection::Kind::CharRange:
                if (auto g = kv::render::nearest_char_at_point(text, at.x, at.y)) s.last = *g;
                break;
            case TextSelection::Kind::GlyphRange:
                if (auto p = caret_at(text, at)) s.last = *p;
                break;
        }
    }

    // Drag stop: a block that caught nothing leaves nothing behind.
    if (in.drag_stopped && selection_on(view, page.page) &&
        view.text_selection->selection.kind == TextSelection::Kind::Block &&
        selection_text(view.text_selection->selection, text).empty()) {
        view.text_selection.reset();
    }

    // Single click.
    if ((in.clicked || in.synthetic_click) && clicks.click_count < 2 && !page.over_link) {
        const bool on_page = selection_on(view, page.page);
        const auto kind =
            on_page ? view.text_selection->selection.kind : TextSelection::Kind::Block;
        if (in.shift && on_page && kind == TextSelection::Kind::CharRange) {
            if (auto g = kv::render::nearest_char_at_point(text, at.x, at.y)) {
                view.text_selection->selection.last = *g;
            }
        } else if (in.shift && on_page && kind == TextSelection::Kind::GlyphRange) {
            if (auto p = caret_at(text, at)) view.text_selection->selection.last = *p;
        } else {
            std::optional<std::size_t> p;
            if (over_text && page_has_rtl_line(text)) p = caret_at(text, at);
            if (p) {
                view.text_selection = reading_caret(page.page, *p);
            } else {
                view.text_selection.reset();
            }
        }
    }

    // The toolkit's own double and triple clicks.
    if (in.toolkit_double_click || in.toolkit_triple_click) {
        if (in.toolkit_double_click)
            clicks.click_count = std::max<std::uint32_t>(clicks.click_count, 2);
        if (in.toolkit_triple_click) {
            if (clicks.click_count < 3) {
                clicks.click_count = 3;
            } else if (clicks.click_count < std::numeric_limits<std::uint32_t>::max()) {
                ++clicks.click_count;
            }
        }
        if (over_text && clicks.click_count >= 2 && !view.text_selection &&
            (clicks.click_count < 3 || gate.select_tool)) {
            select_clicks(view, page, at, clicks.click_count);
        }
    }
    return cursor;
}

}  // namespace desktop_ui::page_tools
