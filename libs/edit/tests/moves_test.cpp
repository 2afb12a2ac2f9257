#include <gtest/gtest.h>

#include "edit/added_items.h"
#include "edit/move_objects.h"
#include "edit/move_placements.h"
#include "edit/page_objects.h"
#include "edit_fixtures.h"

namespace kv::edit {
namespace {

using namespace testing;

const std::string kResources = "<< /XObject << /Im1 5 0 R /Fm0 6 0 R >> >>";
std::string objects() {
    return black_image(5) + black_form(6);
}

std::vector<std::uint64_t> ids(std::initializer_list<std::uint64_t> list) {
    return list;
}

TEST(MovePlacements, PlainAndClippedPlacementsMoveWithTheirClip) {
    auto doc =
        load_pdf(one_page("q 10 0 0 10 10 10 cm /Im1 Do Q\n"
                          "q 10 100 30 30 re W n 30 0 0 30 10 100 cm /Im1 Do Q\n"
                          "0.5 g 150 150 20 20 re f",
                          kResources, objects()));
    const Raster before = draw_page(save_pdf(doc, "group-before.pdf"));
    ASSERT_TRUE(move_placements(doc, 0, ids({0, 1, 0}), 50, 0).has_value());
    const std::string text = page_content_text(doc);
    // The plain one is wrapped once in its own unit space (50 / 10 = 5).
    EXPECT_NE(text.find("cm q\n1 0 0 1 5 0 cm\n/Im1 Do\nQ\n Q"), std::string::npos) << text;
    // The clipped one gets the page-space move before its clip rectangle.
    EXPECT_NE(text.find("q 1 0 0 1 50 0 cm\n10 100 30 30 re W n 30 0 0 30 10 100 cm /Im1 Do Q"),
              std::string::npos)
        << text;
    const auto path = save_pdf(doc, "group-after.pdf");
    EXPECT_TRUE(qpdf_clean(path));
    const Raster after = draw_page(path);
    EXPECT_EQ(after.at(15, 15), 255);
    EXPECT_EQ(after.at(65, 15), 0);
    EXPECT_EQ(after.at(25, 115), 255);
    EXPECT_EQ(after.at(75, 115), 0);
    EXPECT_EQ(after.at(160, 160), before.at(160, 160));
}

TEST(MovePlacements, Errors) {
    struct Case {
        const char* label;
        std::string content;
        std::vector<std::uint64_t> selected;
        double dx;
        std::string message;
    };
    const Case cases[] = {
        {"gone", "/Im1 Do", {1}, 5, "a selected image no longer exists"},
        {"no area", "1e-13 0 0 1 0 0 cm /Im1 Do", {0}, 5, "a selected image has no area"},
        {"too far", "/Im1 Do", {0}, 1e13, "the image move is too large"},
        {"in text",
         "BT /Im1 Do ET",
         {0},
         5,
         "an image inside a text object cannot be moved in a group"},
    };
    for (const Case& c : cases) {
        auto doc = load_pdf(one_page(c.content, kResources, objects()));
        auto done = move_placements(doc, 0, c.selected, c.dx, 0);
        ASSERT_FALSE(done.has_value()) << c.label;
        EXPECT_EQ(done.error().message(), c.message) << c.label;
        EXPECT_TRUE(doc.edited_objects().empty()) << c.label;
    }
    // An empty selection reads nothing, not even the page.
    auto doc = load_pdf(one_page("/Im1 Do", kResources, objects()));
    EXPECT_TRUE(move_placements(doc, 7, {}, 5, 0).has_value());
    // Five operands on the inner cm: not the clipped shape, the Do is wrapped.
    auto five =
        load_pdf(one_page("q 0 0 9 9 re W n 0 0 1 1 0 cm /Im1 Do Q", kResources, objects()));
    ASSERT_TRUE(move_placements(five, 0, ids({0}), 5, 0).has_value());
    EXPECT_EQ(page_content_text(five).find("q 1 0 0 1 5 0 cm"), std::string::npos);
}

// Page content leaves 2 0 0 2 0 0 cm in force; the added item (stream 9)
// places a 10x10 black box at 100 200 in that space.
std::string added_item_page(
    std::string_view item_params = "/Kind /Text /Rect [0 0 10 10]",
    std::string_view item_content = "q 1 0 0 1 100 200 cm 0 g 0 0 10 10 re f Q") {
    std::string pdf = one_page("q 2 0 0 2 0 0 cm 10 0 0 10 0 0 cm /Im1 Do", kResources,
                               objects() + "9 0 obj << /OVMark /Added /OVAdded << " +
                                   std::string(item_params) + " >> /Length {{length}} >> stream\n" +
                                   std::string(item_content) + "\nendstream endobj\n",
                               "", 500);
    pdf.replace(pdf.find("/Contents 4 0 R"), 15, "/Contents [4 0 R 9 0 R]");
    return pdf;
}

TEST(AddedItems, LocatesItemsUnderThePageMatrix) {
    const auto doc = load_pdf(added_item_page());
    auto located = locate_added_items(doc, 0);
    ASSERT_TRUE(located.has_value()) << located.error().message();
    ASSERT_EQ(located->items.size(), 1u);
    const PlacedAddedItem& item = located->items.front();
    EXPECT_EQ(item.base_ctm, (MatrixValues{20, 0, 0, 20, 0, 0}));
    EXPECT_EQ(item.stream_index, 1u);
    EXPECT_EQ(item.placement_op, 5u);
    EXPECT_EQ(item.bounds, (RectValues{2000, 4000, 2200, 4200}));

    // MoveOrigin decides the bounds; the cm stays the placement.
    const auto moved =
        load_pdf(added_item_page("/Kind /Text /Rect [0 0 10 10] /MoveOrigin [1 0 0 1 0 0]"));
    auto with_origin = locate_added_items(moved, 0);
    ASSERT_TRUE(with_origin.has_value());
    EXPECT_EQ(with_origin->items.front().bounds, (RectValues{0, 0, 200, 200}));
    EXPECT_EQ(with_origin->items.front().placement, (MatrixValues{1, 0, 0, 1, 100, 200}));

    // A page without added items decodes nothing and lists nothing.
    const auto plain = load_pdf(one_page("/Im1 Do", kResources, objects()));
    auto none = locate_added_items(plain, 5);
    ASSERT_TRUE(none.has_value());
    EXPECT_TRUE(none->items.empty() && none->content.empty() && none->stream_ends.empty());
}

TEST(AddedItems, RefusesItemsItCannotPlace) {
    struct Case {
        std::string params;
        std::string content;
        std::string message;
    };
    const Case cases[] = {
        {"/Kind /Text /Rect [0 0 10 10]", "BT ET", "an added item has an unsupported placement"},
        {"/Kind /Text /Rect [0 0 10 10]", "q 0 g", "an added item has an unsupported placement"},
        {"/Kind /Text /Rect [0 0 10 10]", "q 1 0 0 /N 0 0 cm",
         "an added item has invalid geometry"},
        {"/Kind /Text /Rect [0 0 0 10]", "q 1 0 0 1 0 0 cm", "an added item has invalid geometry"},
        {"/Kind /Text /Rect [0 0 2e9 10]", "q 1 0 0 1 0 0 cm",
         "an added item has invalid geometry"},
        {"/Kind /Text /Rect [0 0 10 10]", "q 2e12 0 0 1 0 0 cm",
         "an added item has invalid geometry"},
        {"/Kind /Text /Rect [0 0 10 10]", "", "an added item has no placement"},
    };
    for (const Case& c : cases) {
        const auto doc = load_pdf(added_item_page(c.params, c.content));
        auto located = locate_added_items(doc, 0);
        ASSERT_FALSE(located.has_value()) << c.params << " / " << c.content;
        EXPECT_EQ(located.error().message(), c.message) << c.params << " / " << c.content;
    }
    // Seven operands: the last six place the item.
    const auto seven =
        load_pdf(added_item_page("/Kind /Text /Rect [0 0 10 10]", "q 9 1 0 0 1 5 5 cm"));
    ASSERT_TRUE(locate_added_items(seven, 0).has_value());
}

TEST(MoveObjects, AMixedSelectionMovesTogether) {
    auto doc = load_pdf(
        added_item_page("/Kind /Text /Rect [0 0 10 10]", "q 1 0 0 1 5 5 cm 0 g 0 0 10 10 re f Q"));
    auto listed = describe_selection(doc, 0);
    ASSERT_TRUE(listed.has_value());
    ASSERT_EQ(listed->size(), 2u);
    EXPECT_EQ((*listed)[0].label, "text box");
    EXPECT_EQ((*listed)[0].bounds, (RectValues{100, 100, 300, 300}));
    EXPECT_EQ((*listed)[1].label, "image");

    const ItemRef both[] = {{2, 0}, {0, 0}};
    ASSERT_TRUE(move_objects(doc, 0, both, 200, 0).has_value());
    auto after = describe_selection(doc, 0);
    ASSERT_TRUE(after.has_value());
    EXPECT_EQ((*after)[0].bounds, (RectValues{300, 100, 500, 300}));
    EXPECT_EQ((*after)[1].bounds, (RectValues{200, 0, 220, 20}));
    const auto path = save_pdf(doc, "mixed.pdf");
    EXPECT_TRUE(qpdf_clean(path));
    const Raster raster = draw_page(path);
    EXPECT_EQ(raster.at(150, 150), 255);
    EXPECT_EQ(raster.at(350, 150), 0);
    EXPECT_EQ(raster.at(10, 10), 255);
    EXPECT_EQ(raster.at(210, 10), 0);
}

TEST(MoveObjects, ChecksTheWholeSelectionFirst) {
    struct Case {
        std::vector<ItemRef> selection;
        double dx;
        double dy;
        std::string message;
    };
    const std::vector<ItemRef> too_many(1001, ItemRef{2, 0});
    const Case cases[] = {
        {{}, 1, 0, "select between 1 and 1000 objects to move"},
        {too_many, 1, 0, "select between 1 and 1000 objects to move"},
        {{{2, 0}}, 0, -0.0, "the move must be finite and non-zero"},
        {{{2, 0}}, NAN, 1, "the move must be finite and non-zero"},
        {{{2, 0}}, 1e9 + 1, 0, "the move must be finite and non-zero"},
        {{{2, 0}, {2, 0}, {2, 7}}, 1, 0, "an object was selected more than once"},
        {{{3, 0}}, 1, 0, "a selected object no longer exists; select the objects again"},
        {{{1, 0}}, 1, 0, "a selected object no longer exists; select the objects again"},
        {{{2, 0}}, 1e9, 0, "the object move is too large"},
    };
    for (const Case& c : cases) {
        auto doc = load_pdf(one_page("10 0 0 10 0 0 cm /Im1 Do", kResources, objects()));
        auto done = move_objects(doc, 0, c.selection, c.dx, c.dy);
        ASSERT_FALSE(done.has_value()) << c.message;
        EXPECT_EQ(done.error().message(), c.message);
        EXPECT_TRUE(doc.edited_objects().empty());
    }
    // A failing mover leaves the caller's document untouched: the image is
    // inside a text object, the added item would have moved first.
    const ItemRef mixed[] = {{0, 0}, {2, 0}};
    std::string pdf = added_item_page("/Kind /Text /Rect [0 0 10 10]", "q 1 0 0 1 5 5 cm Q");
    pdf.replace(pdf.find("/Im1 Do"), 7, "BT /Im1 Do ET");
    auto text_doc = load_pdf(pdf);
    auto refused = move_objects(text_doc, 0, mixed, 5, 0);
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().message(),
              "an image inside a text object cannot be moved in a group");
    EXPECT_TRUE(text_doc.edited_objects().empty());
}

TEST(QuarterTurn, TurnsClockwiseAboutTheCentre) {
    EXPECT_EQ(quarter_turn_matrix({0, 0, 100, 50}, 1, 0, 0), (MatrixValues{0, -1, 1, 0, 25, 75}));
    EXPECT_EQ(quarter_turn_matrix({0, 0, 100, 50}, 5, 0, 0), (MatrixValues{0, -1, 1, 0, 25, 75}));
    EXPECT_EQ(quarter_turn_matrix({0, 0, 100, 50}, 2, 0, 0), (MatrixValues{-1, 0, 0, -1, 100, 50}));
    EXPECT_EQ(quarter_turn_matrix({0, 0, 100, 50}, 0, 1, 0), (MatrixValues{-1, 0, 0, 1, 100, 0}));
}

}  // namespace
}  // namespace kv::edit
