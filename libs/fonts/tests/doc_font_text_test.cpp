#include "fonts/doc_font_text.h"

#include <gtest/gtest.h>

namespace fonts {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Splits = std::vector<std::pair<std::uint32_t, std::size_t>>;

Splits splits(const LoadedFont& font, const Bytes& bytes) {
    Splits out;
    for (const auto& c : split_codes(font, bytes)) out.emplace_back(c.code, c.length);
    return out;
}

void read_to_unicode(LoadedFont& font, std::string_view cmap) {
    font.to_unicode.read_cmap(
        std::span(reinterpret_cast<const std::uint8_t*>(cmap.data()), cmap.size()));
}

TEST(DocFontText, SplittingShowStrings) {
    LoadedFont simple;
    EXPECT_EQ(splits(simple, {0x41, 0x42}), (Splits{{0x41, 1}, {0x42, 1}}));
    LoadedFont two;
    two.composite = true;
    two.codespace.kind = Codespace::Kind::Identity;
    EXPECT_EQ(splits(two, {0x00, 0x41, 0x42}), (Splits{{0x0041, 2}, {0x42, 1}}));
    LoadedFont ranges;
    ranges.composite = true;
    ranges.codespace.kind = Codespace::Kind::Ranges;
    ranges.codespace.ranges = {{{0x00}, {0x80}, 1}, {{0x81, 0x40}, {0x9F, 0xFC}, 2}};
    EXPECT_EQ(splits(ranges, {0x41, 0x81, 0x40, 0x81}),
              (Splits{{0x41, 1}, {0x8140, 2}, {0x81, 1}}));
}

TEST(DocFontText, DecodingWithRangesAndOverrides) {
    LoadedFont after;
    read_to_unicode(
        after, "1 beginbfrange <20> <7E> <0020> endbfrange 1 beginbfchar <41> <0042> endbfchar");
    EXPECT_EQ(code_to_unicode(after, 0x41), "B");
    EXPECT_EQ(code_to_unicode(after, 0x43), "C");
    LoadedFont before;
    read_to_unicode(
        before, "1 beginbfchar <41> <0042> endbfchar 1 beginbfrange <20> <7E> <0020> endbfrange");
    EXPECT_EQ(code_to_unicode(before, 0x41), "A");
    LoadedFont pair;
    read_to_unicode(pair, "1 beginbfrange <01> <02> <D83DDE00> endbfrange");
    EXPECT_EQ(code_to_unicode(pair, 2), "\U0001F601");
    EXPECT_EQ(decode_text(after, Bytes{0x48, 0x69, 0x01}), "Hi");
}

TEST(DocFontText, Advances) {
    LoadedFont simple;
    simple.first_char = 32;
    simple.widths = {0, 500, 600};
    simple.standard_metrics = 0;
    EXPECT_TRUE(code_matches_char(LoadedFont::new_default(), 32, U' '));
    EXPECT_DOUBLE_EQ(code_advance(simple, 33), 0.5);
    // Below FirstChar the standard width of the character the code stands for applies.
    simple.to_unicode.encoding_texts[0x27] = "\u2019";
    EXPECT_DOUBLE_EQ(code_advance(simple, 0x27), 0.222);
    simple.to_unicode.encoding_texts[0x27] = "'";
    EXPECT_DOUBLE_EQ(code_advance(simple, 0x27), 0.191);
    simple.to_unicode.encoding_texts[0x1F] = "\u20AC";
    EXPECT_DOUBLE_EQ(code_advance(simple, 0x1F), 0.556);
    simple.standard_metrics = kNoStandardMetrics;
    EXPECT_DOUBLE_EQ(code_advance(simple, 0x27), 0.5);
    simple.standard_metrics = 12;
    EXPECT_DOUBLE_EQ(code_advance(simple, 0x61), 0.631);

    LoadedFont cid;
    cid.composite = true;
    cid.cid_ranges = {{0x100, 0x1FF, 10}};
    cid.cid_widths = {{0, 250.0}, {12, 700.0}};
    EXPECT_DOUBLE_EQ(code_advance(cid, 0x102), 0.7);
    EXPECT_DOUBLE_EQ(code_advance(cid, 0x50), 0.25);
}

TEST(DocFontText, DrawableCodes) {
    LoadedFont font;
    read_to_unicode(font, "1 beginbfrange <20> <7E> <0020> endbfrange");
    font.to_unicode.finish();
    font.first_char = 32;
    font.widths = {0, 500};
    EXPECT_TRUE(code_matches_char(font, 32, U' '));
    EXPECT_TRUE(code_matches_char(font, 33, U'!'));
    EXPECT_FALSE(code_matches_char(font, 34, U'"'));
    EXPECT_FALSE(code_matches_char(font, 33, U'A'));
}

TEST(DocFontText, Encoding) {
    LoadedFont font;
    read_to_unicode(font, "1 beginbfrange <21> <7E> <0041> endbfrange");
    font.code_for_char[U'A'] = 0x41;
    font.code_for_char[U'Z'] = 0x5A;
    EXPECT_EQ(encode_text_for_font(font, "AB"), "!\"");
    EXPECT_EQ(encode_text_for_font(font, ""), "");
    EXPECT_EQ(encode_text_for_font(font, "\u00E9"), std::nullopt);

    LoadedFont only_a;
    only_a.code_for_char[U'A'] = 0x41;
    EXPECT_EQ(encode_text_for_font(only_a, "AB"), std::nullopt);
    EXPECT_EQ(encode_text_for_font(only_a, "AA"), "AA");
    only_a.code_length = 2;
    EXPECT_EQ(encode_text_for_font(only_a, "A"), std::string("\0A", 2));
}

}  // namespace
}  // namespace fonts
