#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "annot/appearance/generator.h"
#include "annot/appearance/text_width.h"
#include "annot/number_format.h"
#include "text_fixtures.h"

namespace kv::annot {
namespace {

using testing::dict;
using testing::name;
using testing::numbers;
using testing::text;

class FreeTextTest : public testing::FallbackFacesTest {};

std::string content_of(const cos::Object& form) {
    const auto data = form.as_stream()->decoded_data_default();
    return data ? std::string(data->begin(), data->end()) : "<undecodable>";
}

cos::Dictionary free_text(std::initializer_list<std::pair<std::string_view, cos::Object>> extra) {
    cos::Dictionary d = dict({{"Subtype", name("FreeText")}, {"Rect", numbers({0, 0, 200, 50})}});
    for (const auto& [k, v] : extra) d.set(k, v);
    return d;
}

std::string generated(const cos::Dictionary& d, cos::Document* fonts = nullptr) {
    auto form = generate_appearance(d, fonts);
    return form ? content_of(*form) : "<declined>";
}

const std::string kHiText = "1 0 0 1 2 37.2 Tm (Hi) Tj\n";

TEST_F(FreeTextTest, PlainTextBox) {
    const cos::Dictionary d = free_text({{"Contents", text("Hi")}});
    auto form = generate_appearance(d);
    ASSERT_TRUE(form);
    EXPECT_EQ(content_of(*form),
              "0 0 200 50 re W n\nBT\n/Helv 12 Tf\n0 0 0 rg\n" + kHiText + "ET\n");
    const cos::Dictionary& form_dict = form->as_stream()->dict;
    EXPECT_EQ(*form_dict.get("BBox"), numbers({0, 0, 200, 50}));
    const cos::Dictionary* res = form_dict.get("Resources")->as_dictionary();
    ASSERT_EQ(res->size(), 1u);
    const cos::Dictionary* helv = res->get("Font")->as_dictionary()->get("Helv")->as_dictionary();
    EXPECT_EQ(helv->entries()[0].first, "Type");
    EXPECT_EQ(*helv->get_name("BaseFont"), "Helvetica");
    EXPECT_EQ(*helv->get_name("Encoding"), "WinAnsiEncoding");
}

TEST_F(FreeTextTest, AlignmentBorderBackgroundAndOpacity) {
    const std::string hi_right =
        "1 0 0 1 " + format_number(198 - text_width("Hi", 12)) + " 37.2 Tm (Hi) Tj\n";
    const std::string hi_centre =
        "1 0 0 1 " + format_number(2 + (196 - text_width("Hi", 12)) / 2) + " 37.2 Tm (Hi) Tj\n";
    struct Case {
        const char* what;
        cos::Dictionary annotation;
        std::string content;
    } cases[] = {
        {"right", free_text({{"Contents", text("Hi")}, {"Q", cos::Object::integer(2)}}),
         "0 0 200 50 re W n\nBT\n/Helv 12 Tf\n0 0 0 rg\n" + hi_right + "ET\n"},
        {"centre", free_text({{"Contents", text("Hi")}, {"Q", cos::Object::integer(1)}}),
         "0 0 200 50 re W n\nBT\n/Helv 12 Tf\n0 0 0 rg\n" + hi_centre + "ET\n"},
        {"Q 7 is left", free_text({{"Contents", text("Hi")}, {"Q", cos::Object::integer(7)}}),
         "0 0 200 50 re W n\nBT\n/Helv 12 Tf\n0 0 0 rg\n" + kHiText + "ET\n"},
        {"border",
         free_text({{"Contents", text("Hi")},
                    {"BS", cos::Object::dictionary(dict({{"W", testing::num(1)}}))}}),
         "0 0 0 RG\n1 w\n0.5 0.5 199 49 re S\n[] 0 d\n0 0 200 50 re W n\nBT\n/Helv 12 Tf\n0 0 0 "
         "rg\n"
         "1 0 0 1 3 36.2 Tm (Hi) Tj\nET\n"},
        {"dashed border",
         free_text(
             {{"BS", cos::Object::dictionary(dict({{"W", testing::num(2)}, {"S", name("D")}}))}}),
         "0 0 0 RG\n2 w\n[3] 0 d\n1 1 198 48 re S\n[] 0 d\n0 0 200 50 re W n\nBT\n/Helv 12 Tf\n0 0 "
         "0 rg\nET\n"},
        {"background", free_text({{"Contents", text("Hi")}, {"C", numbers({1, 1, 0.8})}}),
         "1 1 0.8 rg\n0 0 200 50 re f\n0 0 200 50 re W n\nBT\n/Helv 12 Tf\n0 0 0 rg\n" + kHiText +
             "ET\n"},
        {"colour and size from DA",
         free_text({{"Contents", text("Hi")},
                    {"DA", cos::Object::string(cos::PdfString::literal("0 0 1 rg /Helv 10 Tf"))}}),
         "0 0 200 50 re W n\nBT\n/Helv 10 Tf\n0 0 1 rg\n1 0 0 1 2 39 Tm (Hi) Tj\nET\n"},
        {"opacity", free_text({{"Contents", text("Hi")}, {"CA", testing::num(0.5)}}),
         "/GS0 gs\n0 0 200 50 re W n\nBT\n/Helv 12 Tf\n0 0 0 rg\n" + kHiText + "ET\n"},
        {"empty contents", free_text({}), "0 0 200 50 re W n\nBT\n/Helv 12 Tf\n0 0 0 rg\nET\n"},
        {"no face and no font document", free_text({{"Contents", text("a\u03A9(b)")}}),
         "0 0 200 50 re W n\nBT\n/Helv 12 Tf\n0 0 0 rg\n1 0 0 1 2 37.2 Tm (a?\\(b\\)) Tj\nET\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(generated(c.annotation), c.content);
    }
}

TEST_F(FreeTextTest, LinesWrapAndStopBelowTheBox) {
    // Lines at 37.2, 22.8, 8.4 and -6; the next, at -20.4, is below y1 - s = -12.
    const std::string content =
        generated(free_text({{"Contents", text("one\ntwo\n\nfour\nfive\nsix")}}));
    EXPECT_NE(content.find("2 37.2 Tm (one)"), std::string::npos) << content;
    EXPECT_NE(content.find("2 22.8 Tm (two)"), std::string::npos);
    EXPECT_NE(content.find("2 -6 Tm (four)"), std::string::npos);
    EXPECT_EQ(content.find("five"), std::string::npos);
    EXPECT_EQ(content.find("()"), std::string::npos);
}

TEST_F(FreeTextTest, Callouts) {
    auto callout = [](std::initializer_list<std::pair<std::string_view, cos::Object>> extra) {
        cos::Dictionary d =
            free_text({{"Contents", text("Hi")}, {"CL", numbers({10, 5, 40, 25, 50, 25})}});
        for (const auto& [k, v] : extra) d.set(k, v);
        return d;
    };
    EXPECT_EQ(generated(callout({})), "<declined>");
    EXPECT_EQ(generated(callout({{"RD", numbers({100, 0, 100, 0})}})), "<declined>");
    EXPECT_EQ(generated(callout({{"RD", numbers({-1, 0, 0, 0})}})), "<declined>");
    EXPECT_EQ(generated(callout({{"RD", numbers({0, 0, 0})}})), "<declined>");
    // Not finite: the distances would carry a non-number into the content.
    EXPECT_EQ(
        generated(callout({{"RD", numbers({50, 0, std::numeric_limits<double>::infinity(), 0})}})),
        "<declined>");
    EXPECT_EQ(generated(callout({{"RD", numbers({50, 0, std::nan(""), 0})}})), "<declined>");
    EXPECT_EQ(generated(callout({{"RD", numbers({50, 0, 0, 0})}, {"LE", numbers({})}})),
              "<declined>");
    EXPECT_EQ(generated(callout({{"RD", numbers({50, 0, 0, 0})}, {"LE", name("Foo")}})),
              "<declined>");
    cos::Dictionary odd = callout({{"RD", numbers({50, 0, 0, 0})}});
    odd.set("CL", numbers({10, 5, 40}));
    EXPECT_EQ(generated(odd), "<declined>");
    cos::Dictionary endless = callout({{"RD", numbers({50, 0, 0, 0})}});
    endless.set("CL", numbers({10, std::numeric_limits<double>::infinity(), 40, 25}));
    EXPECT_EQ(generated(endless), "<declined>");

    // The leader line, then the text box shrunk by RD: 150 wide, from x = 50.
    const std::string plain = generated(callout({{"RD", numbers({50, 0, 0, 0})}}));
    EXPECT_EQ(plain,
              "0 0 0 RG\n1 1 1 rg\n0.5 w 1 J 1 j\n10 5 m\n40 25 l\n50 25 l\nS\n"
              "50 0 150 50 re W n\nBT\n/Helv 12 Tf\n0 0 0 rg\n1 0 0 1 52 37.2 Tm (Hi) Tj\nET\n");
    // The ending is drawn at the first point after the line.
    const std::string arrow =
        generated(callout({{"RD", numbers({50, 0, 0, 0})}, {"LE", name("OpenArrow")}}));
    const std::string before_text = arrow.substr(0, arrow.find("50 0 150 50 re W n"));
    EXPECT_GT(
        before_text.size(),
        std::string("0 0 0 RG\n1 1 1 rg\n0.5 w 1 J 1 j\n10 5 m\n40 25 l\n50 25 l\nS\n").size());
    EXPECT_EQ(
        before_text.rfind("0 0 0 RG\n1 1 1 rg\n0.5 w 1 J 1 j\n10 5 m\n40 25 l\n50 25 l\nS\n", 0),
        0u);
    EXPECT_NE(before_text.find(" 10 5 l ", 40), std::string::npos) << before_text;
}

TEST_F(FreeTextTest, FallbackFacesOnlyWithAFontDocument) {
    const cos::Dictionary greek = free_text({{"Contents", text("\u03A9\u03BC\u03AD\u03B3\u03B1")}});
    // Without a document to embed into: Helvetica with "?".
    EXPECT_NE(generated(greek).find("(" + std::string(5, '?') + ") Tj"), std::string::npos);

    cos::Document document = cos::Document::create();
    auto form = generate_appearance(greek, &document);
    ASSERT_TRUE(form);
    const std::string content = content_of(*form);
    EXPECT_EQ(content.rfind("0 0 200 50 re W n\n0 0 0 rg\n", 0), 0u) << content;
    EXPECT_NE(content.find("/ActualText <FEFF03A903BC03AD03B303B1>"), std::string::npos) << content;
    const cos::Dictionary* fonts =
        form->as_stream()->dict.get("Resources")->as_dictionary()->get("Font")->as_dictionary();
    ASSERT_EQ(fonts->size(), 1u);
    EXPECT_TRUE(fonts->entries()[0].second.is_reference());
    EXPECT_EQ(fonts->get("Helv"), nullptr);
}

TEST_F(FreeTextTest, RectangleTooLargeToMeasureIsDeclined) {
    cos::Dictionary d = free_text({{"Contents", text("Hi")}});
    d.set("Rect", numbers({-1.7e308, 0, 1.7e308, 50}));
    EXPECT_EQ(generated(d), "<declined>");
}

}  // namespace
}  // namespace kv::annot
