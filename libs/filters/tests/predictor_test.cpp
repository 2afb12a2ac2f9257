#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "filters/step.h"
#include "test_bytes.h"

namespace kv::filters {
namespace {

using test::Bytes;

FilterSpec spec(std::int64_t predictor, std::int64_t columns, std::int64_t colors = 1,
                std::int64_t bpc = 8) {
    FilterSpec s{FilterKind::Flate};
    s.predictor = predictor;
    s.columns = columns;
    s.colors = colors;
    s.bits_per_component = bpc;
    return s;
}

struct Case {
    const char* name;
    FilterSpec spec;
    Bytes input;
    Bytes expected;
};

void run_cases(std::span<const Case> cases) {
    for (const auto& c : cases) {
        auto out = apply_predictor(c.spec, c.input, kNoLimit);
        ASSERT_TRUE(out) << c.name << ": " << out.error().message;
        EXPECT_EQ(*out, c.expected) << c.name;
    }
}

TEST(Predictor, Tiff) {
    const Case kCases[] = {
        {"8-bit rows restart", spec(2, 2), {1, 1, 1, 1}, {1, 2, 1, 2}},
        {"3 colours", spec(2, 2, 3), {1, 2, 3, 1, 1, 1}, {1, 2, 3, 2, 3, 4}},
        {"8-bit wraps", spec(2, 2), {200, 100}, {200, 44}},
        {"16-bit big-endian wraps",
         spec(2, 2, 1, 16),
         {0xFF, 0xFF, 0x00, 0x02},
         {0xFF, 0xFF, 0x00, 0x01}},
        {"16-bit carry into high byte",
         spec(2, 2, 1, 16),
         {0x00, 0xFF, 0x00, 0x01},
         {0x00, 0xFF, 0x01, 0x00}},
        {"1-bit is xor", spec(2, 8, 1, 1), {0b10100000}, {0b11000000}},
        {"1-bit two colours", spec(2, 4, 2, 1), {0b10011100}, {0b10110000}},
        {"4-bit", spec(2, 4, 1, 4), {0x11, 0x11}, {0x12, 0x34}},
        {"2-bit wraps", spec(2, 4, 1, 2), {0b11010000}, {0b11000000}},
        {"short last row", spec(2, 3), {1, 1, 1, 1, 1}, {1, 2, 3, 1, 2}},
        {"empty", spec(2, 3), {}, {}},
    };
    run_cases(kCases);
}

TEST(Predictor, Png) {
    const Case kCases[] = {
        {"none, sub, up",
         spec(12, 3),
         {0, 5, 6, 7, 1, 1, 1, 1, 2, 1, 1, 1},
         {5, 6, 7, 1, 2, 3, 2, 3, 4}},
        {"up wraps", spec(10, 1), {0, 255, 2, 2}, {255, 1}},
        // (255 + 255) / 2 must not wrap before halving.
        {"average", spec(15, 2), {0, 255, 255, 3, 0, 1}, {255, 255, 127, 192}},
        {"paeth picks a and b", spec(14, 3), {0, 1, 2, 3, 4, 10, 0, 0}, {1, 2, 3, 11, 11, 11}},
        {"paeth picks c", spec(13, 2), {0, 7, 10, 4, 254, 0}, {7, 10, 5, 7}},
        {"bytes per pixel from colours", spec(11, 2, 3), {1, 1, 2, 3, 1, 1, 1}, {1, 2, 3, 2, 3, 4}},
        {"bytes per pixel from 16-bit", spec(11, 2, 1, 16), {1, 1, 2, 1, 1}, {1, 2, 2, 3}},
        {"short last row", spec(12, 3), {0, 1, 2, 3, 2, 1}, {1, 2, 3, 2}},
        {"row of only its type byte", spec(12, 3), {0, 1, 2, 3, 2}, {1, 2, 3}},
        {"empty", spec(12, 3), {}, {}},
    };
    run_cases(kCases);
}

TEST(Predictor, PngBadFilterTypeKeepsEarlierRows) {
    auto out = apply_predictor(spec(12, 2), {1, 4, 4, 5, 9, 9}, kNoLimit);
    ASSERT_FALSE(out);
    EXPECT_EQ(out.error().message, "invalid PNG filter type 5");
    EXPECT_EQ(out.error().partial, (Bytes{4, 8}));
}

TEST(Predictor, ParameterErrors) {
    const std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    struct ErrorCase {
        FilterSpec spec;
        const char* message;
    };
    const ErrorCase kCases[] = {
        {spec(3, 1), "invalid Predictor 3"},
        {spec(0, 1), "invalid Predictor 0"},
        {spec(16, 1), "invalid Predictor 16"},
        {spec(2, 1, 0), "invalid Colors 0"},
        {spec(12, 1, 256), "invalid Colors 256"},
        {spec(2, 1, 1, 3), "invalid BitsPerComponent 3"},
        {spec(12, 0, 0, 32), "invalid BitsPerComponent 32"},  // checked before Colors
        {spec(12, 0), "invalid Columns 0"},
        {spec(2, -4), "invalid Columns -4"},
        {spec(12, kMax / 2, 3), "Columns 4611686018427387903 too large"},
        {spec(2, kMax / 8, 1, 16), "Columns 1152921504606846975 too large"},
    };
    for (const auto& c : kCases) {
        // Parameters are checked even when there is no data to predict.
        auto out = apply_predictor(c.spec, {}, kNoLimit);
        ASSERT_FALSE(out) << c.message;
        EXPECT_EQ(out.error().message, c.message);
        EXPECT_TRUE(out.error().partial.empty());
    }
    // Predictor 1 looks at nothing else.
    EXPECT_EQ(apply_predictor(spec(1, 0, 0, 3), {7, 8}, kNoLimit).value(), (Bytes{7, 8}));
}

TEST(Predictor, HugeColumnsOnTinyDataAllocatesNothingLarge) {
    // A row length of about a terabyte: any allocation sized by the row
    // length would abort under the sanitizers or exhaust memory.
    const std::int64_t columns = std::int64_t{1} << 40;
    EXPECT_EQ(apply_predictor(spec(12, columns), {2, 1, 2, 3}, kNoLimit).value(), (Bytes{1, 2, 3}));
    EXPECT_EQ(apply_predictor(spec(2, columns, 255, 16), {0, 1, 0, 2}, kNoLimit).value(),
              (Bytes{0, 1, 0, 2}));
    EXPECT_EQ(apply_predictor(spec(11, columns, 255, 16), {1, 9}, kNoLimit).value(), (Bytes{9}));
}

TEST(Predictor, OutputBoundByLimit) {
    EXPECT_EQ(apply_predictor(spec(12, 2), {0, 1, 2, 0, 3, 4}, 4).value(), (Bytes{1, 2, 3, 4}));
    auto out = apply_predictor(spec(12, 2), {0, 1, 2, 0, 3, 4}, 3);
    ASSERT_FALSE(out);
    EXPECT_EQ(out.error().kind, StepFailure::Kind::LimitExceeded);
}

}  // namespace
}  // namespace kv::filters
