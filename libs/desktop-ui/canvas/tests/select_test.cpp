#include <gtest/gtest.h>
#include <hb.h>

#include "desktop-ui/canvas/select_input.h"
#include "desktop-ui/canvas/select_overlay.h"
#include "desktop-ui/canvas/select_text.h"
#include "desktop-ui/canvas/tests/page_text_fixture.h"
#include "render/text/layout_text.h"
#include "render/text/selection_rects.h"
#include "render/text/text_query.h"

namespace desktop_ui::page_tools {
namespace {

using kv::render::PageText;
using view::TextSelection;

constexpr const char* kUtf8File = "pdf20examples/pdf20-utf8-test.pdf";
constexpr const char* kImageFile = "pdf20examples/PDF 2.0 image with BPC.pdf";
constexpr const char* kVerticalFile =
    "verapdf-corpus/TWG test files/TWG test suite A008-pdfa1-pass-a.pdf";

Point centre(const PageText& text, std::size_t i) {
    const auto& b = text.chars[i].box;
    return {(b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2};
}

// A page drawn at twice its size, turned by `rotation`, at (50, 30).
PageMapping mapping(const PageText& text, std::uint16_t rotation = 0) {
    const bool turned = rotation == 90 || rotation == 270;
    const float w = (turned ? text.height : text.width) * 2,
                h = (turned ? text.width : text.height) * 2;
    return {{50, 30, 50 + w, 30 + h}, text.width, text.height, rotation};
}

SelectionGate select_gate() {
    return {true, false, true};
}

// Drives one page through a drag from one screen point to another.
void drag(view::DocView& v, SelectionClicks& clicks, const SelectionPage& page, Point from,
          Point to, bool alt = false, double now = 10) {
    PagePointer press{from, from};
    press.primary_pressed = true;
    press.alt = alt;
    press.now = now;
    text_selection_input(v, clicks, page, press, select_gate(), false);
    PagePointer start{to, from};
    start.drag_started = start.dragging = true;
    start.alt = alt;
    start.now = now + 0.1;
    text_selection_input(v, clicks, page, start, select_gate(), false);
    PagePointer stop{to, from};
    stop.drag_stopped = true;
    stop.alt = alt;
    stop.now = now + 0.2;
    text_selection_input(v, clicks, page, stop, select_gate(), false);
}

void press_at(view::DocView& v, SelectionClicks& clicks, const SelectionPage& page, Point at,
              double now, bool shift = false) {
    PagePointer press{at, at};
    press.primary_pressed = true;
    press.now = now;
    press.shift = shift;
    text_selection_input(v, clicks, page, press, select_gate(), false);
    PagePointer release{at, at};
    release.clicked = true;
    release.now = now + 0.01;
    release.shift = shift;
    text_selection_input(v, clicks, page, release, select_gate(), false);
}

TEST(TextSelection, DragOnRealPagesCopiesWhatExtractionGives) {
    for (const char* file : {kUtf8File, kImageFile, kVerticalFile}) {
        const auto text = testing::real_page_text(file);
        if (!text) GTEST_SKIP() << "public test files are not present";
        ASSERT_GT(text->chars.size(), 8u) << file;
        const std::size_t n = text->chars.size();
        for (std::uint16_t rotation : {0, 90, 180, 270}) {
            for (auto [a, b] :
                 {std::pair<std::size_t, std::size_t>{0, n - 1}, {3, n / 2}, {n - 2, 1}}) {
                view::DocView v;
                SelectionClicks clicks;
                const SelectionPage page{2, mapping(*text, rotation), text.get(), false};
                drag(v, clicks, page, page_to_screen(page.map, centre(*text, a)),
                     page_to_screen(page.map, centre(*text, b)));
                ASSERT_TRUE(v.text_selection) << file << " " << rotation;
                EXPECT_EQ(v.text_selection->page, 2u);
                const auto& s = v.text_selection->selection;
                ASSERT_EQ(s.kind, TextSelection::Kind::CharRange);
                EXPECT_EQ(s.first, a);
                EXPECT_EQ(s.last, b);
                const std::size_t lo = std::min(a, b), hi = std::max(a, b) + 1;
                EXPECT_EQ(selection_text(s, *text), kv::render::char_range_text(*text, lo, hi))
                    << file;
                const auto rects = selection_rects(s, *text);
                const auto expected = kv::render::char_range_rects(*text, lo, hi);
                ASSERT_EQ(rects.size(), expected.size());
                EXPECT_EQ(rects.front().x0, expected.front().x0);
                EXPECT_EQ(rects.back().y1, expected.back().y1);
                // The drawn rectangles lie on the page as it is shown.
                v.page_texts[2] = text;
                const auto overlays = text_overlays(v, 2, page.map, text.get(), false);
                ASSERT_EQ(overlays.fills.size(), expected.size());
                for (const auto& fill : overlays.fills) {
                    EXPECT_GE(fill.rect.min_x, page.map.screen_rect.min_x - 0.01f);
                    EXPECT_LE(fill.rect.max_y, page.map.screen_rect.max_y + 0.01f);
                    EXPECT_EQ(fill.colour, kSelectionColour);
                }
                const auto copied = copy_selected_text(v, false, 0);
                EXPECT_EQ(copied.text, selection_text(s, *text));
            }
        }
    }
}

TEST(TextSelection, VerticalTextCopiesInReadingOrder) {
    const auto text = testing::real_page_text(kVerticalFile);
    if (!text) GTEST_SKIP() << "public test files are not present";
    view::DocView v;
    SelectionClicks clicks;
    const SelectionPage page{0, mapping(*text), text.get(), false};
    const std::size_t n = text->chars.size();
    drag(v, clicks, page, page_to_screen(page.map, centre(*text, 0)),
         page_to_screen(page.map, centre(*text, n - 1)));
    ASSERT_TRUE(v.text_selection);
    const std::string copied = selection_text(v.text_selection->selection, *text);
    // The column reads top to bottom: the envelope sentence starts the text.
    EXPECT_EQ(copied.rfind("\xE5\xB0\x81\xE7\xAD\x92", 0), 0u) << copied;
}

TEST(TextSelection, MultiClicksPickWordLineAndPage) {
    const auto text = testing::real_page_text(kUtf8File);
    if (!text) GTEST_SKIP() << "public test files are not present";
    const std::size_t n = text->chars.size();
    // A character inside a word of a line with several words.
    std::size_t g = 0;
    for (std::size_t i = 1; i + 1 < n; ++i) {
        if (text->line_ids[i] == text->line_ids[i - 1] &&
            text->line_ids[i] == text->line_ids[i + 1] && !text->space_before[i] &&
            !text->space_before[i + 1] && i > 2) {
            g = i;
            break;
        }
    }
    ASSERT_GT(g, 0u);
    const SelectionPage page{0, mapping(*text), text.get(), false};
    const Point at = page_to_screen(page.map, centre(*text, g));
    view::DocView v;
    SelectionClicks clicks;
    press_at(v, clicks, page, at, 1.0);
    EXPECT_FALSE(v.text_selection) << "a click on left-to-right text leaves no caret";
    press_at(v, clicks, page, at, 1.1);
    const auto word = kv::render::word_range_at(*text, g);
    ASSERT_TRUE(v.text_selection);
    EXPECT_EQ(v.text_selection->selection.first, word->first);
    EXPECT_EQ(v.text_selection->selection.last, word->second);
    press_at(v, clicks, page, at, 1.2);
    std::size_t first = g, last = g;
    while (first > 0 && text->line_ids[first - 1] == text->line_ids[g]) --first;
    while (last + 1 < n && text->line_ids[last + 1] == text->line_ids[g]) ++last;
    EXPECT_EQ(v.text_selection->selection.first, first);
    EXPECT_EQ(v.text_selection->selection.last, last);
    EXPECT_EQ(clicks.click_count, 3u);
    press_at(v, clicks, page, at, 1.3);
    EXPECT_EQ(v.text_selection->selection.first, 0u);
    EXPECT_EQ(v.text_selection->selection.last, n - 1);
    EXPECT_EQ(selection_text(v.text_selection->selection, *text),
              kv::render::char_range_text(*text, 0, n));

    // After the double-click delay, Shift-click extends the selection glyph by glyph.
    press_at(v, clicks, page, at, 5.0);
    press_at(v, clicks, page, at, 5.1);
    press_at(v, clicks, page, page_to_screen(page.map, centre(*text, n - 1)), 6.0, true);
    EXPECT_EQ(v.text_selection->selection.first, word->first);
    EXPECT_EQ(v.text_selection->selection.last, n - 1);

    // Two presses far apart are two single clicks.
    press_at(v, clicks, page, at, 8.0);
    press_at(v, clicks, page, {at.x + 40, at.y}, 8.1);
    EXPECT_EQ(clicks.click_count, 1u);
    EXPECT_FALSE(v.text_selection);

    // In a comment or redaction tool a third click selects no line.
    view::DocView w;
    SelectionClicks c2;
    const SelectionGate markup{true, false, false};
    for (double t : {20.0, 20.1, 20.2}) {
        PagePointer p{at, at};
        p.primary_pressed = true;
        p.now = t;
        text_selection_input(w, c2, page, p, markup, false);
    }
    ASSERT_TRUE(w.text_selection);
    EXPECT_EQ(w.text_selection->selection.first, word->first);
    EXPECT_EQ(w.text_selection->selection.last, word->second);
}

TEST(TextSelection, BlockSelectionCopiesRowsAndVanishesOverEmptySpace) {
    const auto text = testing::real_page_text(kUtf8File);
    if (!text) GTEST_SKIP() << "public test files are not present";
    const SelectionPage page{0, mapping(*text), text.get(), false};
    view::DocView v;
    SelectionClicks clicks;
    const Point a{0, 0}, b{text->width, text->height};
    drag(v, clicks, page, page_to_screen(page.map, a), page_to_screen(page.map, b), true);
    ASSERT_TRUE(v.text_selection);
    ASSERT_EQ(v.text_selection->selection.kind, TextSelection::Kind::Block);
    const auto all = kv::render::chars_in_rect(*text, a.x, a.y, b.x, b.y);
    EXPECT_EQ(selection_text(v.text_selection->selection, *text),
              kv::render::collect_text_lines(*text, all));
    EXPECT_NE(selection_text(v.text_selection->selection, *text).find('\n'), std::string::npos);

    // The outline shows only while the page is dragged.
    EXPECT_TRUE(text_overlays(v, 0, page.map, text.get(), true).block);
    EXPECT_FALSE(text_overlays(v, 0, page.map, text.get(), false).block);

    // A block over the blank bottom corner catches nothing and is removed.
    SelectionClicks later;
    drag(v, later, page, page_to_screen(page.map, {text->width - 5, text->height - 5}),
         page_to_screen(page.map, {text->width - 1, text->height - 1}), true, 30);
    EXPECT_FALSE(v.text_selection);

    // The column tool needs no Alt.
    SelectionClicks column;
    PagePointer hover{page_to_screen(page.map, {1, 1}), std::nullopt};
    EXPECT_EQ(text_selection_input(v, column, page, hover, {true, true, false}, false),
              SelectionCursor::Crosshair);
}

TEST(TextSelection, GatesKeepInputOff) {
    const auto text = testing::real_page_text(kUtf8File);
    if (!text) GTEST_SKIP() << "public test files are not present";
    const SelectionPage page{0, mapping(*text), text.get(), false};
    const Point from = page_to_screen(page.map, centre(*text, 0));
    const Point to = page_to_screen(page.map, centre(*text, 5));
    struct Case {
        const char* what;
        SelectionPage page;
        SelectionGate gate;
        bool taken;
    } cases[] = {
        {"text not cached", {0, page.map, nullptr, false}, select_gate(), false},
        {"tool without selection", page, {false, false, false}, false},
        {"comment took the pointer", page, select_gate(), true},
        {"over a link", {0, page.map, text.get(), true}, select_gate(), false},
    };
    for (const auto& c : cases) {
        view::DocView v;
        SelectionClicks clicks;
        PagePointer start{to, from};
        start.drag_started = start.dragging = true;
        text_selection_input(v, clicks, c.page, start, c.gate, c.taken);
        EXPECT_FALSE(v.text_selection) << c.what;
    }
    // A pointer over another page leaves the selection's end where it was.
    view::DocView v;
    SelectionClicks clicks;
    drag(v, clicks, page, from, to);
    const auto before = v.text_selection->selection;
    PagePointer elsewhere{Point{page.map.screen_rect.max_x + 10, to.y}, from};
    elsewhere.dragging = true;
    text_selection_input(v, clicks, page, elsewhere, select_gate(), false);
    EXPECT_EQ(v.text_selection->selection, before);
}

TEST(TextSelection, CopyRespectsPermissions) {
    const auto text = testing::real_page_text(kUtf8File);
    if (!text) GTEST_SKIP() << "public test files are not present";
    view::DocView v;
    v.page_texts[0] = text;
    EXPECT_FALSE(copy_selected_text(v, true, 0).refusal) << "nothing selected: nothing happens";
    TextSelection s;
    s.first = 0;
    s.last = 4;
    v.text_selection = view::PageTextSelection{s, 0};
    const auto refused = copy_selected_text(v, true, 0xFFFFFFFFu & ~16u);
    EXPECT_FALSE(refused.text);
    EXPECT_EQ(refused.refusal,
              "The document's security settings don't allow copying text and images");
    EXPECT_EQ(copy_selected_text(v, true, 16).text, kv::render::char_range_text(*text, 0, 5));
    EXPECT_EQ(copy_selected_text(v, false, 0).text, kv::render::char_range_text(*text, 0, 5));
    v.page_texts.clear();
    EXPECT_FALSE(copy_selected_text(v, false, 0).text) << "the page text is no longer cached";
}

TEST(FindHits, CurrentHitAndClosedBar) {
    const auto text = testing::real_page_text(kUtf8File);
    if (!text) GTEST_SKIP() << "public test files are not present";
    const PageMapping map = mapping(*text, 90);
    // A hit over two lines gets one rectangle per line.
    std::size_t line_end = 1;
    while (line_end < text->chars.size() && text->line_ids[line_end] == text->line_ids[0])
        ++line_end;
    ASSERT_LT(line_end + 2, text->chars.size());
    view::DocView v;
    v.find_open = true;
    v.find_hits = {{0, 0, 2}, {1, 0, 3}, {0, line_end - 1, line_end + 2}};
    v.find_current = 1;  // on another page
    auto overlays = text_overlays(v, 0, map, text.get(), false);
    ASSERT_EQ(overlays.fills.size(), 3u);
    for (const auto& f : overlays.fills) EXPECT_EQ(f.colour, kFindHitColour);
    v.find_current = 2;
    overlays = text_overlays(v, 0, map, text.get(), false);
    EXPECT_EQ(overlays.fills[0].colour, kFindHitColour);
    EXPECT_EQ(overlays.fills[1].colour, kCurrentFindHitColour);
    EXPECT_EQ(overlays.fills[2].colour, kCurrentFindHitColour);
    // Grown by one point around the mapped glyph boxes.
    const auto box = kv::render::char_range_rects(*text, 0, 2).front();
    const auto screen = page_rect_to_screen(map, box.x0, box.y0, box.x1, box.y1);
    EXPECT_FLOAT_EQ(overlays.fills[0].rect.min_x, screen.min_x - 1);
    EXPECT_FLOAT_EQ(overlays.fills[0].rect.max_y, screen.max_y + 1);
    v.find_open = false;
    EXPECT_TRUE(text_overlays(v, 0, map, text.get(), false).fills.empty());
    EXPECT_TRUE(text_overlays(v, 0, map, nullptr, false).fills.empty());
}

TEST(TextSelection, RightToLeftLineSelectsInLogicalOrder) {
    const std::string program = kv::testsupport::amiri_program();
    if (program.empty()) GTEST_SKIP() << "Amiri not installed";
    // Shown left to right as the second word then the first: reads "بتث جح".
    const auto text = testing::arabic_page_text(program, U"\u062D\u062C \u062B\u062A\u0628");
    ASSERT_TRUE(text);
    ASSERT_TRUE(page_has_rtl_line(*text));
    const auto& layout = kv::render::page_text_layout(*text);
    const SelectionPage page{0, mapping(*text), text.get(), false};
    const auto& line = layout.lines.at(0);
    // From the right end of the line to its left end: the whole line.
    const Point right{line.box.x1 - 0.5f, (line.box.y0 + line.box.y1) / 2};
    const Point left{line.box.x0 + 0.5f, right.y};
    view::DocView v;
    SelectionClicks clicks;
    drag(v, clicks, page, page_to_screen(page.map, right), page_to_screen(page.map, left));
    ASSERT_TRUE(v.text_selection);
    const auto& s = v.text_selection->selection;
    ASSERT_EQ(s.kind, TextSelection::Kind::GlyphRange);
    const std::string copied = selection_text(s, *text);
    EXPECT_EQ(copied, kv::render::glyph_range_text(layout, std::min(s.first, s.last),
                                                   std::max(s.first, s.last)));
    EXPECT_EQ(copied, "\u0628\u062A\u062B \u062C\u062D");
    EXPECT_FALSE(selection_rects(s, *text).empty());

    // A click on a letter of the line leaves a caret at the nearer edge.
    SelectionClicks later;
    const Point on_letter = centre(*text, 0);
    press_at(v, later, page, page_to_screen(page.map, {on_letter.x + 1, on_letter.y}), 50);
    ASSERT_TRUE(v.text_selection);
    EXPECT_EQ(v.text_selection->selection.kind, TextSelection::Kind::GlyphRange);
    EXPECT_EQ(v.text_selection->selection.first, v.text_selection->selection.last);
    const auto caret = selection_caret(v.text_selection->selection, *text);
    ASSERT_TRUE(caret);
    const auto& box = text->chars[0].box;
    EXPECT_TRUE(caret->x == box.x0 || caret->x == box.x1 ||
                (caret->x >= box.x0 && caret->x <= box.x1))
        << caret->x;
    EXPECT_TRUE(text_overlays(v, 0, page.map, text.get(), false).caret);

    // Shift-click at the line's left end extends the caret to a range.
    const auto anchor = v.text_selection->selection.first;
    press_at(v, later, page, page_to_screen(page.map, left), 60, true);
    ASSERT_TRUE(v.text_selection);
    EXPECT_EQ(v.text_selection->selection.first, anchor);
    EXPECT_NE(v.text_selection->selection.last, anchor);
    EXPECT_FALSE(selection_text(v.text_selection->selection, *text).empty());
    EXPECT_FALSE(text_overlays(v, 0, page.map, text.get(), false).caret);
}

}  // namespace
}  // namespace desktop_ui::page_tools
