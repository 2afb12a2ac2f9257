#include <gtest/gtest.h>

#include "desktop-ui/canvas/tests/page_text_fixture.h"
#include "desktop-ui/view/tests/view_fixtures.h"
#include "desktop-ui/view/view_selection.h"
#include "render/text/layout_text.h"

namespace desktop_ui::view {
namespace {

// Reading-order selections on a right-to-left line: the view copies and
// highlights exactly what the extracted text layout holds for the range,
// never the characters at those indices.
TEST(SelectionTest, RightToLeftReadingOrderSelectionCopiesTheExtractedText) {
    const std::string program = kv::testsupport::amiri_program();
    if (program.empty()) GTEST_SKIP() << "Amiri not installed";
    // Shown left to right as the second word then the first: reads "بتث جح".
    const auto text =
        page_tools::testing::arabic_page_text(program, U"\u062D\u062C \u062B\u062A\u0628");
    ASSERT_TRUE(text);
    const auto& layout = kv::render::page_text_layout(*text);
    ASSERT_FALSE(layout.lines.empty());
    ASSERT_TRUE(layout.lines.front().rtl);
    const std::size_t line_end = layout.lines.front().glyph_end;
    ASSERT_EQ(kv::render::glyph_range_text(layout, 0, line_end), "\u0628\u062A\u062B \u062C\u062D");

    DocView view = new_document_view(1, testing::pages_of(1), DefaultView{});
    view.page_texts[0] = text;
    auto select = [&](std::uint64_t anchor, std::uint64_t active) {
        TextSelection s;
        s.kind = TextSelection::Kind::GlyphRange;
        s.first = anchor;
        s.last = active;
        view.text_selection = PageTextSelection{s, 0};
    };

    // The first word, dragged either way, and the whole line.
    select(0, 3);
    EXPECT_EQ(selected_text(view), "\u0628\u062A\u062B");
    select(3, 0);
    EXPECT_EQ(selected_text(view), "\u0628\u062A\u062B");
    select(line_end, 0);
    EXPECT_EQ(selected_text(view), "\u0628\u062A\u062B \u062C\u062D");

    // Every range of the line copies what the extraction gives for it, and its
    // highlight covers the extraction's boxes for it.
    for (std::size_t a = 0; a < line_end; ++a) {
        for (std::size_t b = a + 1; b <= line_end; ++b) {
            select(a, b);
            EXPECT_EQ(selected_text(view), kv::render::glyph_range_text(layout, a, b))
                << a << ".." << b;
            const auto quads = selection_highlight_rects(view, testing::pages_of(1));
            const auto boxes = kv::render::glyph_range_rects(layout, a, b);
            ASSERT_EQ(quads.has_value(), !boxes.empty()) << a << ".." << b;
            if (quads) {
                EXPECT_EQ(quads->second.size(), boxes.size()) << a << ".." << b;
            }
        }
    }

    // A caret (equal ends) copies nothing.
    select(2, 2);
    EXPECT_FALSE(selected_text(view));
    EXPECT_FALSE(selection_highlight_rects(view, testing::pages_of(1)));
}

}  // namespace
}  // namespace desktop_ui::view
