#include <fmt/format.h>
#include <gtest/gtest.h>

#include "filters/filters.h"
#include "test_bytes.h"

namespace kv::filters {
namespace {

using test::Bytes;

FilterSpec png(std::int64_t columns) {
    FilterSpec s{FilterKind::Flate};
    s.predictor = 12;
    s.columns = columns;
    return s;
}

tl::expected<Bytes, FilterError> run(std::vector<FilterSpec> chain, const Bytes& data,
                                     DecodeMode mode = DecodeMode::Strict,
                                     std::size_t limit = kNoLimit) {
    return decode(chain, data, limit, mode);
}

TEST(Chain, RefusesUnsupportedFiltersBeforeDecodingAnything) {
    const Bytes garbage = test::bytes("not flate data");
    struct Case {
        std::vector<FilterSpec> chain;
        const char* message;
    };
    const Case kCases[] = {
        {{{FilterKind::Flate}, {FilterKind::DCT}}, "unsupported filter: DCTDecode"},
        {{{parse_filter_name("Foo")}}, "unsupported filter: Foo"},
        {{{FilterKind::ASCIIHex}, {FilterKind::Crypt}, {FilterKind::JPX}},
         "unsupported filter: Crypt"},
        {{{parse_filter_name("CCF")}}, "unsupported filter: CCITTFaxDecode"},
        {{{FilterKind::JBIG2}}, "unsupported filter: JBIG2Decode"},
    };
    for (const auto& c : kCases) {
        for (DecodeMode mode : {DecodeMode::Strict, DecodeMode::Tolerant}) {
            auto out = run(c.chain, garbage, mode);
            ASSERT_FALSE(out) << c.message;
            EXPECT_EQ(out.error().message(), c.message);
        }
    }
}

TEST(Chain, EmptyChainCopiesInput) {
    EXPECT_EQ(run({}, test::bytes("as is")).value(), test::bytes("as is"));
}

TEST(Chain, RunsFiltersInOrderWithPredictorAfterFlate) {
    // Two rows of five columns, PNG "Up" on the second.
    const Bytes rows = {0, 1, 2, 3, 4, 5, 2, 1, 1, 1, 1, 1};
    const Bytes zlib = test::deflate_with_zlib(rows);
    std::string hex;
    for (std::uint8_t b : zlib) hex += fmt::format("{:02x}", b);
    hex += ">";
    auto out = run({{FilterKind::ASCIIHex}, png(5)}, test::bytes(hex));
    ASSERT_TRUE(out) << out.error().message();
    EXPECT_EQ(*out, (Bytes{1, 2, 3, 4, 5, 2, 3, 4, 5, 6}));
}

TEST(Chain, PredictorIsIgnoredAfterAsciiFilters) {
    FilterSpec hex{FilterKind::ASCIIHex};
    hex.predictor = 12;
    hex.colors = 0;  // would be invalid for a predictor
    EXPECT_EQ(run({hex}, test::bytes("0102")).value(), (Bytes{1, 2}));
}

TEST(Chain, CorruptStepStrictOrTolerant) {
    // The abbreviation still reports the canonical name.
    const std::vector<FilterSpec> chain = {{parse_filter_name("/Fl")}};
    Bytes cut = test::deflate_with_zlib(test::noise(50000));
    cut.resize(cut.size() / 2);
    auto strict = run(chain, cut);
    ASSERT_FALSE(strict);
    EXPECT_EQ(strict.error().message(),
              "FlateDecode: corrupt data: unexpected end of deflate data");
    EXPECT_TRUE(run(chain, cut, DecodeMode::Tolerant).has_value());
}

TEST(Chain, TolerantHandsPartialOutputOnThroughPredictorAndNextFilter) {
    // RunLength breaks off in its second run; what it copied before the
    // damage is hex-decoded by the next filter.
    const Bytes hex_digits = test::bytes("0a0B0c");
    Bytes rl = {static_cast<std::uint8_t>(hex_digits.size() - 1)};
    rl.insert(rl.end(), hex_digits.begin(), hex_digits.end());
    rl.push_back(9);  // literal run of 10 bytes with only 1 present
    rl.push_back('d');
    auto out = run({{FilterKind::RunLength}, {FilterKind::ASCIIHex}}, rl, DecodeMode::Tolerant);
    ASSERT_TRUE(out) << out.error().message();
    EXPECT_EQ(*out, (Bytes{0x0a, 0x0b, 0x0c, 0xd0}));

    // Flate cut inside the second row: the first row comes out predicted.
    Bytes rows = {2, 1, 1, 1, 1, 2};
    const Bytes more = test::noise(5000);
    rows.insert(rows.end(), more.begin(), more.end());
    Bytes zlib = test::deflate_with_zlib(rows);
    zlib.resize(zlib.size() / 2);
    FilterSpec flate_png = png(4);
    flate_png.predictor = 10;
    auto partial = run({flate_png}, zlib, DecodeMode::Tolerant);
    ASSERT_TRUE(partial);
    ASSERT_GE(partial->size(), 4u);
    EXPECT_EQ((Bytes(partial->begin(), partial->begin() + 4)), (Bytes{1, 1, 1, 1}));
}

TEST(Chain, PredictorFailureAfterCorruptDecoderKeepsDecoderMessage) {
    FilterSpec bad = png(2);
    bad.kind = FilterKind::LZW;
    bad.colors = 0;
    // Code 300 first: LZW fails at once, and the predictor would fail too.
    const Bytes lzw = {0x96, 0x00};
    auto strict = run({bad}, lzw);
    ASSERT_FALSE(strict);
    EXPECT_EQ(strict.error().message(), "LZWDecode: corrupt data: code 300 before any table entry");
    // A successful decoder followed by a bad predictor reports the predictor.
    const Bytes ok = {0x80, 0x0B, 0x60, 0x50, 0x22, 0x0C, 0x0C, 0x85, 0x01};
    EXPECT_EQ(run({bad}, ok).error().message(), "LZWDecode: corrupt data: invalid Colors 0");
    EXPECT_EQ(run({bad}, ok, DecodeMode::Tolerant).value(), Bytes{});
}

TEST(Chain, LimitAppliesToEveryFilterInBothModes) {
    // 4 hex digits decode to 2 bytes of RunLength that expand to 30 bytes.
    const Bytes hex = test::bytes("e3 41 >");
    const std::vector<FilterSpec> chain = {{FilterKind::ASCIIHex}, {FilterKind::RunLength}};
    for (DecodeMode mode : {DecodeMode::Strict, DecodeMode::Tolerant}) {
        EXPECT_EQ(run(chain, hex, mode, 30).value(), Bytes(30, 'A'));
        auto over = run(chain, hex, mode, 29);
        ASSERT_FALSE(over);
        EXPECT_EQ(over.error().message(), "decoded output exceeds the limit of 29 bytes");
    }
}

}  // namespace
}  // namespace kv::filters
