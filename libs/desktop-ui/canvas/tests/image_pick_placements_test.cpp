#include "desktop-ui/canvas/image_pick_placements.h"

#include <gtest/gtest.h>

#include "desktop-ui/canvas/tests/page_text_fixture.h"
#include "engine/session.h"
#include "testsupport/pdf_builder.h"

namespace desktop_ui::page_tools {
namespace {

kv::cos::Document load(kv::engine::SharedBytes bytes) {
    auto doc = kv::engine::load_document_from_bytes("t.pdf", std::move(bytes), std::nullopt);
    EXPECT_TRUE(doc);
    return doc ? std::move(*doc) : kv::cos::Document();
}

kv::engine::SharedBytes bytes_of(const std::string& s) {
    return std::make_shared<const std::vector<std::uint8_t>>(s.begin(), s.end());
}

void expect_box(const std::array<double, 4>& got, std::array<double, 4> want) {
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], 1e-6) << i;
}

TEST(PagePlacements, RealPageImagesCopyAsStoredJpeg) {
    const auto path = testing::testdata("pdf20examples/PDF 2.0 image with BPC.pdf");
    if (!std::filesystem::exists(path)) GTEST_SKIP() << "public test files are not present";
    const auto bytes = kv::testsupport::read_file_bytes(path);
    const auto doc = load(bytes);
    const auto placements = page_placements(doc, 0);
    ASSERT_EQ(placements.size(), 2u);
    expect_box(placements[0].box, {72, 172, 172, 272});
    expect_box(placements[1].box, {360, 116, 460, 216});
    EXPECT_TRUE(placements[0].is_image && placements[1].is_image);
    const auto file = image_file_bytes(doc, 0, 1);
    ASSERT_TRUE(file) << file.error();
    EXPECT_EQ(file->extension, "jpg");
    ASSERT_GT(file->bytes.size(), 4u);
    EXPECT_EQ(file->bytes[0], 0xFF);
    EXPECT_EQ(file->bytes[1], 0xD8);
    EXPECT_EQ(image_file_bytes(doc, 0, 2).error(), "page 1 has no image 3");
    EXPECT_TRUE(page_placements(doc, 5).empty());

    // A click on the image of the real page picks it, with the page's text cached.
    const auto text = kv::testsupport::extract_page_text(bytes);
    ASSERT_TRUE(text);
    PickPage page;
    page.page_count = 1;
    page.geometry.page_box = {0, 0, 612, 396};
    page.geometry.width = 612;
    page.geometry.height = 396;
    page.map = {{0, 0, 612, 396}, 612, 396, 0};
    page.placements = &placements;
    page.text = text.get();
    PagePointer click;
    click.pointer = Point{400, 396 - 150};
    click.clicked = true;
    ImagePick pick;
    image_pick_step(pick, page, click, true, false, false);
    EXPECT_EQ(pick.state, 1u);
    EXPECT_EQ(pick.placement, 1u);
    EXPECT_EQ(pick_copy_decision(pick, page_placements(doc, 0)), PickCopy::Copy);
}

TEST(PagePlacements, FormsInlineImagesAndConvertedPictures) {
    // (No NUL bytes in the fixture: it passes through a C string.)
    const std::string pdf = kv::testsupport::build_pdf(R"(%PDF-1.7
1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj
2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj
3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 400 400]
  /Resources << /XObject << /Im 5 0 R /Fm 6 0 R /Gr 7 0 R /Ix 8 0 R >> >> /Contents 4 0 R >> endobj
4 0 obj << /Length {{length}} >> stream
q 20 0 0 10 100 200 cm /Im Do Q
q 2 0 0 2 10 10 cm /Fm Do Q
BI /W 1 /H 1 /BPC 8 /CS /G ID x EI
q 0 30 -30 0 300 300 cm /Gr Do Q
q 4 0 0 4 0 0 cm /Ix Do Q
endstream
endobj
5 0 obj << /Type /XObject /Subtype /Image /Width 2 /Height 1 /ColorSpace /DeviceRGB /BitsPerComponent 8 /Length 6 >> stream
)"
                                                       "\xFF\x01\x01\x01\x01\xFF"
                                                       R"(
endstream
endobj
6 0 obj << /Type /XObject /Subtype /Form /BBox [0 0 50 40] /Matrix [1 0 0 1 5 5] /Length 0 >> stream

endstream
endobj
7 0 obj << /Type /XObject /Subtype /Image /Width 8 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 1 /Length 1 >> stream
)"
                                                       "\xA5"
                                                       R"(
endstream
endobj
8 0 obj << /Type /XObject /Subtype /Image /Width 2 /Height 1 /ColorSpace [/Indexed /DeviceRGB 1 <00FF00 0000FF>] /BitsPerComponent 8 /Length 2 >> stream
)"
                                                       "\x01\x01"
                                                       R"(
endstream
endobj
{{xref}}
trailer << /Size {{size}} /Root 1 0 R >>
{{startxref}})")
                                .text;
    const auto doc = load(bytes_of(pdf));
    const auto placements = page_placements(doc, 0);
    ASSERT_EQ(placements.size(), 5u);
    expect_box(placements[0].box, {100, 200, 120, 210});
    EXPECT_TRUE(placements[0].is_image);
    expect_box(placements[1].box, {20, 20, 120, 100});  // BBox through Matrix, then the CTM
    EXPECT_FALSE(placements[1].is_image);
    expect_box(placements[2].box, {0, 0, 1, 1});  // the inline image under the identity
    EXPECT_TRUE(placements[2].is_image);
    expect_box(placements[3].box, {270, 300, 300, 330});  // turned a quarter
    EXPECT_EQ(image_placement_at(placements, 110, 205), 0u);
    EXPECT_EQ(image_placement_at(placements, 30, 30), std::nullopt) << "a form holds no picture";
    EXPECT_EQ(image_placement_at(placements, 0.5, 0.5), 4u) << "the last painted image wins";

    for (std::uint64_t i : {0u, 3u, 4u}) {
        const auto png = image_file_bytes(doc, 0, i);
        ASSERT_TRUE(png) << i << " " << png.error();
        EXPECT_EQ(png->extension, "png");
        ASSERT_GT(png->bytes.size(), 8u);
        EXPECT_EQ(std::string(png->bytes.begin() + 1, png->bytes.begin() + 4), "PNG");
    }
    EXPECT_EQ(image_file_bytes(doc, 0, 1).error(), "this artwork holds no picture");
    EXPECT_EQ(image_file_bytes(doc, 0, 2).error(), "the image has no object");
}

}  // namespace
}  // namespace desktop_ui::page_tools
