#include "organize/page_boxes_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "fixture.h"
#include "fixtures.h"
#include "organize/page_xobject.h"

namespace {

using namespace kv;
using namespace kv::organize;
using organize_test::load_objects;
using organize_test::object_text;
using organize_test::text_of;

// Page 3 has its own crop box; page 4 inherits one; page 5 has no media box of its own.
constexpr const char* kBoxes = R"(1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj
2 0 obj << /Type /Pages /Kids [3 0 R 6 0 R] /Count 3 /MediaBox [0 0 200 100] >> endobj
3 0 obj << /Type /Page /Parent 2 0 R /CropBox [10 10 100 90] /TrimBox [1 1 2 2] >> endobj
6 0 obj << /Type /Pages /Parent 2 0 R /Kids [4 0 R 5 0 R] /Count 2 /CropBox [5 5 50 50] >> endobj
4 0 obj << /Type /Page /Parent 6 0 R /MediaBox [0 0 612 792] >> endobj
5 0 obj << /Type /Page /Parent 6 0 R /MediaBox [0 0 null] >> endobj
)";

TEST(SetPageBoxes, ClipsInsetsAndRemoves) {
    auto doc = load_objects(kBoxes);
    ASSERT_TRUE(set_page_boxes(doc, {0}, PageBox::Crop, BoxRect{300, -5, 20, 50}));
    EXPECT_EQ(text_of(*doc.get_object(3)->dict_of()->get("CropBox")), "[20 0 200 50]");
    ASSERT_TRUE(set_page_boxes(doc, {0}, PageBox::Media, BoxRect{0, 0, 900, 900}));
    EXPECT_EQ(text_of(*doc.get_object(3)->dict_of()->get("MediaBox")), "[0 0 900 900]");
    ASSERT_TRUE(set_page_boxes(doc, {2}, PageBox::Art, BoxMargins{1, 2, 3, 4}));
    EXPECT_EQ(text_of(*doc.get_object(5)->dict_of()->get("ArtBox")), "[1 2 609 788]");
    // An inherited crop box is covered with the media box; a missing one stays missing; a
    // trim box of the page's own is removed.
    ASSERT_TRUE(set_page_boxes(doc, {1}, PageBox::Crop, BoxRemove{}));
    EXPECT_EQ(text_of(*doc.get_object(4)->dict_of()->get("CropBox")), "[0 0 612 792]");
    ASSERT_TRUE(set_page_boxes(doc, {0, 1}, PageBox::Trim, BoxRemove{}));
    EXPECT_FALSE(doc.get_object(3)->dict_of()->contains_key("TrimBox"));
    EXPECT_FALSE(doc.get_object(4)->dict_of()->contains_key("TrimBox"));
    EXPECT_EQ(test::qpdf_problems(test::save_to(doc, "boxes")), "");
}

TEST(SetPageBoxes, RefusesBeforeWriting) {
    auto doc = load_objects(kBoxes);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        std::vector<std::uint64_t> pages;
        PageBox box;
        BoxChange change;
        const char* message;
    };
    const Case cases[] = {
        {"missing page", {0, 3}, PageBox::Crop, BoxRect{0, 0, 9, 9}, "page 4 does not exist"},
        {"remove media", {}, PageBox::Media, BoxRemove{}, "the media box can't be removed"},
        {"nan", {0}, PageBox::Crop, BoxRect{0, nan, 9, 9}, "the rectangle is not a number"},
        {"negative margin",
         {0},
         PageBox::Crop,
         BoxMargins{0, -1, 0, 0},
         "margins must be zero or more"},
        {"outside",
         {1, 0},
         PageBox::Crop,
         BoxRect{300, 300, 400, 400},
         "page 1 would be smaller than a point"},
        {"thin",
         {1},
         PageBox::Bleed,
         BoxMargins{0, 0, 611.5, 0},
         "page 2 would be smaller than a point"},
    };
    for (const Case& c : cases) {
        auto result = set_page_boxes(doc, c.pages, c.box, c.change);
        ASSERT_FALSE(result) << c.name;
        EXPECT_EQ(result.error().message(), c.message) << c.name;
    }
    EXPECT_TRUE(set_page_boxes(doc, {}, PageBox::Crop, BoxMargins{-1, 0, 0, 0}));
    EXPECT_TRUE(doc.edited_objects().empty());
}

TEST(PageToFormXObject, TurnsThePageUprightIntoItsBox) {
    auto source = load_objects(R"(1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj
2 0 obj << /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 /CropBox [0 0 612 792] /Rotate -270 >> endobj
3 0 obj << /Type /Page /Parent 2 0 R /Contents [5 0 R 9 0 R 5 0 R] /Resources << /Font << /F 6 0 R >> >> >> endobj
4 0 obj << /Type /Page /Parent 2 0 R /Rotate 90.5 /Contents 7 0 R >> endobj
5 0 obj << /Length 2 >> stream
q
endstream endobj
6 0 obj << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> endobj
7 0 obj << /Length 3 /Filter /NoSuchDecode >> stream
zz>
endstream endobj
9 0 obj << /Not /AStream >> endobj
)");
    auto target = cos::Document::create();
    auto placed = page_to_form_xobject(target, source, 0);
    ASSERT_TRUE(placed) << placed.error().message();
    EXPECT_EQ(placed->width, 792);
    EXPECT_EQ(placed->height, 612);
    const cos::Stream& form = *target.get_object(placed->id.number)->as_stream();
    EXPECT_EQ(text_of(*form.dict.get("Matrix")), "[0 -1 1 0 0 612]");
    EXPECT_EQ(text_of(*form.dict.get("BBox")), "[0 0 612 792]");
    auto data = form.decoded_data(1 << 20);
    ASSERT_TRUE(data);
    EXPECT_EQ(std::string(data->begin(), data->end()), "q\n\nq\n\n");
    const auto font = form.dict.get("Resources")
                          ->as_dictionary()
                          ->get("Font")
                          ->as_dictionary()
                          ->get_reference("F");
    ASSERT_TRUE(font);
    EXPECT_EQ(target.get_object(font->number)->dict_of()->get_name("BaseFont"),
              std::string_view("Helvetica"));

    auto broken = page_to_form_xobject(target, source, 1);
    ASSERT_FALSE(broken);
    EXPECT_EQ(broken.error().message().substr(0, 15), "page 2 content:");
    auto missing = page_to_form_xobject(target, source, 2);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().message(), "page 3 does not exist");
}

}  // namespace
