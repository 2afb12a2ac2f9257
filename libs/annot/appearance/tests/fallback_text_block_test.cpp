#include "annot/appearance/fallback_text_block.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "annot/appearance/text_width.h"
#include "fonts/shaping_appearance.h"
#include "text_fixtures.h"

namespace kv::annot {
namespace {

class FallbackTextBlockTest : public testing::FallbackFacesTest {
  protected:
    cos::Document document;
    cos::Dictionary resources;

    std::string draw(std::string_view text, TextBlockLayout layout, std::string prefix = "") {
        auto content = fallback_text_block(document, text, layout, std::move(prefix), resources);
        EXPECT_TRUE(content) << content.error();
        return content ? *content : std::string();
    }
};

TextBlockLayout box(double w, double h, double margin, double size) {
    TextBlockLayout layout;
    layout.x2 = w;
    layout.y2 = h;
    layout.margin = margin;
    layout.font_size = size;
    return layout;
}

// (x, y) of every glyph placed with a text matrix, in content order.
std::vector<std::pair<double, double>> glyph_positions(const std::string& content) {
    std::vector<std::pair<double, double>> out;
    const std::string marker = "1 0 0 1 ";
    for (std::size_t at = content.find(marker); at != std::string::npos;
         at = content.find(marker, at + 1)) {
        std::istringstream in(content.substr(at + marker.size(), 64));
        double x = 0, y = 0;
        std::string op;
        if (in >> x >> y >> op && op == "Tm") out.emplace_back(x, y);
    }
    return out;
}

std::vector<double> baselines(const std::string& content) {
    std::vector<double> ys;
    for (const auto& [x, y] : glyph_positions(content)) {
        if (ys.empty() || ys.back() != y) ys.push_back(y);
    }
    return ys;
}

TEST_F(FallbackTextBlockTest, LinesStopBelowTheBox) {
    std::string text;
    for (int i = 0; i < 12; ++i) text += "\u03A9\n";
    text += "\u03A9";
    TextBlockLayout layout = box(200, 100, 2, 10);
    layout.colour = Rgb{0, 0, 1};
    const std::string content = draw(text, layout, "PREFIX\n");
    EXPECT_EQ(content.rfind("PREFIX\n0 0 200 100 re W n\n0 0 1 rg\n", 0), 0u) << content;
    EXPECT_EQ(baselines(content), (std::vector<double>{89, 77, 65, 53, 41, 29, 17, 5, -7}));
    const cos::Object* fonts = resources.get("Font");
    ASSERT_TRUE(fonts && fonts->is_dictionary());
    // Every font the glyphs are shown with is in the resources, and nothing else is.
    std::set<std::string> used;
    for (std::size_t at = content.find("\n/"); at != std::string::npos;
         at = content.find("\n/", at + 1)) {
        const std::string name = content.substr(at + 2, content.find(' ', at) - at - 2);
        if (content.compare(content.find(' ', at), 7, " 10 Tf ") == 0) used.insert(name);
    }
    std::set<std::string> listed;
    for (const auto& [key, value] : *fonts->as_dictionary()) listed.insert(key);
    EXPECT_FALSE(used.empty());
    EXPECT_EQ(used, listed);
}

TEST_F(FallbackTextBlockTest, Alignment) {
    const std::string greek = "\u03B1\u03B2\u03B3";
    const double width = text_width(greek, 10);
    struct Case {
        std::string text;
        std::int64_t alignment;
        double x;
    } cases[] = {
        {greek, 0, 2},
        {greek, 7, 2},
        {greek, 2, 198 - width},
        {greek, 1, 2 + (196 - width) / 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alignment);
        TextBlockLayout layout = box(200, 50, 2, 10);
        layout.alignment = c.alignment;
        const auto positions = glyph_positions(draw(c.text, layout));
        ASSERT_FALSE(positions.empty());
        EXPECT_NEAR(positions.front().first, c.x, 0.001);
    }
}

TEST_F(FallbackTextBlockTest, RightToLeftParagraphSetsAgainstTheRightEdge) {
    const std::string arabic = "\u0645\u0631\u062D\u0628\u0627";
    auto shaped = fonts::shape_text(arabic, "Helvetica");
    ASSERT_TRUE(shaped);
    ASSERT_TRUE(shaped->right_to_left);
    const double width = shaped->advance * 10;
    for (std::int64_t alignment : {0, 1}) {
        TextBlockLayout layout = box(200, 50, 2, 10);
        layout.alignment = alignment;
        const std::string content = draw(arabic, layout);
        double leftmost = 1e9;
        for (const auto& [x, y] : glyph_positions(content)) leftmost = std::min(leftmost, x);
        const double expected = alignment == 0 ? 198 - width : 2 + (196 - width) / 2;
        // The first glyph in drawing order stands at the line's start (offsets aside).
        EXPECT_NEAR(leftmost, expected, 0.5) << alignment;
    }
}

TEST_F(FallbackTextBlockTest, EmptyTextAndNarrowBox) {
    const std::string empty = draw("", box(100, 50, 2, 10));
    EXPECT_EQ(empty.rfind("0 0 100 50 re W n\n0 0 0 rg\n", 0), 0u);
    ASSERT_TRUE(resources.get("Font"));
    EXPECT_TRUE(resources.get("Font")->is_dictionary());
    EXPECT_TRUE(glyph_positions(empty).empty());

    // A box narrower than twice the margin wraps at 1: one character per line.
    const std::string narrow = draw("\u03B1\u03B2\u03B3", box(3, 100, 2, 10));
    EXPECT_EQ(baselines(narrow).size(), 3u);
}

TEST_F(FallbackTextBlockTest, CarriageReturnLineFeedGivesAnEmptyParagraph) {
    const std::string content = draw("\u03B1\r\n\u03B2", box(100, 100, 2, 10));
    // The empty paragraph between takes a line: the second letter is two steps down.
    EXPECT_EQ(baselines(content), (std::vector<double>{89, 65}));
}

TEST_F(FallbackTextBlockTest, ShaperFailuresEndTheBlock) {
    TextBlockLayout layout = box(100, 50, 2, 10);
    auto too_long =
        fallback_text_block(document, "\u03A9\n" + std::string(16385, 'a'), layout, "", resources);
    ASSERT_FALSE(too_long);
    EXPECT_EQ(too_long.error(), "appearance text must be one row of at most 16384 UTF-8 bytes");
}

}  // namespace
}  // namespace kv::annot
