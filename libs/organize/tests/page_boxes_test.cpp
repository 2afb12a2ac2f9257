#include "organize/page_boxes.h"

#include <gtest/gtest.h>

#include "organize/tests/fixtures.h"

namespace kv::organize {
namespace {

TEST(PageBoxes, InheritanceDefaultsAndClipping) {
    auto doc = test::load_text(R"(%PDF-1.7
1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj
2 0 obj << /Type /Pages /Kids [3 0 R 4 0 R 5 0 R 6 0 R] /MediaBox [0 0 200 100] /BleedBox [0 0 1 1] >> endobj
3 0 obj << /Type /Page >> endobj
4 0 obj << /Type /Page /MediaBox [612 792 0 0] /CropBox [-10 -10 1000 1000] /TrimBox [5 5 /x 20 20] >> endobj
5 0 obj << /Type /Page /MediaBox [0 0 1 2 3] /ArtBox [700 800 900 900] >> endobj
6 0 obj << /Type /Page /MediaBox [0 0 100 100] /BleedBox 7 0 R >> endobj
7 0 obj [10 10 50 50] endobj
{{xref}}
trailer << /Size {{size}} /Root 1 0 R >>
{{startxref}})");
    const auto boxes = read_page_boxes(doc);
    ASSERT_TRUE(boxes);
    ASSERT_EQ(boxes->size(), 4u);
    const cos::Rect inherited{0, 0, 200, 100};
    EXPECT_EQ((*boxes)[0], (PageBoxes{inherited, inherited, inherited, inherited, inherited}));
    const cos::Rect letter{0, 0, 612, 792};
    EXPECT_EQ((*boxes)[1].media, letter);
    EXPECT_EQ((*boxes)[1].crop, letter);
    EXPECT_EQ((*boxes)[1].trim, (cos::Rect{5, 5, 20, 20}));
    // An unusable own media box gives US Letter, not the inherited box; a box
    // outside the media box comes back inverted.
    EXPECT_EQ((*boxes)[2].media, letter);
    EXPECT_EQ((*boxes)[2].art, (cos::Rect{700, 800, 612, 792}));
    EXPECT_EQ((*boxes)[3].bleed, (cos::Rect{10, 10, 50, 50}));

    cos::Dictionary entries;
    entries.set("R", cos::Object::array({cos::Object::real(1), cos::Object::integer(2),
                                         cos::Object::integer(0), cos::Object::integer(0)}));
    EXPECT_EQ(rectangle_entry(doc, entries, "R"), (cos::Rect{0, 0, 1, 2}));
    EXPECT_FALSE(rectangle_entry(doc, entries, "Q"));
    EXPECT_EQ(read_page_boxes(cos::Document()).error(), OrganizeError::no_page_tree());
}

}  // namespace
}  // namespace kv::organize
