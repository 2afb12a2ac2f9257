#include <gtest/gtest.h>

#include "cos/object.h"

namespace kv::cos {
namespace {

TEST(TextString, Encode) {
    struct Case {
        std::string text;
        Bytes bytes;
    } cases[] = {
        {"Hello", {'H', 'e', 'l', 'l', 'o'}},
        {"a\tb", {'a', '\t', 'b'}},
        {"", {}},
        {"caf\xC3\xA9", {0xFE, 0xFF, 0x00, 'c', 0x00, 'a', 0x00, 'f', 0x00, 0xE9}},
        {"\xF0\x9F\x98\x80", {0xFE, 0xFF, 0xD8, 0x3D, 0xDE, 0x00}},
        {"\x7F", {0xFE, 0xFF, 0x00, 0x7F}},
    };
    for (const auto& c : cases) {
        PdfString s = encode_text_string(c.text);
        EXPECT_EQ(s.bytes, c.bytes) << c.text;
        EXPECT_FALSE(s.hex);
    }
}

TEST(TextString, Decode) {
    struct Case {
        Bytes bytes;
        std::string text;
    } cases[] = {
        {{0xFE, 0xFF}, ""},
        {{0xFE, 0xFF, 0x00, 0x41, 0x00}, "A"},
        {{0xFE, 0xFF, 0xD8, 0x00, 0x00, 0x41},
         "\xEF\xBF\xBD"
         "A"},
        {{0xFE, 0xFF, 0xDC, 0x00}, "\xEF\xBF\xBD"},
        {{0xFE, 0xFF, 0xD8, 0x3D, 0xDE, 0x00}, "\xF0\x9F\x98\x80"},
        {{0xEF, 0xBB, 0xBF, 0x41}, "A"},
        {{0xEF, 0xBB, 0xBF, 0xFF}, "\xEF\xBF\xBD"},
        {{0xC3, 0xA9}, "\xC3\xA9"},
        {{0xE9}, "\xC3\xA9"},
        {{0x80}, "\xE2\x80\xA2"},
        {{0x9F}, "\xEF\xBF\xBD"},
        {{0xA0}, "\xE2\x82\xAC"},
        {{0x18}, "\xCB\x98"},
        {{0x41, 0x00, 0x7F}, std::string("A\0\x7F", 3)},
        {{0xFE, 0xFF, 0xFE, 0xFF, 0x00, 0x41}, "A"},
        {{0xEF, 0xBB, 0xBF, 0xEF, 0xBB, 0xBF, 0x42}, "B"},
    };
    for (const auto& c : cases) EXPECT_EQ(decode_text_string(c.bytes), c.text);
}

TEST(TextString, RoundTripsNonAscii) {
    const std::string text = "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xF0\x9F\x98\x80 \xC3\xA9";
    EXPECT_EQ(decode_text_string(encode_text_string(text)), text);
}

}  // namespace
}  // namespace kv::cos
