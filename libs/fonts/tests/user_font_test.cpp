#include "fonts/user_font.h"

#include <gtest/gtest.h>

#include "font_fixtures.h"

namespace fonts {
namespace {

TEST(UserFont, ReadsNamesAndAppliesThePolicy) {
    const auto sans = testing::read_font("LiberationSans-Regular.ttf");
    auto names = font_family_name(sans);
    ASSERT_TRUE(names);
    EXPECT_EQ(names->family, "Liberation Sans");
    EXPECT_EQ(names->postscript, "LiberationSans");
    EXPECT_TRUE(check_font_file(sans));
    EXPECT_TRUE(check_font_file(testing::read_font("NotoSans-Regular.ttf")));

    auto variable = sans;
    testing::rename_table(variable, "post", "fvar");
    EXPECT_EQ(check_font_file(variable).error(),
              "select a static instance of this variable font before embedding");

    // Without a licence description (name ID 13 renamed away) the file is refused.
    auto unlicensed = sans;
    const std::size_t name = testing::table_offset(unlicensed, "name");
    const std::size_t count = (unlicensed[name + 2] << 8) | unlicensed[name + 3];
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t id_at = name + 6 + i * 12 + 6;
        if (((unlicensed[id_at] << 8) | unlicensed[id_at + 1]) == 13)
            testing::set_u16(unlicensed, id_at, 300);
    }
    EXPECT_EQ(check_font_file(unlicensed).error(),
              "select an openly licensed font whose name table declares its licence (OFL, Apache, "
              "Ubuntu, Bitstream Vera or MIT)");
}

TEST(UserFont, CoversTextAndHashes) {
    const auto sans = testing::read_font("LiberationSans-Regular.ttf");
    EXPECT_TRUE(font_covers_text(sans, "Hello\r\n"));
    EXPECT_TRUE(font_covers_text(sans, ""));
    EXPECT_FALSE(font_covers_text(sans, "\xE3\x81\x82"));  // U+3042
    std::vector<std::uint8_t> collection = {'t', 't', 'c', 'f', 0, 1, 0, 0, 0, 0, 0, 0};
    EXPECT_FALSE(font_covers_text(collection, "\n"));
    EXPECT_EQ(sha256_hex({}), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    const std::uint8_t abc[] = {'a', 'b', 'c'};
    EXPECT_EQ(sha256_hex(abc), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(UserFont, EmbedsEveryCharacterInCodePointOrder) {
    const auto sans = testing::read_font("LiberationSans-Regular.ttf");
    cos::Document doc;
    cos::Dictionary resources;
    auto name = embed_font_file(doc, resources, sans, "Liberation Sans");
    ASSERT_TRUE(name) << name.error();
    const auto type0 = doc.get_object(resources.get(*name)->as_reference()->number);
    const auto tu =
        doc.get_object(type0->as_dictionary()->get("ToUnicode")->as_reference()->number);
    const auto data = tu->as_stream()->bytes.data();
    const std::string text(data.begin(), data.end());
    // The first code is the lowest mapped character, the space.
    EXPECT_NE(text.find("100 beginbfchar\n<0001> <0020>\n<0002> <0021>\n"), std::string::npos);
}

}  // namespace
}  // namespace fonts
