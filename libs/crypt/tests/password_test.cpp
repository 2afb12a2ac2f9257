#include "crypt/password.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace kv;

using crypt::Bytes;

std::string text(const Bytes& b) {
    return std::string(b.begin(), b.end());
}

TEST(PdfDocByte, FollowsPdfDocEncoding) {
    struct Case {
        char32_t c;
        std::optional<std::uint8_t> byte;
    };
    const Case kCases[] = {
        {U'A', 0x41},   {0x7F, 0x7F},   {0xAD, 0xAD},   {0xA1, 0xA1},   {0xFF, 0xFF},
        {0x18, {}},     {0x1F, {}},     {0x80, {}},     {0x9F, {}},     {0xA0, {}},
        {0x02D8, 0x18}, {0x02DC, 0x1F}, {0x2022, 0x80}, {0x017E, 0x9E}, {0x20AC, 0xA0},
        {0x0178, 0x98}, {0xFB02, 0x94}, {0x4E00, {}},   {0x1F600, {}},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(crypt::pdfdoc_byte(c.c), c.byte)
            << "U+" << std::hex << static_cast<unsigned>(c.c);
    }
}

TEST(PdfDocPassword, DropsUnmappableCharactersAndKeeps32Bytes) {
    EXPECT_EQ(text(crypt::to_pdfdoc_password("a\u65E5b")), "ab");
    EXPECT_EQ(crypt::to_pdfdoc_password("\u20AC\u2122"), (Bytes{0xA0, 0x92}));
    EXPECT_EQ(text(crypt::to_pdfdoc_password("a\xFF"
                                             "b")),
              "ab");  // invalid UTF-8
    EXPECT_EQ(crypt::to_pdfdoc_password(std::string(40, 'x')).size(), 32u);
    EXPECT_TRUE(crypt::fits_pdfdoc("caf\u00E9 \u20AC"));
    EXPECT_FALSE(crypt::fits_pdfdoc("a\u65E5"));
}

TEST(SaslPrep, PreparesOrFallsBackToRawBytes) {
    struct Case {
        std::string in;
        std::string out;
    };
    const Case kCases[] = {
        {"user", "user"},
        {"I\u00ADX", "IX"},        // mapped to nothing
        {"\u2168", "IX"},          // NFKC
        {"a\u00A0b", "a b"},       // non-ASCII space becomes a space
        {"a\u0007b", "a\u0007b"},  // prohibited: raw bytes
        {"a\xFF", "a\xFF"},        // not UTF-8: raw bytes
        {std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const Case& c : kCases) EXPECT_EQ(text(crypt::saslprep_password(c.in)), c.out) << c.in;
}

TEST(SaslPrep, CutsTo127BytesEvenInsideACharacter) {
    EXPECT_EQ(crypt::saslprep_password(std::string(200, 'k')).size(), 127u);
    const Bytes cut = crypt::saslprep_password(std::string(126, 'a') + "\u00E9");
    ASSERT_EQ(cut.size(), 127u);
    EXPECT_EQ(cut.back(), 0xC3);
}

TEST(PadPassword, FillsWithThePadding) {
    const auto empty = crypt::pad_password({});
    EXPECT_TRUE(std::equal(empty.begin(), empty.end(), crypt::kPasswordPadding.begin()));
    const auto ab = crypt::pad_password(crypt::as_bytes("ab"));
    EXPECT_EQ(ab[0], 'a');
    EXPECT_EQ(ab[1], 'b');
    EXPECT_TRUE(std::equal(ab.begin() + 2, ab.end(), crypt::kPasswordPadding.begin()));
}

TEST(PreparePassword, MatchesWhatTheKeyComputationSees) {
    EXPECT_EQ(text(crypt::prepare_password(crypt::EncryptionMethod::Aes256, "I\u00ADX")), "IX");
    const Bytes rc4 = crypt::prepare_password(crypt::EncryptionMethod::Rc4_128, "a\u65E5");
    const auto expected = crypt::pad_password(crypt::as_bytes("a"));
    EXPECT_EQ(rc4, Bytes(expected.begin(), expected.end()));
    // An empty password and one that only has unmappable characters look alike.
    EXPECT_EQ(crypt::prepare_password(crypt::EncryptionMethod::Aes128, ""),
              crypt::prepare_password(crypt::EncryptionMethod::Aes128, "\u65E5"));
}

}  // namespace
