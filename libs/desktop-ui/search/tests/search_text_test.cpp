#include "desktop-ui/search/search_text.h"

#include <gtest/gtest.h>

#include "desktop-ui/search/alias_vocabulary.h"

namespace desktop_ui::search {
namespace {

TEST(SearchText, NormalFormOfTypedTexts) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case kCases[] = {
        {"Black & White", "black white"},
        {"Brightness/Contrast", "brightness contrast"},
        {"180°", "180"},
        {"", ""},
        {"  ,;  ", ""},
        {"\u064B\u0640\u200C", ""},
        {" save", "save"},
        {"a  --  b", "a b"},
        {"Straße", "strasse"},
        {"\u1E9E", "ss"},
        {"SAVE", "save"},
        {"\u0130", "i\u0307"},
        {"\u03A3", "\u03C3"},
        {"full.stop-hyphen", "full stop hyphen"},
        // Arabic: digits, alef forms, teh marbuta, alef maksura, marks inside words.
        {"تدوير ١٨٠", "تدوير 180"},
        {"تدوير ۱۸۰", "تدوير 180"},
        {"أداة الفرشاة", "اداه الفرشاه"},
        {"علي", "علي"},
        {"على", "علي"},
        {"كـتـاب", "كتاب"},
        {"كَتب", "كتب"},
        {"كت\u200Cب", "كتب"},
    };
    for (const auto& c : kCases) EXPECT_EQ(normalize_query(c.in), c.out) << c.in;
}

TEST(SearchText, KeyboardLayoutReadings) {
    EXPECT_EQ(latin_keys_to_arabic("hgkw"), "\u0627\u0644\u0646\u0635");
    EXPECT_EQ(latin_keys_to_arabic("B"), "\u0644\u0627");
    EXPECT_EQ(latin_keys_to_arabic("a 1"), "\u0634 1");
    EXPECT_EQ(arabic_keys_to_latin("\u0644\u0623"), "b");
    EXPECT_EQ(arabic_keys_to_latin("\u0644\u064E\u0627"), "b");  // fatha skipped
    EXPECT_EQ(arabic_keys_to_latin("\u0644\u0645"), "gl");
    EXPECT_EQ(arabic_keys_to_latin("Save 12"), "Save 12");
    // Round trip of the keys of "save".
    EXPECT_EQ(arabic_keys_to_latin(latin_keys_to_arabic("save")), "save");
}

TEST(AliasVocabulary, BuiltInEntriesAndLineRules) {
    const auto& entries = alias_entries();
    ASSERT_EQ(entries.size(), 83U);
    EXPECT_EQ(entries[0].labels, std::vector<std::string>{"brush tool"});
    EXPECT_EQ(entries[0].terms.size(), 8U);
    const auto& rotate = entries[13];
    EXPECT_EQ(rotate.labels, (std::vector<std::string>{"rotate 180", "180"}));
    const auto arabic_first = normalize_query("تدوير ١٨٠");
    EXPECT_EQ(std::count(rotate.terms.begin(), rotate.terms.end(), arabic_first), 2);
    const auto save = std::find_if(entries.begin(), entries.end(),
                                   [](auto& e) { return e.labels.front() == "save"; });
    ASSERT_NE(save, entries.end());
    EXPECT_EQ(std::count(save->terms.begin(), save->terms.end(), "save"), 2);

    EXPECT_FALSE(parse_alias_line("a\tb\tc\t"));
    EXPECT_FALSE(parse_alias_line("a\tb"));
    EXPECT_FALSE(parse_alias_line("a\tb\tc\td"));
    EXPECT_FALSE(parse_alias_line("   "));
    EXPECT_FALSE(parse_alias_line("#x\ty\tz"));
    EXPECT_TRUE(parse_alias_line("  #x\ty\tz"));
    EXPECT_EQ(parse_alias_text("a\tb\tc\r\n\n  \nd\te\tf\n").size(),
              parse_alias_text("a\tb\tc\nd\te\tf").size());
}

}  // namespace
}  // namespace desktop_ui::search
