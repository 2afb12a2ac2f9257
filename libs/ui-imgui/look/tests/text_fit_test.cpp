#include "ui-imgui/look/text_fit.h"

#include <gtest/gtest.h>

namespace ui_imgui::look {
namespace {

// Every character is 10 points wide.
float ten_per_char(std::string_view text) {
    return 10.0f * static_cast<float>(char_starts(text).size());
}
const Measure kMeasure = ten_per_char;

const std::string kAlef = "\xD8\xA7";  // U+0627
std::string arabic_word(int letters) {
    std::string s;
    for (int i = 0; i < letters; ++i) s += "\xD8\xA8";  // BEH
    return s;
}

TEST(ElideLabel, Cases) {
    EXPECT_EQ(elide_label("Hello", 50, kMeasure), "Hello");
    EXPECT_EQ(elide_label("Hello", 40, kMeasure), "Hel\xE2\x80\xA6");
    EXPECT_EQ(elide_label("Hello", 10, kMeasure), "\xE2\x80\xA6");
    EXPECT_EQ(elide_label("Hello", 9, kMeasure), "");
    for (float bad : {0.0f, -5.0f, std::numeric_limits<float>::infinity(),
                      std::numeric_limits<float>::quiet_NaN()})
        EXPECT_EQ(elide_label("Hello", bad, kMeasure), "") << bad;
    // Over 160 characters: never shown whole, even when it would fit.
    const std::string long_text(200, 'a');
    EXPECT_EQ(elide_label(long_text, 1e6f, kMeasure), std::string(159, 'a') + "\xE2\x80\xA6");
    // A character outside the Basic Multilingual Plane is removed whole.
    EXPECT_EQ(elide_label("ab\xF0\x9F\x98\x80"
                          "cd",
                          30, kMeasure),
              "ab\xE2\x80\xA6");
    EXPECT_EQ(elide_label("ab\xF0\x9F\x98\x80"
                          "cd",
                          40, kMeasure),
              "ab\xF0\x9F\x98\x80\xE2\x80\xA6");
}

TEST(CutToRow, CutsAnywhereAndReports) {
    EXPECT_EQ(cut_to_row("short", 100, kMeasure), std::make_pair(std::string("short"), false));
    EXPECT_EQ(cut_to_row("a long label", 50, kMeasure),
              std::make_pair(std::string("a lo\xE2\x80\xA6"), true));
    EXPECT_EQ(cut_to_row("two\nrows", 100, kMeasure).second, true);
    EXPECT_EQ(cut_to_row("abc", 0, kMeasure).first, "\xE2\x80\xA6");  // treated as 1 point
}

TEST(RtlWrap, ArabicSentenceBreaksBetweenWordsInLogicalOrder) {
    const std::string w1 = arabic_word(3), w2 = "\xD8\xAA\xD8\xAA\xD8\xAA",
                      w3 = "\xD8\xAB\xD8\xAB\xD8\xAB";
    const auto lines = rtl_wrap_lines(w1 + " " + w2 + " " + w3, 75, false, kMeasure);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(lines[0].rtl);
    EXPECT_NE(lines[0].text.find(w1), std::string::npos);  // the first logical words are on top
    EXPECT_NE(lines[0].text.find(w2), std::string::npos);
    EXPECT_EQ(lines[1].text, w3);
}

TEST(RtlWrap, LongWordBreaksBetweenCharacters) {
    const auto lines = rtl_wrap_lines(arabic_word(7), 30, false, kMeasure);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, arabic_word(3));
    EXPECT_EQ(lines[2].text, arabic_word(1));
}

TEST(RtlWrap, ParagraphsKeepTheirOwnDirection) {
    const auto lines = rtl_wrap_lines(arabic_word(2) + "\nHello\n\nWorld", 500, false, kMeasure);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_TRUE(lines[0].rtl);
    EXPECT_FALSE(lines[1].rtl);
    EXPECT_EQ(lines[1].text, "Hello");
    EXPECT_EQ(lines[2].text, "");  // the blank line between paragraphs
    const auto crlf = rtl_wrap_lines(arabic_word(2) + "\r\nHello", 500, false, kMeasure);
    EXPECT_EQ(crlf.size(), 2u);
}

TEST(RtlWrap, TruncatedShowsOneLineWithTheEllipsisAtTheStartSide) {
    const std::string text = arabic_word(4) + " " + arabic_word(4) + " " + arabic_word(4);
    auto lines = rtl_wrap_lines(text, 60, true, kMeasure);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, "\xE2\x80\xA6" + arabic_word(4));
    std::string huge;
    for (int i = 0; i < 2000; ++i) huge += "\xD8\xA8";
    lines = rtl_wrap_lines(huge, 1e7f, true, kMeasure);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(char_starts(lines[0].text).size(), 1025u);  // 1,024 characters and the ellipsis
}

