#include "annot/comment_queries.h"

#include <gtest/gtest.h>

#include "annot/comment_edits.h"
#include "annot/comment_list.h"
#include "annot/display_appearances.h"
#include "annot/tests/doc_fixtures.h"

namespace kv::annot {
namespace {

using namespace kv::annot::testing;

TEST(CommentSubtype, OnlyTheTenNonCommentKindsAreExcluded) {
    for (const char* yes :
         {"Text", "FreeText", "FileAttachment", "Redact", "Sound", "link", "Links", "Bogus", ""})
        EXPECT_TRUE(is_comment_subtype(yes)) << yes;
    for (const char* no : {"3D", "Link", "Popup", "Movie", "Widget", "Screen", "TrapNet",
                           "RichMedia", "Watermark", "PrinterMark"})
        EXPECT_FALSE(is_comment_subtype(no)) << no;
}

TEST(FillSignMarks, RecognisedByTheirPrivateEntriesAndShownState) {
    struct Case {
        const char* dict;
        bool mark;
    };
    const Case cases[] = {
        {"<< /Subtype /Square /OVFillSign true >>", true},
        {"<< /Subtype /Square /OVFillSign false >>", false},
        {"<< /Subtype /Ink /Subj ( Signature ) >>", true},
        {"<< /Subtype /Ink /Subj (signature) >>", false},
        {"<< /Subtype /FreeText /IT /FreeTextTypeWriter >>", true},
        {"<< /Subtype /Stamp /Name /OVCheck >>", true},
        {"<< /Subtype /Stamp /Name /Approved >>", false},
        {"<< /Subtype /Stamp /Name /OVCustomSignature >>", false},
        {"<< /Subtype /Stamp /Name /OVCustomSignature /OVPictureImage true >>", true},
    };
    const cos::Document doc = three_pages();
    for (const Case& c : cases) {
        const cos::Document one =
            three_pages("[10 0 R]", "10 0 obj " + std::string(c.dict) + " endobj\n");
        EXPECT_EQ(is_fill_sign_mark(one, dict_of(one, {10, 0})), c.mark) << c.dict;
    }
    EXPECT_FALSE(has_visible_fill_sign_mark(doc));
    EXPECT_FALSE(
        has_visible_fill_sign_mark(three_pages("[<< /Subtype /Stamp /Name /OVDot /F 34.0 >>]")));
    EXPECT_TRUE(
        has_visible_fill_sign_mark(three_pages("[<< /Subtype /Stamp /Name /OVDot /F 34.5 >>]")));
}

TEST(PictureStamps, ImageAndTurn) {
    const cos::Document doc = three_pages(
        "[<< /Subtype /Stamp /Name /OVCustomSignature /OVPictureImage true /OVPicture 9 0 R "
        "/OVPictureRotate -90 >> << /Subtype /Square /OVPictureRotate 90.5 >> "
        "<< /Subtype /Stamp /Name /OVCustomInitials /OVPictureImage 8 0 R /OVPicture 9 0 R "
        "/OVPictureRotate 450 >>]");
    EXPECT_EQ(*picture_stamp_image(doc, 0, 0), (cos::ObjectId{9, 0}));
    EXPECT_EQ(*picture_stamp_image(doc, 0, 1), std::nullopt);
    EXPECT_EQ(*picture_stamp_image(doc, 0, 2), std::nullopt);
    EXPECT_EQ(*picture_stamp_rotation(doc, 0, 0), 270);
    EXPECT_EQ(*picture_stamp_rotation(doc, 0, 1), 0);
    EXPECT_EQ(*picture_stamp_rotation(doc, 0, 2), 90);
    EXPECT_EQ(picture_stamp_image(doc, 0, 3).error().message(), "there is no comment 3 on page 0");
}

TEST(AnnotationStyle, ReadsWhatTheInterfaceEdits) {
    const cos::Document doc = three_pages(
        "[<< /Subtype /Square /Rect [0 0 10] /C [2 0 0] /IC [0 1 1 0] /CA 0.25 /F 132 "
        "/BS << /W /Thick >> /T (Ann) >> "
        "<< /Subtype /FreeText /DA (0 0 1 rg /Helv 9 Tf) /BS << /W 3 >> >> "
        "<< /Subtype /Text >> << /Subtype /Line /LE [/OpenArrow /Bogus] >> 7 << /Rect [0 0 1 1] "
        ">>]");
    const auto square = read_annotation_style(doc, 0, 0);
    ASSERT_TRUE(square);
    EXPECT_EQ(square->colour, (Rgb{2, 0, 0}));
    EXPECT_EQ(square->interior_colour, (Rgb{1, 0, 0}));
    EXPECT_EQ(square->border_width, 1);
    EXPECT_EQ(square->opacity, 0.25);
    EXPECT_EQ(square->author, "Ann");
    EXPECT_TRUE(square->locked);
    EXPECT_TRUE(square->fillable);
    EXPECT_FALSE(square->can_regenerate);
    EXPECT_EQ(square->icon, std::nullopt);
    const auto free_text = read_annotation_style(doc, 0, 1);
    EXPECT_EQ(free_text->colour, (Rgb{0, 0, 1}));
    EXPECT_EQ(free_text->border_width, std::nullopt);
    EXPECT_EQ(read_annotation_style(doc, 0, 2)->icon, NoteIcon::Note);
    EXPECT_EQ(read_annotation_style(doc, 0, 3)->line_endings, std::nullopt);
    EXPECT_EQ(read_annotation_style(doc, 0, 4), std::nullopt);
    EXPECT_EQ(read_annotation_style(doc, 0, 5), std::nullopt);
    EXPECT_EQ(read_annotation_style(doc, 0, 6), std::nullopt);
    EXPECT_EQ(read_annotation_style(doc, 3, 0), std::nullopt);
}

TEST(CommentList, ReadingOrderAndFields) {
    const cos::Document doc = three_pages(
        "[<< /Subtype /Link /Rect [0 0 1 1] >> "
        "<< /Subtype /Highlight /Rect [100 100 50 50] /QuadPoints [1 2 3 4 5 6 7 8 9 10 11 12] "
        "/Contents (\\r\\na\\r\\nb\\rc\\n ) /F 132 /NM (low) >> "
        "<< /Subtype /FreeText /Rect [0 700 10 710] /C [1 0 0] /DA (0 0 1 rg /Helv 9 Tf) "
        "/IT /FreeTextCallout >> 10 0 R 11 0 R]",
        "10 0 obj << /Subtype /Text /Rect [0 0 1 1 1] /IRT 12 0 R /State (Accepted) >> endobj\n"
        "11 0 obj << /Subtype /Square /Rect [0 200 /x 300] /C [0 1] >> endobj\n"
        "12 0 obj << /Subtype /Text /NM (parent) >> endobj\n");
    const auto list = list_comments(doc);
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].annotation_index, 2u);
    EXPECT_EQ(list[0].colour, (render::Colour{0, 0, 1}));
    EXPECT_EQ(list[0].intent, "FreeTextCallout");
    EXPECT_EQ(list[1].annotation_index, 4u);
    EXPECT_EQ(list[1].rect, (render::Rect{0, 200, 0, 300}));
    EXPECT_EQ(list[1].colour, std::nullopt);
    EXPECT_EQ(list[2].annotation_index, 1u);
    EXPECT_EQ(list[2].rect, (render::Rect{50, 50, 100, 100}));
    EXPECT_EQ(list[2].quad_points.size(), 1u);
    EXPECT_EQ(list[2].contents, "a\nb\nc");
    EXPECT_TRUE(list[2].locked);
    EXPECT_EQ(list[3].rect, (render::Rect{0, 0, 0, 0}));
    EXPECT_EQ(list[3].in_reply_to, "parent");
    EXPECT_EQ(list[3].state, "Accepted");
    EXPECT_TRUE(list_comments(cos::Document()).empty());
}

