#include <gtest/gtest.h>

#include "filters/filters.h"
#include "filters/step.h"
#include "test_bytes.h"

namespace kv::filters {
namespace {

using test::Bytes;

const FilterSpec kFlate{FilterKind::Flate};

tl::expected<Bytes, FilterError> run(const Bytes& data, std::size_t limit = kNoLimit,
                                     DecodeMode mode = DecodeMode::Strict) {
    return decode(std::span(&kFlate, 1), data, limit, mode);
}

TEST(Flate, DecodesZlibAndRawDeflate) {
    const Bytes original = test::noise(100000);
    for (int window_bits : {15, -15}) {
        auto out = run(test::deflate_with_zlib(original, window_bits));
        ASSERT_TRUE(out) << out.error().message();
        EXPECT_EQ(*out, original) << window_bits;
    }
}

TEST(Flate, RoundTripsThroughEncoder) {
    const Bytes original = test::bytes(std::string(50000, 'q') + "tail");
    const Bytes encoded = encode_flate(original);
    ASSERT_GE(encoded.size(), 2u);
    EXPECT_EQ(encoded[0], 0x78);  // zlib wrapper, 32 KiB window
    EXPECT_EQ(((encoded[0] << 8) | encoded[1]) % 31, 0);
    EXPECT_LT(encoded.size(), 1000u);
    EXPECT_EQ(run(encoded).value(), original);
    EXPECT_EQ(run(encode_flate({})).value(), Bytes{});
}

TEST(Flate, IgnoresAdlerTrailerAndTrailingBytes) {
    Bytes encoded = test::deflate_with_zlib(test::bytes("checksum is not verified"));
    encoded.back() ^= 0xFF;
    encoded.push_back('\n');
    EXPECT_EQ(test::text(run(encoded).value()), "checksum is not verified");
}

TEST(Flate, RefusesPresetDictionary) {
    const Bytes fdict = {0x78, 0xBB, 0x00, 0x00, 0x00, 0x01, 0x03, 0x00};
    for (DecodeMode mode : {DecodeMode::Strict, DecodeMode::Tolerant}) {
        auto out = run(fdict, kNoLimit, mode);
        if (mode == DecodeMode::Strict) {
            ASSERT_FALSE(out);
            EXPECT_EQ(out.error().message(),
                      "FlateDecode: corrupt data: zlib preset dictionary is not allowed in PDF");
        } else {
            EXPECT_EQ(out.value(), Bytes{});
        }
    }
}

TEST(Flate, RawDeflateThatLooksLikeZlibHeaderIsRetried) {
    // A non-final stored block of 29 bytes: its first two bytes 08 1D read as a
    // valid zlib header, and decoding after them fails at once.
    Bytes raw = {0x08, 0x1D, 0x00, 0xE2, 0xFF};
    const std::string payload(29, 'A');
    raw.insert(raw.end(), payload.begin(), payload.end());
    const Bytes final_block = {0x01, 0x00, 0x00, 0xFF, 0xFF};
    raw.insert(raw.end(), final_block.begin(), final_block.end());
    EXPECT_EQ(test::text(run(raw).value()), payload);
}

TEST(Flate, TruncatedStreamIsCorruptStrictAndPartialTolerant) {
    const Bytes original = test::noise(200000);
    Bytes encoded = test::deflate_with_zlib(original);
    encoded.resize(encoded.size() / 2);

    auto strict = run(encoded);
    ASSERT_FALSE(strict);
    EXPECT_EQ(strict.error().message(),
              "FlateDecode: corrupt data: unexpected end of deflate data");

    auto tolerant = run(encoded, kNoLimit, DecodeMode::Tolerant);
    ASSERT_TRUE(tolerant);
    ASSERT_GT(tolerant->size(), 0u);
    ASSERT_LT(tolerant->size(), original.size());
    EXPECT_TRUE(std::equal(tolerant->begin(), tolerant->end(), original.begin()));
}

TEST(Flate, GarbageIsDecompressionError) {
    auto out = decode_flate(test::bytes("\xff\xff\xff\xff garbage"), kNoLimit);
    ASSERT_FALSE(out);
    EXPECT_EQ(out.error().kind, StepFailure::Kind::Corrupt);
    EXPECT_EQ(out.error().message, "deflate decompression error");
}

TEST(Flate, LimitIsExactInBothModes) {
    const Bytes original(70000, 'z');
    const Bytes encoded = test::deflate_with_zlib(original);
    for (DecodeMode mode : {DecodeMode::Strict, DecodeMode::Tolerant}) {
        EXPECT_EQ(run(encoded, original.size(), mode).value(), original);
        auto over = run(encoded, original.size() - 1, mode);
        ASSERT_FALSE(over);
        EXPECT_EQ(over.error().message(), "decoded output exceeds the limit of 69999 bytes");
    }
    EXPECT_FALSE(run(encoded, 0));
    EXPECT_EQ(run(test::deflate_with_zlib({}), 0).value(), Bytes{});
}

}  // namespace
}  // namespace kv::filters