TEST(RtlWrap, CacheKeyIgnoresNothingButColourAndTheCacheIsBounded) {
    RtlWrapKey a{"x", 13, FamilyKind::Proportional, {}, 100, 1, false};
    RtlWrapKey b = a;
    b.wrap_width = 101;
    EXPECT_NE(rtl_wrap_key(a), rtl_wrap_key(b));
    b = a;
    b.truncate = true;
    EXPECT_NE(rtl_wrap_key(a), rtl_wrap_key(b));
    b = a;
    b.font_size = -0.0f;
    a.font_size = 0.0f;
    EXPECT_EQ(rtl_wrap_key(a), rtl_wrap_key(b));

    RtlWrapCache cache;
    for (std::uint64_t k = 0; k < kRtlWrapCacheLimit; ++k) cache.store(k, {});
    EXPECT_EQ(cache.size(), 256u);
    cache.store(999, {{"x", true}});
    EXPECT_EQ(cache.size(), 1u);
    ASSERT_NE(cache.find(999), nullptr);
    EXPECT_EQ(cache.find(5), nullptr);
}

TEST(SimpleBidi, RunsAndOrder) {
    // An Arabic word in parentheses in a right-to-left paragraph: drawn "(", word, ")".
    const std::string word = arabic_word(2);
    const auto runs = split_runs("(" + word + ")", true);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_TRUE(runs[0].rtl);
    EXPECT_TRUE(runs[1].rtl);
    const BidiLayout layout = layout_bidi_text("(" + word + ")", true, 1000, 13, kMeasure);
    ASSERT_EQ(layout.lines.size(), 1u);
    const auto& items = layout.lines[0].items;
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].text, "(");  // the closing parenthesis, mirrored, at the left
    EXPECT_EQ(items[1].text, word);
    EXPECT_TRUE(items[1].shape_rtl);
    EXPECT_EQ(items[2].text, ")");

    // A Latin word, a space and a number in a right-to-left paragraph stay in logical order.
    EXPECT_EQ(display_order("abc 12", true), "abc 12");
    // Three Arabic words are drawn from right to left.
    const std::string a = arabic_word(1), b = "\xD8\xAA", c = "\xD8\xAB";
    EXPECT_EQ(display_order(a + " " + b + " " + c, true), c + " " + b + " " + a);
    // U+066B between two digits takes their direction.
    const auto digits = split_runs(
        "1\xD9\xAB"
        "2",
        true);
    ASSERT_EQ(digits.size(), 1u);
    EXPECT_FALSE(digits[0].rtl);
}

TEST(SimpleBidi, ArabicIndicDigitsAreDrawnOneByOneLeftToRight) {
    const BidiLayout layout =
        layout_bidi_text("\xD9\xA1\xD9\xA2\xD9\xA3", true, 1000, 13, kMeasure);
    ASSERT_EQ(layout.lines.size(), 1u);
    const auto& items = layout.lines[0].items;
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].text, "\xD9\xA1");
    EXPECT_LT(items[0].x, items[1].x);
    EXPECT_FLOAT_EQ(layout.lines[0].height, 15.0f);
}

TEST(SimpleBidi, BreaksOnlyWhenStrictlyWider) {
    const std::string w = arabic_word(3);
    EXPECT_EQ(layout_bidi_text(w + " " + w, true, 70, 13, kMeasure).lines.size(),
              1u);  // 30+10+30 = 70 fits
    EXPECT_EQ(layout_bidi_text(w + " " + w, true, 69, 13, kMeasure).lines.size(), 2u);
    EXPECT_EQ(layout_bidi_text(arabic_word(9), true, 20, 13, kMeasure).lines.size(),
              1u);  // overflows alone
    const BidiLayout empty = layout_bidi_text("", false, 100, 13, kMeasure);
    ASSERT_EQ(empty.lines.size(), 1u);
    EXPECT_FLOAT_EQ(empty.lines[0].width, 0.0f);
}

TEST(Rewrap, FillsFromTheRightHandEnd) {
    const std::string a = arabic_word(3), b = "\xD8\xAA\xD8\xAA\xD8\xAA",
                      c = "\xD8\xAB\xD8\xAB\xD8\xAB";
    // Display order C B A reads A, B, C; two words per line.
    const auto lines = rewrap_paragraphs(c + " " + b + " " + a, 70, kMeasure);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], b + " " + a);
    EXPECT_EQ(lines[1], c);
    EXPECT_EQ(rewrap_paragraphs(a + "\n\n" + a, 70, kMeasure).size(), 3u);
    // The line still fits at exactly the wrap width plus 0.5.
    EXPECT_EQ(rewrap_paragraphs(a + " " + a, 69.5f, kMeasure).size(), 1u);
}

TEST(TextField, PasswordMaskCountsCharacters) {
    EXPECT_EQ(mask_password(""), "");
    EXPECT_EQ(mask_password("a\xC3\xA9"), "\xE2\x80\xA2\xE2\x80\xA2");
    EXPECT_EQ(mask_password("\xD9\xA1\xD9\xA2").find("\xD9"), std::string::npos);
}

TEST(TextField, ArabicIndicDigitsGetSectionsOfTheirOwn) {
    using R = std::vector<std::pair<size_t, size_t>>;
    EXPECT_EQ(split_sections_at_arabic_digits("\xD9\xA1\xD9\xA2"), (R{{0, 2}, {2, 4}}));
    EXPECT_EQ(split_sections_at_arabic_digits("ab\xDB\xB5"
                                              "c"),
              (R{{0, 2}, {2, 4}, {4, 5}}));
    EXPECT_EQ(split_sections_at_arabic_digits("plain 12"), (R{{0, 8}}));
    EXPECT_EQ(split_sections_at_arabic_digits(""), (R{{0, 0}}));
}

}  // namespace
}  // namespace ui_imgui::look
