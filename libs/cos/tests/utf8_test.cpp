#include "cos/utf8.h"

#include <gtest/gtest.h>

namespace {

using kv::cos::utf8::Resync;

struct NextCase {
    std::string_view bytes;
    bool valid;
    std::size_t one_byte_end;  // where `i` lands with Resync::OneByte
    std::size_t prefix_end;    // and with Resync::InvalidPrefix
};

TEST(Utf8Test, NextMovesPastInvalidSequencesAsAsked) {
    const NextCase cases[] = {
        {"A", true, 1, 1},
        {"\xC3\xA9", true, 2, 2},
        {"\xF0\x9F\x98\x80", true, 4, 4},
        {"\xC0\xAF", false, 1, 1},  // overlong lead byte
        {"\xE2\x82", false, 1, 2},  // truncated
        {"\xE2\x82"
         "A",
         false, 1, 2},                      // cut short by a plain byte
        {"\xED\xA0\x80", false, 1, 3},      // surrogate
        {"\xF4\x90\x80\x80", false, 1, 4},  // beyond U+10FFFF
        {"\x80", false, 1, 1},              // stray continuation byte
    };
    for (const auto& c : cases) {
        std::size_t i = 0;
        EXPECT_EQ(kv::cos::utf8::next(c.bytes, i, Resync::OneByte).has_value(), c.valid) << c.bytes;
        EXPECT_EQ(i, c.one_byte_end) << c.bytes;
        i = 0;
        EXPECT_EQ(kv::cos::utf8::next(c.bytes, i, Resync::InvalidPrefix).has_value(), c.valid)
            << c.bytes;
        EXPECT_EQ(i, c.prefix_end) << c.bytes;
    }
}

TEST(Utf8Test, AppendWritesNonScalarValuesAsReplacement) {
    std::string out;
    kv::cos::utf8::append(out, U'é');
    kv::cos::utf8::append(out, 0x1F600);
    kv::cos::utf8::append(out, 0xD800);
    kv::cos::utf8::append(out, 0x110000);
    EXPECT_EQ(out, "\xC3\xA9\xF0\x9F\x98\x80\xEF\xBF\xBD\xEF\xBF\xBD");
}

}  // namespace
