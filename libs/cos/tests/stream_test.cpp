#include <gtest/gtest.h>

#include <string>

#include "cos/limits.h"
#include "cos/object.h"
#include "cos/parser.h"
#include "filters/filters.h"

namespace kv::cos {
namespace {

// A stream dictionary written in PDF syntax, for readable fixtures.
Dictionary dict(std::string_view text) {
    Lexer lx({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    auto obj = parse_object(lx, 0);
    EXPECT_TRUE(obj && obj->is_dictionary()) << text;
    return obj && obj->is_dictionary() ? *obj->as_dictionary() : Dictionary();
}

filters::FilterSpec spec(filters::FilterKind kind, std::int64_t predictor = 1,
                         std::int64_t colors = 1, std::int64_t bpc = 8, std::int64_t columns = 1,
                         std::int64_t early = 1) {
    return filters::FilterSpec{kind, predictor, colors, bpc, columns, early};
}

TEST(Stream, FilterChain) {
    using K = filters::FilterKind;
    struct Case {
        std::string dict;
        std::vector<filters::FilterSpec> chain;
    } cases[] = {
        {"<< /Filter /FlateDecode /DecodeParms << /Predictor 12 /Columns 5 >> >>",
         {spec(K::Flate, 12, 1, 8, 5, 1)}},
        {"<< /Filter [/ASCII85Decode /FlateDecode] /DecodeParms [null << /Predictor 2 >>] >>",
         {spec(K::ASCII85), spec(K::Flate, 2)}},
        {"<< /Filter [/Crypt /FlateDecode] /DecodeParms [<< /Name /Identity >> << /Columns 3 >>] "
         ">>",
         {spec(K::Flate, 1, 1, 8, 3)}},
        {"<< /Filter 5 0 R >>", {}},
        {"<< /Filter /Fl /DecodeParms 5 0 R >>", {spec(K::Flate)}},
        {"<< /Filter [/LZWDecode 7 /AHx] /DecodeParms << /EarlyChange 0.0 /Colors 2.5 /Columns (4) "
         ">> >>",
         {spec(K::LZW, 1, 1, 8, 1, 0), spec(K::ASCIIHex)}},
        {"<< /Filter /DCTDecode >>", {spec(K::DCT)}},
    };
    for (const auto& c : cases) {
        Stream s(dict(c.dict), SharedBytes());
        EXPECT_EQ(s.filter_chain(), c.chain) << c.dict;
    }
}

TEST(Stream, DecodedDataLimits) {
    Stream plain = Stream::make(Dictionary(), Bytes(10, 'x'));
    auto r = plain.decoded_data(4);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().message(),
              "stream data could not be decoded: decoded output exceeds the limit of 4 bytes");
    r = plain.decoded_data(10);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->size(), 10u);
    EXPECT_TRUE(plain.decoded_data(5ull << 30));  // capped at 1 GiB, not refused
    Stream indirect_filter(dict("<< /Filter 5 0 R >>"), SharedBytes::from(Bytes{'a', 'b'}));
    EXPECT_EQ(indirect_filter.decoded_data_default(), (Bytes{'a', 'b'}));

    Stream image(dict("<< /Filter /DCTDecode >>"), SharedBytes::from(Bytes{1, 2}));
    r = image.decoded_data(100);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().message(),
              "stream data could not be decoded: unsupported filter: DCTDecode");

    // An invalid range reads as an empty body.
    auto buf = std::make_shared<const Bytes>(Bytes(5, 'y'));
    Stream broken(Dictionary(), SharedBytes(buf, 4, 2));
    EXPECT_EQ(broken.decoded_data(100), Bytes{});
}

TEST(Stream, NewFlateRoundTripsAndRewritesFilterEntries) {
    const std::string text(5000, 'q');
    Stream s = Stream::new_flate(dict("<< /Filter [/A /B] /DecodeParms [<<>> <<>>] /Type /X >>"),
                                 {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    ASSERT_EQ(s.dict.size(), 2u);
    EXPECT_EQ(s.dict.entries()[0].first, "Filter");
    EXPECT_TRUE(s.dict.entries()[0].second.is_name("FlateDecode"));
    EXPECT_EQ(s.dict.entries()[1].first, "Type");
    EXPECT_LT(s.bytes.size(), text.size());
    auto decoded = s.decoded_data(kMaxDecodeLimit);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(std::string(decoded->begin(), decoded->end()), text);

    // A limit below the inflated size fails while decoding.
    auto limited = s.decoded_data(100);
    ASSERT_FALSE(limited);
    EXPECT_EQ(limited.error().detail(), "decoded output exceeds the limit of 100 bytes");
}

TEST(Stream, StrictAndTolerantDecoding) {
    const std::string text(2000, 'z');
    Stream good = Stream::new_flate(
        Dictionary(), {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    const auto body = good.bytes.data();
    // Cut the compressed data short: strict fails, tolerant keeps what inflated.
    Stream cut(good.dict, SharedBytes::from(Bytes(body.begin(), body.begin() + body.size() / 2)));
    auto strict = cut.decoded_data_default();
    ASSERT_FALSE(strict);
    EXPECT_EQ(strict.error().message(),
              "stream data could not be decoded: FlateDecode: corrupt data: unexpected end of "
              "deflate data");
    auto tolerant = cut.decoded_data(kMaxDecodeLimit);
    ASSERT_TRUE(tolerant) << tolerant.error().message();
    EXPECT_LE(tolerant->size(), text.size());

    // Only the first layer is undone by decoded_data_first_filter.
    Stream two(dict("<< /Filter [/FlateDecode /ASCIIHexDecode] >>"), good.bytes);
    auto first = two.decoded_data_first_filter(kMaxDecodeLimit);
    ASSERT_TRUE(first);
    EXPECT_EQ(std::string(first->begin(), first->end()), text);
}

TEST(Stream, EqualityComparesBodies) {
    auto buf = std::make_shared<const Bytes>(Bytes(30, 'k'));
    Stream a(Dictionary(), SharedBytes(buf, 10, 20)), b(Dictionary(), SharedBytes(buf, 10, 20));
    EXPECT_EQ(Object(a), Object(b));
    Stream inverted(Dictionary(), SharedBytes(buf, 20, 10));
    EXPECT_EQ(Object(inverted), Object(Stream::make(Dictionary(), Bytes{})));
    EXPECT_NE(Object(a), Object(Stream::make(Dictionary(), Bytes(10, 'j'))));
}

}  // namespace
}  // namespace kv::cos