TEST(DisplayAppearances, GeneratesMissingAppearancesThroughTheCache) {
    const cos::Document doc = three_pages(
        "[10 0 R 11 0 R 12 0 R << /Subtype /Square /Rect [0 0 5 5] /C [1 0 0] >>]",
        "10 0 obj << /Type /Annot /Subtype /Square /Rect [0 0 50 50] /C [1 0 0] >> endobj\n"
        "11 0 obj << /Type /Annot /Subtype /Link /Rect [0 0 50 50] >> endobj\n"
        "12 0 obj << /Type /Annot /Subtype /Square /Rect [0 0 50 50] /C [1 0 0] "
        "/AP << /N 13 0 R >> >> endobj\n"
        "13 0 obj << /Type /XObject /Subtype /Form /BBox [0 0 1 1] /Length 0 >> stream\n"
        "\nendstream endobj\n");
    AppearanceCache cache;
    auto first = document_with_generated_appearances(doc, cache);
    ASSERT_TRUE(first);
    EXPECT_EQ(cache.misses, 1u);
    EXPECT_EQ(cache.entries.size(), 1u);
    EXPECT_TRUE(dict_of(*first, {10, 0}).contains_key("AP"));
    EXPECT_FALSE(dict_of(*first, {11, 0}).contains_key("AP"));
    EXPECT_FALSE(dict_of(doc, {10, 0}).contains_key("AP"));
    auto second = document_with_generated_appearances(doc, cache);
    ASSERT_TRUE(second);
    EXPECT_EQ(cache.hits, 1u);
    EXPECT_EQ(cache.misses, 1u);

    const cos::Document complete = three_pages("[12 0 R]",
                                               "12 0 obj << /Subtype /Square /AP << /N 13 0 R >> "
                                               ">> endobj\n13 0 obj << >> endobj\n");
    AppearanceCache untouched;
    EXPECT_FALSE(document_with_generated_appearances(complete, untouched));
    EXPECT_EQ(untouched.misses, 0u);
}

TEST(DisplayAppearances, AChangedCommentDoesNotGetItsStaleAppearance) {
    cos::Document doc = three_pages(
        "[10 0 R]",
        "10 0 obj << /Type /Annot /Subtype /Square /Rect [0 0 50 50] /C [1 0 0] >> endobj\n");
    AppearanceCache cache;
    const auto appearance_of = [](const cos::Document& copy) {
        const cos::Dictionary d = dict_of(copy, {10, 0});
        const auto n = d.get("AP")->dict_of()->get_reference("N");
        return copy.get_object(n->number)->as_stream()->decoded_data_default().value();
    };
    const cos::Bytes red = appearance_of(*document_with_generated_appearances(doc, cache));
    cos::Dictionary blue = dict_of(doc, {10, 0});
    blue.set("C", cos::Object::array(
                      {cos::Object::real(0), cos::Object::real(0), cos::Object::real(1)}));
    doc.set_object(10, 0, cos::Object::dictionary(blue));
    const cos::Bytes changed = appearance_of(*document_with_generated_appearances(doc, cache));
    EXPECT_NE(red, changed);
    EXPECT_EQ(cache.misses, 2u);
    EXPECT_EQ(cache.hits, 0u);
}

}  // namespace
}  // namespace kv::annot
