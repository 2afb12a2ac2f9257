#include "edit/placement_edit.h"

#include <gtest/gtest.h>

#include "edit_fixtures.h"

namespace kv::edit {
namespace {

using namespace testing;

const std::string kImageResources = "<< /XObject << /Im0 5 0 R /Fm0 6 0 R >> >>";
std::string image_objects() {
    return black_image(5) + black_form(6);
}

MatrixValues shift(double dx, double dy) {
    return {1, 0, 0, 1, dx, dy};
}

TEST(EditPlacement, MovingAnImageShowsItAtTheNewPlaceOnly) {
    auto doc = load_pdf(one_page("0.5 g 150 150 20 20 re f\nq 50 0 0 50 10 10 cm /Im0 Do Q",
                                 kImageResources, image_objects()));
    const Raster before = draw_page(save_pdf(doc, "move-before.pdf"));
    ASSERT_EQ(before.at(30, 30), 0);
    ASSERT_EQ(before.at(130, 30), 255);

    ASSERT_TRUE(edit_placement(doc, 0, 0, TransformPlacement{shift(100, 0)}).has_value());
    // Only the Do is wrapped, the move given in the image's own unit space.
    EXPECT_NE(page_content_text(doc).find("10 10 cm q\n1 0 0 1 2 0 cm\n/Im0 Do\nQ\n Q"),
              std::string::npos)
        << page_content_text(doc);
    const auto path = save_pdf(doc, "move-after.pdf");
    EXPECT_TRUE(qpdf_clean(path));
    const Raster after = draw_page(path);
    EXPECT_EQ(after.at(30, 30), 255);
    EXPECT_EQ(after.at(130, 30), 0);
    // The grey square elsewhere on the page is untouched.
    EXPECT_EQ(after.at(160, 160), before.at(160, 160));
}

TEST(EditPlacement, AClippedImageMovesWithItsClip) {
    auto doc = load_pdf(one_page("q 0 0 30 60 re W n 50 0 0 50 5 5 cm /Im0 Do Q", kImageResources,
                                 image_objects()));
    ASSERT_TRUE(edit_placement(doc, 0, 0, TransformPlacement{shift(100, 0)}).has_value());
    EXPECT_EQ(page_content_text(doc).rfind("q\n1 0 0 1 100 0 cm\nq\n", 0), 0u)
        << page_content_text(doc);
    const Raster after = draw_page(save_pdf(doc, "clip-after.pdf"));
    EXPECT_EQ(after.at(120, 30), 0);    // inside the moved clip
    EXPECT_EQ(after.at(140, 30), 255);  // image part outside the moved clip
    EXPECT_EQ(after.at(20, 30), 255);
}

TEST(EditPlacement, AClippedBlockThatPaintsIsNotMovedWhole) {
    auto doc = load_pdf(one_page("q 0 0 60 60 re W n 0 0 5 5 re f 50 0 0 50 5 5 cm /Im0 Do Q",
                                 kImageResources, image_objects()));
    ASSERT_TRUE(edit_placement(doc, 0, 0, TransformPlacement{shift(100, 0)}).has_value());
    const std::string text = page_content_text(doc);
    EXPECT_EQ(text.rfind("q 0 0 60 60 re W n", 0), 0u) << text;
    EXPECT_NE(text.find("q\n1 0 0 1 2 0 cm\n/Im0 Do\nQ\n"), std::string::npos) << text;
}

TEST(EditPlacement, ResizeAndTurnKeepTheImageOnItsBox) {
    auto doc =
        load_pdf(one_page("q 50 0 0 50 10 10 cm /Im0 Do Q", kImageResources, image_objects()));
    // Turn a quarter about the centre (35, 35) and double the size about it.
    const MatrixValues turn{0, -2, 2, 0, -35, 105};
    ASSERT_TRUE(edit_placement(doc, 0, 0, TransformPlacement{turn}).has_value());
    auto listed = page_objects(doc, 0);
    ASSERT_TRUE(listed.has_value());
    const RectValues b = listed->front().bounds;
    EXPECT_NEAR(b[0], -15, 1e-9);
    EXPECT_NEAR(b[2], 85, 1e-9);
    const Raster after = draw_page(save_pdf(doc, "turn.pdf"));
    EXPECT_EQ(after.at(80, 80), 0);
    EXPECT_EQ(after.at(90, 90), 255);
}

TEST(EditPlacement, ReplaceAndDelete) {
    // The page inherits its resources from the page tree.
    std::string pdf = one_page(
        "q 50 0 0 50 10 10 cm /Im0 Do Q", "<< >>",
        image_objects() +
            "7 0 obj << /Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray "
            "/BitsPerComponent 8 /Filter /ASCIIHexDecode /Length {{length}} >> stream\n80>\n"
            "endstream endobj\n");
    pdf.replace(pdf.find("/Resources << >>"), 16, "");
    pdf.replace(pdf.find("/Count 1"), 8, "/Count 1 /Resources " + kImageResources);
    auto doc = load_pdf(pdf);
    ASSERT_TRUE(edit_placement(doc, 0, 0, ReplacePlacement{{7, 0}}).has_value());
    const cos::Dictionary page = *doc.get_object(3)->as_dictionary();
    const auto resources = doc.resolve_dict(*page.get("Resources"));
    ASSERT_TRUE(resources.has_value());
    const cos::Dictionary* xobjects = resources->get("XObject")->as_dictionary();
    ASSERT_NE(xobjects, nullptr);
    EXPECT_TRUE(xobjects->contains_key("Im0"));
    EXPECT_EQ(xobjects->get("OVImg7")->as_reference(), (cos::ObjectId{7, 0}));
    const auto path = save_pdf(doc, "replace.pdf");
    EXPECT_TRUE(qpdf_clean(path));
    EXPECT_EQ(draw_page(path).at(30, 30), 128);

    ASSERT_TRUE(edit_placement(doc, 0, 0, DeletePlacement{}).has_value());
    EXPECT_TRUE(page_objects(doc, 0)->empty());
    EXPECT_EQ(draw_page(save_pdf(doc, "delete.pdf")).at(30, 30), 255);
}

TEST(EditPlacement, DeletingOnASharedStreamLeavesTheOtherPage) {
    std::string pdf = one_page("q 50 0 0 50 10 10 cm /Im0 Do Q /Im0 Do", kImageResources,
                               image_objects() +
                                   "8 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] "
                                   "/Contents 4 0 R /Resources " +
                                   kImageResources + " >> endobj\n");
    pdf.replace(pdf.find("/Kids [3 0 R] /Count 1"), 22, "/Kids [3 0 R 8 0 R] /Count 2");
    auto doc = load_pdf(pdf);
    ASSERT_TRUE(edit_placement(doc, 0, 0, DeletePlacement{}).has_value());
    EXPECT_EQ(page_objects(doc, 0)->size(), 1u);
    EXPECT_EQ(page_objects(doc, 1)->size(), 2u);
    const auto path = save_pdf(doc, "shared.pdf");
    EXPECT_EQ(draw_page(path, 1).at(30, 30), 255);
    EXPECT_EQ(draw_page(path, 2).at(30, 30), 0);
}

TEST(EditPlacement, Errors) {
    struct Case {
        const char* label;
        std::string content;
        std::uint64_t index;
        PlacementEdit edit;
        std::string message;
    };
    const std::string deep(257 * 2, ' ');
    std::string nested;
    for (int i = 0; i < 257; ++i) nested += "q ";
    const Case cases[] = {
        {"no such object", "/Im0 Do", 1, DeletePlacement{}, "page 1 has no image 2"},
        {"inside text", "BT /Im0 Do ET", 0, TransformPlacement{shift(1, 0)},
         "an image inside a text object cannot be transformed"},
        {"too large", "/Im0 Do", 0, TransformPlacement{{2e12, 0, 0, 1, 0, 0}},
         "the image transform must be finite and no larger than 1e12"},
        {"not a number", "/Im0 Do", 0, TransformPlacement{{NAN, 0, 0, 1, 0, 0}},
         "the image transform must be finite and no larger than 1e12"},
        {"no area", "1 1 1 1 0 0 cm /Im0 Do", 0, TransformPlacement{shift(1, 0)},
         "the image has no area"},
        {"nested after", "/Im0 Do " + nested, 0, TransformPlacement{shift(1, 0)},
         "the image graphics state is too deeply nested to transform"},
        {"replace form", "/Fm0 Do", 0, ReplacePlacement{{5, 0}},
         "grouped Form artwork can be moved, resized, rotated, flipped or deleted; replacing it "
         "with a bitmap is not supported"},
    };
    for (const Case& c : cases) {
        auto doc = load_pdf(one_page(c.content, kImageResources, image_objects()));
        auto done = edit_placement(doc, 0, c.index, c.edit);
        ASSERT_FALSE(done.has_value()) << c.label;
        EXPECT_EQ(done.error().message(), c.message) << c.label;
        EXPECT_TRUE(doc.edited_objects().empty()) << c.label;
    }
    // 256 nested levels are fine; replace and delete work inside text.
    std::string fine;
    for (int i = 0; i < 256; ++i) fine += "q ";
    auto doc = load_pdf(one_page(fine + "/Im0 Do", kImageResources, image_objects()));
    EXPECT_TRUE(edit_placement(doc, 0, 0, TransformPlacement{shift(1, 0)}).has_value());
    auto text = load_pdf(one_page("BT /Im0 Do ET", kImageResources, image_objects()));
    EXPECT_TRUE(edit_placement(text, 0, 0, ReplacePlacement{{5, 0}}).has_value());
    EXPECT_TRUE(edit_placement(text, 0, 0, DeletePlacement{}).has_value());
}

}  // namespace
}  // namespace kv::edit
