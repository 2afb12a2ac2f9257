#include <gtest/gtest.h>

#include "filters/step.h"
#include "test_bytes.h"

namespace kv::filters {
namespace {

using test::Bytes;
using namespace std::string_view_literals;

struct Case {
    std::string_view input;
    std::string_view expected;
};

struct ErrorCase {
    std::string_view input;
    const char* message;
    std::string_view partial;
};

using Decoder = StepResult (*)(std::span<const std::uint8_t>, std::size_t);

void check(Decoder decoder, std::span<const Case> cases, std::span<const ErrorCase> errors) {
    for (const auto& c : cases) {
        auto out = decoder(test::bytes(c.input), kNoLimit);
        ASSERT_TRUE(out) << c.input << ": " << out.error().message;
        EXPECT_EQ(test::text(*out), c.expected) << c.input;
    }
    for (const auto& c : errors) {
        auto out = decoder(test::bytes(c.input), kNoLimit);
        ASSERT_FALSE(out) << c.input;
        EXPECT_EQ(out.error().kind, StepFailure::Kind::Corrupt);
        EXPECT_EQ(out.error().message, c.message) << c.input;
        EXPECT_EQ(test::text(out.error().partial), c.partial) << c.input;
    }
}

// Output of exactly `size` bytes fits a limit of `size` but not one less.
void check_limit(Decoder decoder, std::string_view input, std::size_t size) {
    EXPECT_EQ(decoder(test::bytes(input), size).value().size(), size) << input;
    auto over = decoder(test::bytes(input), size - 1);
    ASSERT_FALSE(over) << input;
    EXPECT_EQ(over.error().kind, StepFailure::Kind::LimitExceeded);
    EXPECT_TRUE(over.error().partial.empty());
}

TEST(AsciiHex, Decodes) {
    const Case kCases[] = {
        {"4a 4B>", "JK"},
        {"4>", "\x40"},
        {"4", "\x40"},
        {"4\n1\t4 2\r\f", "AB"},
        {"41\0"
         "42"sv,
         "AB"},
        {"41>zz not looked at", "A"},
        {">", ""},
        {"", ""},
    };
    const ErrorCase kErrors[] = {
        {"4g", "invalid character 0x67 at offset 1", ""},
        {"41 4\x80", "invalid character 0x80 at offset 4", "A"},
        {"41~", "invalid character 0x7e at offset 2", "A"},
    };
    check(decode_ascii_hex, kCases, kErrors);
    check_limit(decode_ascii_hex, "414243", 3);
    check_limit(decode_ascii_hex, "41424", 3);
}

TEST(Ascii85, Decodes) {
    const Case kCases[] = {
        {"87cURD]i,\"Ebo80~>", "Hello World!"},
        {"<~87cURDZ~>", "Hello"},
        {"87cURDZ", "Hello"},
        {" \n<~87cURDZ~", "Hello"},
        {"FC fN\n8", "test"},
        {"z@:E^~>", "\0\0\0\0abc"sv},
        {"s8W-!", "\xff\xff\xff\xff"},
        {"~>garbage", ""},
        {"", ""},
    };
    const ErrorCase kErrors[] = {
        {"s8W-#", "group ending at 4 exceeds 2^32", ""},
        {"<~FCfN8s8W-#", "group ending at 9 exceeds 2^32", "test"},
        {"FCfN8!~>", "final group has a single character", "test"},
        {"FCfN8s9", "final group exceeds 2^32", "test"},
        {"FCfN8!!z", "'z' inside a group at 7", "test"},
        {"<~FCfN8v", "invalid character 0x76 at 5", "test"},
        {"FC{", "invalid character 0x7b at 2", ""},
    };
    check(decode_ascii85, kCases, kErrors);
    check_limit(decode_ascii85, "FCfN8", 4);
    check_limit(decode_ascii85, "zz", 8);
    check_limit(decode_ascii85, "FCfN8@:E^", 7);
}

TEST(RunLength, Decodes) {
    const std::string literal_then_repeat = "A" + std::string(128, 'B');
    const Case kCases[] = {
        {"\xff\x07", "\x07\x07"},
        {"\x02\x01\x02\x03", "\x01\x02\x03"},
        {"\x80\x09", ""},
        {"\x00"
         "A\x81"
         "B\x80"
         "CDE"sv,
         literal_then_repeat},
        {"", ""},
    };
    const ErrorCase kErrors[] = {
        {"\x05\x01\x02", "truncated literal run", "\x01\x02"},
        {"\xc8", "truncated repeat run", ""},
        {"\x00"
         "A\xfe"sv,
         "truncated repeat run", "A"},
    };
    check(decode_run_length, kCases, kErrors);
    check_limit(decode_run_length,
                "\x02"
                "abc",
                3);
    check_limit(decode_run_length,
                "\x81"
                "x",
                128);
}

}  // namespace
}  // namespace kv::filters
