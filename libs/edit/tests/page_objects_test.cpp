#include "edit/page_objects.h"

#include <gtest/gtest.h>

#include "edit_fixtures.h"

namespace kv::edit {
namespace {

using testing::black_form;
using testing::black_image;
using testing::load_pdf;
using testing::one_page;

TEST(PageObjects, ListsImagesAndFormsWithBoundsClipAndPosition) {
    const auto doc = load_pdf(one_page(
        "q 50 0 0 40 10 20 cm /Im0 Do Q\nq 0 0 100 100 re W n 2 0 0 2 100 100 cm /Fm0 Do Q\n"
        "q 10 0 0 10 300 300 cm /Im0 Do Q",
        "<< /XObject << /Im0 5 0 R /Fm0 6 0 R >> >>",
        black_image(5) + black_form(6, "/Matrix [1 0 0 1 5 0]")));
    auto objects = page_objects(doc, 0);
    ASSERT_TRUE(objects.has_value());
    ASSERT_EQ(objects->size(), 3u);

    const PageObject& image = (*objects)[0];
    EXPECT_FALSE(image.is_form);
    EXPECT_EQ(image.name, "Im0");
    EXPECT_EQ(image.bounds, (RectValues{10, 20, 60, 60}));
    EXPECT_EQ(image.visible, (RectValues{10, 20, 60, 60}));
    EXPECT_EQ(image.operation_index, 2u);
    EXPECT_EQ(image.width, 2u);
    EXPECT_EQ(image.object_id, (cos::ObjectId{5, 0}));

    const PageObject& form = (*objects)[1];
    EXPECT_TRUE(form.is_form);
    // The form's own Matrix moves it 5 units, scaled by the CTM.
    EXPECT_EQ(form.matrix, (MatrixValues{2, 0, 0, 2, 110, 100}));
    EXPECT_EQ(form.bounds, (RectValues{110, 100, 130, 120}));
    // Clipped to 0 0 100 100: nothing of it is visible, the clip stays set.
    EXPECT_FALSE(form.visible.has_value());
    EXPECT_EQ(form.clip, (RectValues{0, 0, 100, 100}));
    EXPECT_EQ(form.clip_paths.size(), 1u);
    EXPECT_EQ(form.width, 0u);

    // Outside the crop box: listed, not visible.
    EXPECT_FALSE((*objects)[2].visible.has_value());
    EXPECT_EQ((*objects)[2].clip, (RectValues{0, 0, 200, 200}));
}

TEST(PageObjects, SkipsWhatCannotBePlaced) {
    struct Case {
        const char* label;
        std::string content;
        std::string xobject;
        std::size_t listed;
    };
    const Case cases[] = {
        {"empty bbox", "/F Do", "<< /Subtype /Form /BBox [0 0 0 10] >>", 0},
        {"three-number bbox", "/F Do", "<< /Subtype /Form /BBox [0 0 10] >>", 0},
        {"five-number matrix", "/F Do", "<< /Subtype /Form /BBox [0 0 1 1] /Matrix [1 0 0 1 0] >>",
         0},
        {"string operand", "(F) Do /F", "<< /Subtype /Image /Width 1 /Height 1 >>", 0},
        {"no operand", "Do", "<< /Subtype /Image /Width 1 /Height 1 >>", 0},
        {"painted twice", "/F Do /F Do", "<< /Subtype /Image /Width 1 /Height 1 >>", 2},
    };
    for (const Case& c : cases) {
        const auto doc =
            load_pdf(one_page(c.content, "<< /XObject << /F 5 0 R >> >>",
                              "5 0 obj " + c.xobject.substr(0, c.xobject.size() - 2) +
                                  " /Length {{length}} >> stream\n\nendstream endobj\n"));
        auto objects = page_objects(doc, 0);
        ASSERT_TRUE(objects.has_value()) << c.label;
        EXPECT_EQ(objects->size(), c.listed) << c.label;
    }
}

TEST(PageObjects, ImageSizeReadsOnlyWholePositiveNumbers) {
    struct Case {
        const char* width;
        std::uint32_t expected;
    };
    const Case cases[] = {
        {"100.0", 100}, {"100.5", 0}, {"-3", 0}, {"7 0 R", 0}, {"99999999999", 4294967295u}};
    for (const Case& c : cases) {
        const auto doc =
            load_pdf(one_page("/F Do", "<< /XObject << /F 5 0 R >> >>",
                              std::string("5 0 obj << /Subtype /Image /Width ") + c.width +
                                  " /Height 1 /Length {{length}} >> stream\n\nendstream endobj\n"
                                  "7 0 obj 5 endobj\n"));
        auto objects = page_objects(doc, 0);
        ASSERT_TRUE(objects.has_value());
        ASSERT_EQ(objects->size(), 1u);
        EXPECT_EQ(objects->front().width, c.expected) << c.width;
    }
}

TEST(PageObjects, StreamIndexesFollowContentsAndDirectImagesHaveNoId) {
    auto doc = load_pdf(
        "%PDF-1.7\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
        "2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n"
        "3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents [4 0 R 8 0 R 9 0 "
        "R] "
        "/Resources << /XObject << /D << /Subtype /Image /Width 1 /Height 1 >> /R 5 0 R >> >> >> "
        "endobj\n"
        "4 0 obj << /Length {{length}} >> stream\n/D Do\nendstream endobj\n"
        "5 0 obj << /Subtype /Image /Width 1 /Height 1 /Length {{length}} >> stream\n"
        "\nendstream endobj\n"
        "8 0 obj 12 endobj\n"
        "9 0 obj << /Length {{length}} >> stream\nq /R Do Q\nendstream endobj\n"
        "{{xref}}\ntrailer << /Size {{size}} /Root 1 0 R >>\n{{startxref}}");
    // A direct dictionary is no XObject; a direct stream (made in memory) is.
    ASSERT_EQ(page_objects(doc, 0)->size(), 1u);
    cos::Dictionary page = *doc.get_object(3)->as_dictionary();
    cos::Dictionary resources = *page.get("Resources")->as_dictionary();
    cos::Dictionary xobjects = *resources.get("XObject")->as_dictionary();
    xobjects.set("D", *doc.get_object(5));
    resources.set("XObject", cos::Object::dictionary(xobjects));
    page.set("Resources", cos::Object::dictionary(resources));
    doc.set_object(3, 0, cos::Object::dictionary(page));
    auto objects = page_objects(doc, 0);
    ASSERT_TRUE(objects.has_value());
    ASSERT_EQ(objects->size(), 2u);
    EXPECT_FALSE((*objects)[0].object_id.has_value());
    EXPECT_EQ((*objects)[1].stream_index, 2u);
    EXPECT_EQ((*objects)[1].operation_index, 1u);

    // The image listing keeps only referenced images.
    auto images = page_images(doc, 0);
    ASSERT_TRUE(images.has_value());
    ASSERT_EQ(images->size(), 1u);
    EXPECT_EQ(images->front().name, "R");
}

TEST(PageObjects, ImageListingDescendsIntoFormsWithTheirClip) {
    const auto doc = load_pdf(one_page(
        "q 2 0 0 2 10 10 cm /Fm0 Do Q", "<< /XObject << /Fm0 6 0 R >> >>",
        black_image(5) +
            "6 0 obj << /Subtype /Form /BBox [0 0 10 10] /Resources << /XObject << /Im 5 0 R >> "
            ">> /Length {{length}} >> stream\nq 20 0 0 20 0 0 cm /Im Do Q\nendstream endobj\n"));
    auto images = page_images(doc, 0);
    ASSERT_TRUE(images.has_value());
    ASSERT_EQ(images->size(), 1u);
    const PageObject& image = images->front();
    EXPECT_EQ(image.bounds, (RectValues{10, 10, 50, 50}));
    // The form's box under its matrix limits what is visible.
    EXPECT_EQ(image.clip, (RectValues{10, 10, 30, 30}));
    EXPECT_EQ(image.operation_index, 2u);
    EXPECT_EQ(image.stream_index, 0u);
}

TEST(PageObjects, Errors) {
    const auto doc = load_pdf(one_page("1e13 0 0 1 0 0 cm", "<< >>"));
    EXPECT_EQ(page_objects(doc, 0).error().message(),
              "the image path contains invalid coordinates");
    EXPECT_EQ(page_objects(doc, 1).error().message(), "page 2 does not exist");
    EXPECT_EQ(page_images(doc, 0).error().message(), "the image path contains invalid coordinates");
}

TEST(IntersectRect, TouchingEdgesHaveNoArea) {
    EXPECT_FALSE(intersect_rect({0, 0, 10, 10}, {10, 0, 20, 10}).has_value());
    EXPECT_EQ(intersect_rect({0, 0, 10, 10}, {5, 5, 20, 20}), (RectValues{5, 5, 10, 10}));
    EXPECT_EQ(intersect_rect({NAN, 0, 10, 10}, {5, 5, 20, 20}), (RectValues{5, 5, 10, 10}));
}

}  // namespace
}  // namespace kv::edit

namespace kv::edit {
namespace {

TEST(GraphicsTracker, ClipsCutByTheExactBoundsOfCurves) {
    GraphicsTracker tracker = GraphicsTracker::starting_with({0, 0, 100, 100});
    const std::string text = "q 2 0 0 2 0 0 cm 0 0 m 0 10 10 10 10 0 c W n Q";
    const auto parsed = content::parse_content(
        std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    auto ops = parsed.operations;
    const content::Operation restore = ops.back();
    ops.pop_back();
    for (const auto& op : ops) ASSERT_TRUE(track_graphics_op(tracker, op));
    EXPECT_EQ(tracker.clip_rect, (RectValues{0, 0, 20, 15}));
    EXPECT_EQ(tracker.clip_paths.size(), 1u);
    ASSERT_TRUE(track_graphics_op(tracker, restore));
    EXPECT_EQ(tracker.clip_rect, (RectValues{0, 0, 100, 100}));
    EXPECT_TRUE(tracker.clip_paths.empty());
}

}  // namespace
}  // namespace kv::edit
