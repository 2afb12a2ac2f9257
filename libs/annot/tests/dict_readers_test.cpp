#include "annot/dict_readers.h"

#include <gtest/gtest.h>

namespace kv::annot {
namespace {

TEST(DictReaders, NumberArraysAreDirectAndAllNumbers) {
    cos::Dictionary d;
    d.set("A", cos::Object::array({cos::Object::integer(1), cos::Object::real(2.5)}));
    d.set("B", cos::Object::array({cos::Object::integer(1), cos::Object::null()}));
    d.set("C", cos::Object::reference(3, 0));
    d.set("D", cos::Object::array({}));
    EXPECT_EQ(read_number_array(d, "A"), (std::vector<double>{1, 2.5}));
    EXPECT_EQ(read_number_array(d, "B"), std::nullopt);
    EXPECT_EQ(read_number_array(d, "C"), std::nullopt);
    EXPECT_EQ(read_number_array(d, "D"), std::vector<double>{});
    EXPECT_EQ(read_number_array(d, "E"), std::nullopt);
}

TEST(DictReaders, EntryTextFollowsReferencesAndTrims) {
    cos::Document document;
    const cos::ObjectId text = document.add_object(cos::Object(cos::PdfString::literal("  hi\t")));
    cos::Dictionary d;
    d.set("Ref", cos::Object::reference(text));
    d.set("Name", cos::Object::name("Square"));
    d.set("Nul", cos::Object(cos::PdfString::literal(std::string("\0 x \0", 5))));
    d.set("Blank", cos::Object(cos::PdfString::literal("   ")));
    d.set("Nuls", cos::Object(cos::PdfString::literal(std::string("\0\0", 2))));
    d.set("NulInside", cos::Object(cos::PdfString::literal(std::string(" \0 ", 3))));
    d.set("Words", cos::Object(cos::PdfString::literal("  two words \n")));
    d.set("Num", cos::Object::integer(3));
    d.set("Utf16", cos::Object(cos::encode_text_string("\xc3\xa9t\xc3\xa9")));
    EXPECT_EQ(entry_text(d, document, "Ref"), "hi");
    EXPECT_EQ(entry_text(d, document, "Name"), "Square");
    EXPECT_EQ(entry_text(d, document, "Nul"), "x");
    EXPECT_EQ(entry_text(d, document, "Blank"), std::nullopt);
    EXPECT_EQ(entry_text(d, document, "Nuls"), std::nullopt);
    EXPECT_EQ(entry_text(d, document, "NulInside"), std::string("\0", 1));
    EXPECT_EQ(entry_text(d, document, "Words"), "two words");
    EXPECT_EQ(entry_text(d, document, "Num"), std::nullopt);
    EXPECT_EQ(entry_text(d, document, "Missing"), std::nullopt);
    EXPECT_EQ(entry_text(d, document, "Utf16"), "\xc3\xa9t\xc3\xa9");
}

TEST(DictReaders, SmallWriters) {
    EXPECT_EQ(curve_operator_text(1, 2, 3.5, 4, 5, 6.25), "1 2 3.5 4 5 6.25 c\n");
    EXPECT_EQ(rich_text_paragraph("a&b<c>\"d\"\r\r"),
              "<p dir=\"ltr\">a&amp;b&lt;c&gt;&quot;d&quot;</p>");
    EXPECT_EQ(points_bounding_box({{{1, 5}, {3, -2}}, {}, {{-4, 0}}}), (Box{-4, -2, 3, 5}));
    EXPECT_EQ(points_bounding_box({{}, {}}), std::nullopt);
    std::vector<std::string> keys;
    for (const auto& [key, value] : standard_font_dictionary("Helvetica")) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"Type", "Subtype", "BaseFont", "Encoding"}));
}

}  // namespace
}  // namespace kv::annot
