// Free-text and stamp comments as other readers see them: the saved file passes qpdf's
// check, mutool draws it without complaint and only inside the comment's rectangle, and
// pdftotext reads the comment's text back.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "annot/appearance/fallback_fonts.h"
#include "annot/appearance/generator.h"
#include "peer_page.h"
#include "text_fixtures.h"

namespace kv::annot {
namespace {

using testing::dict;
using testing::name;
using testing::numbers;
using testing::text;

struct PeerCase {
    std::string what;
    cos::Dictionary annotation;
    std::vector<std::string> words;  // what pdftotext reads, in order
};

class TextKindsPeerTest : public testing::FallbackFacesTest {
  protected:
    void SetUp() override {
        testing::FallbackFacesTest::SetUp();
        if (IsSkipped()) return;
        if (!testing::peer_tools_available()) GTEST_SKIP() << "qpdf, mutool or pdftotext missing";
    }

    // Generates the comment's appearance the way the comment operations do (a font document
    // only for free text that needs it), stores it on a page and checks the file with the peers.
    void check(const PeerCase& c) {
        SCOPED_TRACE(c.what);
        testing::ScratchDir dir("annot-text-peer");
        testing::PeerPage page;
        const auto before = page.save();
        cos::Document* fonts = free_text_needs_fallback(c.annotation) ? &page.document() : nullptr;
        auto form = generate_appearance(c.annotation, fonts);
        ASSERT_TRUE(form) << "no appearance";
        page.add_comment(c.annotation, std::move(*form));
        const std::string before_pdf = dir.file("before.pdf");
        const std::string after_pdf = dir.file("after.pdf");
        testing::write_bytes(before_pdf, before);
        testing::write_bytes(after_pdf, page.save());

        const auto checked = testing::qpdf_check(after_pdf);
        EXPECT_EQ(checked.exit_status, 0) << checked.output;

        EXPECT_EQ(testing::stderr_of(
                      "mutool trace " + testsupport::shell_quote(after_pdf) + " 1 >/dev/null",
                      dir.file("trace.err")),
                  "");

        const auto plain = testing::mutool_draw(before_pdf, dir.file("before.ppm"));
        const auto drawn = testing::mutool_draw(after_pdf, dir.file("after.ppm"));
        ASSERT_TRUE(plain && drawn);
        const auto rect = *c.annotation.get("Rect")->as_array();
        const auto diff =
            testing::compare_in_rect(*plain, *drawn, *rect[0].as_number(), *rect[1].as_number(),
                                     *rect[2].as_number(), *rect[3].as_number());
        EXPECT_GT(diff.inside, 0u);
        EXPECT_EQ(diff.outside, 0u);

        EXPECT_EQ(testing::pdftotext_words(after_pdf), c.words);
    }
};

cos::Dictionary annotation(std::string_view subtype, std::initializer_list<double> rect,
                           std::initializer_list<std::pair<std::string_view, cos::Object>> extra) {
    cos::Dictionary d =
        dict({{"Type", name("Annot")}, {"Subtype", name(subtype)}, {"Rect", numbers(rect)}});
    for (const auto& [k, v] : extra) d.set(k, v);
    return d;
}

cos::Object da(std::string_view text) {
    return cos::Object::string(cos::PdfString::literal(text));
}

TEST_F(TextKindsPeerTest, FreeText) {
    const PeerCase cases[] = {
        {"typewriter",
         annotation("FreeText", {40, 220, 240, 250},
                    {{"IT", name("FreeTextTypeWriter")}, {"Contents", text("Typed on the page")}}),
         {"Typed", "on", "the", "page"}},
        {"text box",
         annotation("FreeText", {40, 100, 240, 170},
                    {{"Contents", text("Boxed comment (with \u00E9t\u00E9)")},
                     {"DA", da("0 0 1 rg /Helv 14 Tf")},
                     {"C", numbers({1, 1, 0.8})},
                     {"BS", cos::Object::dictionary(dict({{"W", testing::num(1)}}))}}),
         {"Boxed", "comment", "(with", "\u00E9t\u00E9)"}},
        {"callout",
         annotation("FreeText", {200, 20, 380, 90},
                    {{"Contents", text("Callout note")},
                     {"CL", numbers({210, 30, 250, 60, 280, 60})},
                     {"RD", numbers({80, 0, 0, 0})},
                     {"LE", name("OpenArrow")},
                     {"Q", cos::Object::integer(1)},
                     {"BS", cos::Object::dictionary(dict({{"W", testing::num(1)}}))}}),
         {"Callout", "note"}},
        {"Arabic in a fallback face",
         annotation(
             "FreeText", {40, 180, 300, 215},
             {{"Contents",
               text("\u0645\u0631\u062D\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645")},
              {"DA", da("0 0 0 rg /Helv 16 Tf")}}),
         {"\u0645\u0631\u062D\u0628\u0627", "\u0628\u0627\u0644\u0639\u0627\u0644\u0645"}},
        {"Japanese in a fallback face",
         annotation("FreeText", {40, 40, 300, 80},
                    {{"Contents", text("\u65E5\u672C\u8A9E\u306E\u30C6\u30AD\u30B9\u30C8")},
                     {"BS", cos::Object::dictionary(dict({{"W", testing::num(2)}}))},
                     {"DA", da("0.6 0 0 rg /Helv 18 Tf")}}),
         {"\u65E5\u672C\u8A9E\u306E\u30C6\u30AD\u30B9\u30C8"}},
    };
    for (const PeerCase& c : cases) check(c);
}

TEST_F(TextKindsPeerTest, Stamps) {
    const cos::Object yes = cos::Object::boolean(true);
    cos::Array outline;
    outline.push_back(numbers({0, 0, 1, 0, 0.5, 1}));
    outline.push_back(numbers({0.4, 0.2, 0.6, 0.2, 0.5, 0.6}));
    const PeerCase cases[] = {
        {"standard stamp with a by-line",
         annotation(
             "Stamp", {40, 200, 240, 250},
             {{"Name", name("Approved")}, {"OVStamp", yes}, {"OVByLine", text("By Anna, 18 Dec")}}),
         {"APPROVED", "By", "Anna,", "18", "Dec"}},
        {"sign-here tag, translucent",
         annotation("Stamp", {40, 120, 200, 150},
                    {{"Name", name("OVSignHere")}, {"OVStamp", yes}, {"CA", testing::num(0.6)}}),
         {"SIGN", "HERE"}},
        {"turned standard stamp",
         annotation("Stamp", {300, 40, 340, 240},
                    {{"Name", name("Confidential")},
                     {"OVStamp", yes},
                     {"OVStampRotate", cos::Object::integer(90)}}),
         {"CONFIDENTIAL"}},
        {"outline",
         annotation("Stamp", {40, 20, 140, 80}, {{"OVOutline", cos::Object::array(outline)}}),
         {}},
        {"check mark", annotation("Stamp", {160, 20, 190, 50}, {{"Name", name("OVCheck")}}), {}},
        {"cross",
         annotation("Stamp", {200, 20, 230, 50},
                    {{"Name", name("OVCross")}, {"C", numbers({1, 0, 0})}}),
         {}},
        {"dot", annotation("Stamp", {240, 20, 270, 50}, {{"Name", name("OVDot")}}), {}},
        {"line", annotation("Stamp", {160, 60, 270, 70}, {{"Name", name("OVLine")}}), {}},
    };
    for (const PeerCase& c : cases) check(c);
}

TEST_F(TextKindsPeerTest, PictureStamp) {
    testing::ScratchDir dir("annot-picture-peer");
    testing::PeerPage page;
    const auto before = page.save();
    // A 2 x 1 image: red, then blue.
    cos::Dictionary image;
    image.set("Type", name("XObject"));
    image.set("Subtype", name("Image"));
    image.set("Width", cos::Object::integer(2));
    image.set("Height", cos::Object::integer(1));
    image.set("ColorSpace", name("DeviceRGB"));
    image.set("BitsPerComponent", cos::Object::integer(8));
    const auto image_id = page.document().add_object(
        cos::Object::stream(cos::Stream::make(image, {255, 0, 0, 0, 0, 255})));
    const cos::Dictionary stamp = annotation("Stamp", {100, 180, 200, 230},
                                             {{"OVPicture", cos::Object::reference(image_id)},
                                              {"OVPictureImage", cos::Object::boolean(true)}});
    auto form = generate_appearance(stamp);
    ASSERT_TRUE(form);
    page.add_comment(stamp, std::move(*form));
    testing::write_bytes(dir.file("before.pdf"), before);
    testing::write_bytes(dir.file("after.pdf"), page.save());
    EXPECT_EQ(testing::qpdf_check(dir.file("after.pdf")).exit_status, 0);
    const auto plain = testing::mutool_draw(dir.file("before.pdf"), dir.file("before.ppm"));
    const auto drawn = testing::mutool_draw(dir.file("after.pdf"), dir.file("after.ppm"));
    ASSERT_TRUE(plain && drawn);
    const auto diff = testing::compare_in_rect(*plain, *drawn, 100, 180, 200, 230);
    EXPECT_EQ(diff.outside, 0u);
    // Left half red, right half blue (probes away from the middle and the edges).
    const auto pixel = [&](int x, int y) {
        const std::size_t at =
            (static_cast<std::size_t>(drawn->height - 1 - y) * drawn->width + x) * 3;
        return std::vector<int>{drawn->rgb[at], drawn->rgb[at + 1], drawn->rgb[at + 2]};
    };
    EXPECT_EQ(pixel(120, 205), (std::vector<int>{255, 0, 0}));
    EXPECT_EQ(pixel(180, 205), (std::vector<int>{0, 0, 255}));
}

}  // namespace
}  // namespace kv::annot
