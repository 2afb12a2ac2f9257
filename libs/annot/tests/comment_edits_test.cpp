#include "annot/comment_edits.h"

#include <gtest/gtest.h>

#include <cmath>

#include "annot/comment_dict.h"
#include "annot/tests/doc_fixtures.h"
#include "cos/save_options.h"

namespace kv::annot {
namespace {

using namespace kv::annot::testing;

const EditMeta kDated{"name-1", std::string("D:20260102030405Z")};

cos::Document with_objects(std::string_view annots, std::string_view objects) {
    return three_pages(annots, objects);
}

// The document written out and read back.
cos::Document reloaded(const cos::Document& doc) {
    auto bytes = doc.save(cos::SaveOptions{});
    EXPECT_TRUE(bytes.has_value());
    auto loaded = cos::Document::load(
        std::make_shared<const cos::Bytes>(bytes ? std::move(*bytes) : cos::Bytes()), std::nullopt,
        cos::kMaxDecodeLimit);
    EXPECT_TRUE(loaded.has_value());
    return loaded ? std::move(*loaded) : cos::Document();
}

std::vector<double> numbers(const cos::Dictionary& d, std::string_view key) {
    return read_number_array(d, key).value_or(std::vector<double>{});
}

std::vector<cos::Object> annots_of_page_3(const cos::Document& doc) {
    return page_annotations(doc, {3, 0});
}

TEST(MoveAnnotation, ShiftsEveryStoredCoordinateAndThePopup) {
    cos::Document doc = with_objects(
        "[10 0 R 11 0 R 12 0 R]",
        "10 0 obj << /Subtype /Highlight /Rect [0 0 10 10 99] /QuadPoints [0 10 10 10 0 0 10 0] "
        "/Popup 13 0 R >> endobj\n"
        "11 0 obj << /Subtype /Ink /C [1 0 0] /Rect [0 0 5 5] /InkList [[1 1 2 2] 7] >> endobj\n"
        "12 0 obj << /Subtype /Line /Rect [0 0 5 5] /L [1 1 4 4] /F 132 >> endobj\n"
        "13 0 obj << /Subtype /Popup /Rect [20 20 40 40] /M (keep) >> endobj\n");
    ASSERT_TRUE(move_annotation(doc, 0, 0, 10, -5, kDated));
    const cos::Dictionary highlight = dict_of(doc, {10, 0});
    EXPECT_EQ(numbers(highlight, "QuadPoints"),
              (std::vector<double>{10, 5, 20, 5, 10, -5, 20, -5}));
    EXPECT_EQ(
        *highlight.get("Rect"),
        cos::Object::array({cos::Object::real(10), cos::Object::real(-5), cos::Object::real(20),
                            cos::Object::real(5), cos::Object::integer(99)}));
    EXPECT_EQ(numbers(dict_of(doc, {13, 0}), "Rect"), (std::vector<double>{30, 15, 50, 35}));
    EXPECT_EQ(dict_of(doc, {13, 0}).get("M")->as_string()->view(), "keep");

    ASSERT_TRUE(move_annotation(doc, 0, 1, 1, 1, {}));
    const cos::Object ink = *dict_of(doc, {11, 0}).get("InkList");
    EXPECT_EQ(ink, cos::Object::array({real_array({2, 2, 3, 3}), cos::Object::integer(7)}));

    EXPECT_EQ(move_annotation(doc, 0, 2, 1, 1, {}).error().message(), "the comment is locked");
    EXPECT_EQ(move_annotation(doc, 0, 0, 1e7, 0, {}).error().message(), "invalid offset");
    EXPECT_TRUE(move_annotation(doc, 0, 0, 9'999'999, 0, {}));

    const cos::Document back = reloaded(doc);
    EXPECT_EQ(numbers(dict_of(back, {13, 0}), "Rect"),
              (std::vector<double>{9'999'999 + 30, 15, 9'999'999 + 50, 35}));
}

TEST(ResizeAnnotation, RescalesInkKeepingItsMargins) {
    cos::Document doc =
        with_objects("[10 0 R 11 0 R 12 0 R 13 0 R]",
                     "10 0 obj << /Type /Annot /Subtype /Ink /C [1 0 0] /Rect [-1 -1 11 11] "
                     "/InkList [[0 0 10 10]] >> "
                     "endobj\n"
                     "11 0 obj << /Type /Annot /Subtype /Stamp /Rect [0 0 10 10] >> endobj\n"
                     "12 0 obj << /Type /Annot /Subtype /Link /Rect [0 0 10 10] >> endobj\n"
                     "13 0 obj << /Type /Annot /Subtype /Ink /C [1 0 0] /Rect [0 0 10 10] /InkList "
                     "[[]] >> endobj\n");
    auto resized = resize_annotation(doc, 0, 0, {{122, 222}, {100, 100}}, kDated);
    ASSERT_TRUE(resized) << resized.error().message();
    const cos::Dictionary ink = dict_of(doc, {10, 0});
    EXPECT_EQ(*ink.get("InkList"), cos::Object::array({real_array({101, 101, 121, 221})}));
    EXPECT_EQ(numbers(ink, "Rect"), (std::vector<double>{100, 100, 122, 222}));
    EXPECT_TRUE(ink.contains_key("AP"));

    EXPECT_EQ(resize_annotation(doc, 0, 0, {{0, 0}, {0.5, 50}}, {}).error().message(),
              "invalid rectangle (too small)");
    EXPECT_TRUE(resize_annotation(doc, 0, 1, {{0, 0}, {0.5, 0.5}}, {}));
    EXPECT_EQ(numbers(dict_of(doc, {11, 0}), "Rect"), (std::vector<double>{0, 0, 0.5, 0.5}));
    EXPECT_EQ(resize_annotation(doc, 0, 1, {{0, 0}, {0, 5}}, {}).error().message(),
              "invalid rectangle (too small)");
    EXPECT_EQ(resize_annotation(doc, 0, 2, {{0, 0}, {5, 5}}, {}).error().message(),
              "Link comments can't be resized");
    EXPECT_EQ(resize_annotation(doc, 0, 3, {{0, 0}, {5, 5}}, {}).error().message(),
              "the drawing has no strokes");
}

TEST(ResizeAnnotation, ReattachesACalloutLineAndDropsInsetsOfPlainBoxes) {
    cos::Document doc = with_objects(
        "[10 0 R 11 0 R]",
        "10 0 obj << /Type /Annot /Subtype /FreeText /Rect [0 0 100 100] /DA (0 g /Helv 12 Tf) "
        "/Contents (hi) /CL [50 300 50 250 0 0] /RD [0 0 0 0] >> endobj\n"
        "11 0 obj << /Type /Annot /Subtype /Square /Rect [0 0 10 10] /RD [1 1 1 1] >> endobj\n");
    ASSERT_TRUE(resize_annotation(doc, 0, 0, {{0, 0}, {100, 50}}, {}));
    const cos::Dictionary callout = dict_of(doc, {10, 0});
    // The knee is above the box and within its width: the line meets the top edge's middle.
    EXPECT_EQ(numbers(callout, "CL"), (std::vector<double>{50, 300, 50, 250, 50, 50}));
    // Default border width 1: margin 10.5 around the start and the knee.
    EXPECT_EQ(numbers(callout, "Rect"), (std::vector<double>{0, 0, 100, 310.5}));
    EXPECT_EQ(numbers(callout, "RD"), (std::vector<double>{0, 0, 0, 260.5}));
    ASSERT_TRUE(resize_annotation(doc, 0, 1, {{0, 0}, {20, 20}}, {}));
    EXPECT_FALSE(dict_of(doc, {11, 0}).contains_key("RD"));
}

TEST(SetAnnotationContents, FitsATextBoxAndLeavesOtherKindsInPlace) {
    cos::Document doc = with_objects(
        "[10 0 R 11 0 R 12 0 R]",
        "10 0 obj << /Type /Annot /Subtype /Text /Rect [0 0 20 20] /RC (old) /AP << /N 20 0 R >> "
        ">> endobj\n"
        "11 0 obj << /Type /Annot /Subtype /FreeText /Rect [100 300 300 380] /BS << /W 1 >> "
        "/DA (0 g /Helv 10 Tf) /Contents (x) >> endobj\n"
        "12 0 obj << /Type /Annot /Subtype /FreeText /Rect [50 300 50 380] /DA (0 g /Helv 10 Tf) "
        ">> endobj\n"
        "20 0 obj << /Type /XObject /Subtype /Form /BBox [0 0 20 20] /Length 0 >> stream\n"
        "\nendstream endobj\n");
    ASSERT_TRUE(set_annotation_contents(doc, 0, 0, "caf\xC3\xA9", kDated));
    const cos::Dictionary note = dict_of(doc, {10, 0});
    EXPECT_EQ(cos::decode_text_string(*note.get("Contents")->as_string()), "caf\xC3\xA9");
    EXPECT_FALSE(note.contains_key("RC"));
    EXPECT_EQ(note.get("AP")->dict_of()->get_reference("N"), (cos::ObjectId{20, 0}));
    EXPECT_EQ(numbers(note, "Rect"), (std::vector<double>{0, 0, 20, 20}));

    // Three lines of 10 pt in a box 200 wide: 3 * 12 + 6 + 2 = 44 high, top-left kept.
    const std::string words(60, 'w');
    ASSERT_TRUE(set_annotation_contents(doc, 0, 1, "one\ntwo\nthree", kDated));
    EXPECT_EQ(numbers(dict_of(doc, {11, 0}), "Rect"), (std::vector<double>{100, 336, 300, 380}));
    EXPECT_TRUE(dict_of(doc, {11, 0}).contains_key("RC"));

    // No width: a short word gets the least width, one line.
    ASSERT_TRUE(set_annotation_contents(doc, 0, 2, "a", {}));
    EXPECT_EQ(numbers(dict_of(doc, {12, 0}), "Rect"), (std::vector<double>{50, 360, 90, 380}));
    ASSERT_TRUE(set_annotation_contents(doc, 0, 2, words + words, {}));
    EXPECT_EQ(numbers(dict_of(doc, {12, 0}), "Rect")[2], 90);  // the width is kept once set

    const cos::Document back = reloaded(doc);
    EXPECT_EQ(numbers(dict_of(back, {11, 0}), "Rect"), (std::vector<double>{100, 336, 300, 380}));
}

// Such a callout is not fitted but drawn again as it stands, which the generator declines:
// the new text stays and the box is untouched.
TEST(SetAnnotationContents, ACalloutWithoutUsableInsetsIsOnlyRedrawn) {
    cos::Document doc = with_objects(
        "[10 0 R 11 0 R]",
        "10 0 obj << /Type /Annot /Subtype /FreeText /Rect [0 0 200 100] /DA (0 g /Helv 10 Tf) "
        "/CL [10 10 20 20 30 30] >> endobj\n"
        "11 0 obj << /Type /Annot /Subtype /FreeText /Rect [0 0 200 100] /DA (0 g /Helv 10 Tf) "
        "/CL [10 10 20 20 30 30] /RD [0 -1 0 0] >> endobj\n");
    for (std::uint64_t i = 0; i < 2; ++i) {
        EXPECT_EQ(set_annotation_contents(doc, 0, i, "x", {}).error().message(),
                  "FreeText comments can't be restyled yet (their appearance can't be "
                  "regenerated)");
        const cos::Dictionary d = dict_of(doc, {static_cast<std::uint32_t>(10 + i), 0});
        EXPECT_EQ(numbers(d, "Rect"), (std::vector<double>{0, 0, 200, 100}));
        EXPECT_EQ(d.get("Contents")->as_string()->view(), "x");
    }
}

TEST(CommentState, LockMarkAndReviewReplies) {
    cos::Document doc = with_objects(
        "[10 0 R 11 0 R]",
        "10 0 obj << /Type /Annot /Subtype /Square /Rect [10 20 30 40] /C [1 0 0] /F 4.0 >> "
        "endobj\n"
        "11 0 obj << /Type /Annot /Subtype /Popup >> endobj\n");
    ASSERT_TRUE(set_annotation_locked(doc, 0, 0, true));
    EXPECT_EQ(dict_of(doc, {10, 0}).get_integer("F"), 132);
    ASSERT_TRUE(set_annotation_locked(doc, 0, 0, false));
    EXPECT_EQ(dict_of(doc, {10, 0}).get_integer("F"), 4);

    auto mark = mark_annotation(doc, 0, 0, true, "", kDated);
    ASSERT_TRUE(mark);
    EXPECT_EQ(*mark, 2u);
    const auto mark_ref = annots_of_page_3(doc)[2].as_reference();
    const cos::Dictionary reply = dict_of(doc, *mark_ref);
    EXPECT_EQ(cos::decode_text_string(*reply.get("Contents")->as_string()),
              "Marked set by unknown");
    EXPECT_FALSE(reply.contains_key("T"));
    EXPECT_EQ(reply.get_integer("F"), 30);
    EXPECT_EQ(cos::decode_text_string(*reply.get("StateModel")->as_string()), "Marked");
    EXPECT_EQ(mark_annotation(doc, 0, 1, true, "", {}).error().message(),
              "pop-ups can't be marked");

    ASSERT_TRUE(set_annotation_locked(doc, 0, 0, true));
    auto review = set_review_state(doc, 0, 0, ReviewState::Accepted, "Ann", kDated);
    ASSERT_TRUE(review);  // a locked comment can still be answered
    const cos::Dictionary state = dict_of(doc, *annots_of_page_3(doc)[*review].as_reference());
    EXPECT_EQ(keys_of(state),
              (std::vector<std::string>{"Type", "Subtype", "Rect", "Contents", "T", "M",
                                        "CreationDate", "NM", "P", "F", "IRT", "Name", "C", "State",
                                        "StateModel", "Subj", "AP"}));
    EXPECT_EQ(numbers(state, "Rect"), (std::vector<double>{10, 20, 30, 40}));
    EXPECT_EQ(cos::decode_text_string(*state.get("Contents")->as_string()), "Accepted set by Ann");
    EXPECT_EQ(state.get_integer("F"), 28);
    EXPECT_EQ(add_reply(doc, 0, 1, "x", "", {}, std::nullopt).error().message(),
              "pop-ups can't be replied to");

    const cos::Document back = reloaded(doc);
    EXPECT_EQ(page_annotations(back, {3, 0}).size(), 4u);
}

TEST(DeleteAnnotation, RemovesRepliesAtAnyDepthAndPopups) {
    cos::Document doc = with_objects("[10 0 R 11 0 R 12 0 R 13 0 R 14 0 R 15 0 R]",
                                     "10 0 obj << /Subtype /Text /Popup 11 0 R >> endobj\n"
                                     "11 0 obj << /Subtype /Popup /Parent 10 0 R >> endobj\n"
                                     "12 0 obj << /Subtype /Text /IRT 10 0 R /F 128 >> endobj\n"
                                     "13 0 obj << /Subtype /Text /IRT 12 0 R >> endobj\n"
                                     "14 0 obj << /Subtype /Square /Popup 16 0 R >> endobj\n"
                                     "15 0 obj << /Subtype /Square >> endobj\n"
                                     "16 0 obj << /Subtype /Popup >> endobj\n");
    ASSERT_TRUE(delete_annotation(doc, 0, 0));
    std::vector<cos::Object> left = annots_of_page_3(doc);
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0], cos::Object::reference(14, 0));
    EXPECT_EQ(left[1], cos::Object::reference(15, 0));
    ASSERT_TRUE(delete_annotation(doc, 0, 0));
    EXPECT_EQ(annots_of_page_3(doc), std::vector<cos::Object>{cos::Object::reference(15, 0)});
    ASSERT_TRUE(delete_annotation(doc, 0, 0));
    EXPECT_FALSE(dict_of(doc, {3, 0}).contains_key("Annots"));
    EXPECT_EQ(delete_annotation(doc, 0, 0).error().message(), "there is no comment 0 on page 0");
}

TEST(DeleteAnnotation, RefusesALockedCommentHeldInline) {
    cos::Document doc = with_objects("[<< /Subtype /Square /F 132 >> 10 0 R]",
                                     "10 0 obj << /Subtype /Square /F 128 >> endobj\n");
    EXPECT_EQ(delete_annotation(doc, 0, 0).error().message(), "the comment is locked");
    EXPECT_EQ(delete_annotation(doc, 0, 1).error().message(), "the comment is locked");
    EXPECT_EQ(annots_of_page_3(doc).size(), 2u);
}

TEST(EraseInk, CutsStrokesAndDeletesAnEmptyDrawing) {
    cos::Document doc =
        with_objects("[10 0 R 11 0 R 12 0 R]",
                     "10 0 obj << /Type /Annot /Subtype /Ink /C [1 0 0] /Rect [0 0 10 1] /InkList "
                     "[[0 0 10 0]] >> endobj\n"
                     "11 0 obj << /Type /Annot /Subtype /Ink /C [1 0 0] /Rect [0 0 10 1] /InkList "
                     "[[0 0 1 0]] /Popup 12 0 R "
                     ">> endobj\n"
                     "12 0 obj << /Type /Annot /Subtype /Popup /Parent 11 0 R >> endobj\n");
    auto untouched = erase_ink(doc, 0, 0, {{50, 50}}, 1, kDated);
    ASSERT_TRUE(untouched);
    EXPECT_FALSE(*untouched);
    auto cut = erase_ink(doc, 0, 0, {{5, 0}}, 1, kDated);
    ASSERT_TRUE(cut) << cut.error().message();
    EXPECT_TRUE(*cut);
    const cos::Dictionary erased = dict_of(doc, {10, 0});
    const cos::Object* ink = erased.get("InkList");
    ASSERT_EQ(ink->as_array()->size(), 2u);
    const std::vector<double> first = numbers_of(*(*ink->as_array())[0].as_array());
    const std::vector<double> second = numbers_of(*(*ink->as_array())[1].as_array());
    EXPECT_EQ(first.front(), 0);
    EXPECT_EQ(first[first.size() - 2], 3.5);
    EXPECT_EQ(second.front(), 6.5);
    EXPECT_EQ(second[second.size() - 2], 10);
    EXPECT_EQ(numbers(dict_of(doc, {10, 0}), "Rect"), (std::vector<double>{-1.5, -1.5, 11.5, 1.5}));

    EXPECT_EQ(erase_ink(doc, 0, 1, {}, 1, {}).error().message(), "invalid eraser path");
    EXPECT_EQ(erase_ink(doc, 0, 2, {}, 0, {}).error().message(), "only drawings can be erased");
    ASSERT_TRUE(erase_ink(doc, 0, 1, {{0, 0}, {1, 0}}, 2, {}));
    EXPECT_EQ(annots_of_page_3(doc), std::vector<cos::Object>{cos::Object::reference(10, 0)});
}

TEST(CommentStyle, RestyleFillAndProperties) {
    cos::Document doc = with_objects(
        "[10 0 R 11 0 R 12 0 R 13 0 R]",
        "10 0 obj << /Type /Annot /Subtype /Square /Rect [0 0 50 50] /CA 0.5 /Border [0 0 2] >> "
        "endobj\n"
        "11 0 obj << /Type /Annot /Subtype /Line /C [0 0 1] /Rect [100 100 200 100] /L [100 100 "
        "200 100] >> "
        "endobj\n"
        "12 0 obj << /Type /Annot /Subtype /Text /Rect [0 0 20 20] >> endobj\n"
        "13 0 obj << /Type /Annot /Subtype /Square /Rect [0 0 50] >> endobj\n");
    CommentStyleChange change;
    change.colour = Rgb{2, -1, 0.5};
    change.opacity = 1;
    change.border_width = -3;
    ASSERT_TRUE(set_comment_style(doc, 0, 0, change, kDated));
    const cos::Dictionary square = dict_of(doc, {10, 0});
    EXPECT_EQ(*square.get("C"), real_array({1, 0, 0.5}));
    EXPECT_FALSE(square.contains_key("CA"));
    EXPECT_FALSE(square.contains_key("Border"));
    EXPECT_TRUE(square.contains_key("AP"));

    CommentStyleChange endings;
    endings.line_endings = std::vector<LineEnding>{LineEnding::Square, LineEnding::Square};
    auto restyled = set_comment_style(doc, 0, 1, endings, {});
    ASSERT_TRUE(restyled) << restyled.error().message();
    EXPECT_EQ(numbers(dict_of(doc, {11, 0}), "Rect"),
              (std::vector<double>{89.5, 89.5, 210.5, 110.5}));
    EXPECT_EQ(set_comment_style(doc, 0, 0, endings, {}).error().message(),
              "this comment has no line endings to change");
    CommentStyleChange bad;
    bad.colour = Rgb{1e7, 0, 0};
    EXPECT_EQ(set_comment_style(doc, 0, 0, bad, {}).error().message(), "invalid style");

    ASSERT_TRUE(set_fill_colour(doc, 0, 0, Rgb{2, -1, 0.5}, {}));
    EXPECT_EQ(*dict_of(doc, {10, 0}).get("IC"), real_array({1, 0, 0.5}));
    EXPECT_EQ(set_fill_colour(doc, 0, 0, Rgb{NAN, 0, 0}, {}).error().message(),
              "invalid fill colour");
    EXPECT_EQ(set_fill_colour(doc, 0, 1, std::nullopt, {}).error().message(),
              "only rectangles, ovals and polygons can be filled");
    EXPECT_EQ(set_fill_colour(doc, 0, 3, Rgb{1, 0, 0}, {}).error().message(),
              "Square comments can't be restyled yet (their appearance can't be regenerated)");

    ASSERT_TRUE(set_comment_properties(doc, 0, 2, std::string("Ann"), std::string(""),
                                       NoteIcon::Key, kDated));
    const cos::Dictionary note = dict_of(doc, {12, 0});
    EXPECT_EQ(note.get_name("Name"), std::optional<std::string_view>("Key"));
    EXPECT_EQ(note.get("Subj")->as_string()->view(), "");
    EXPECT_TRUE(note.contains_key("AP"));
    EXPECT_EQ(set_comment_properties(doc, 0, 0, std::nullopt, std::nullopt, NoteIcon::Key, {})
                  .error()
                  .message(),
              "only sticky notes have an icon");

    ASSERT_TRUE(set_annotation_locked(doc, 0, 0, true));
    EXPECT_EQ(set_comment_style(doc, 0, 0, bad, {}).error().message(), "the comment is locked");
    EXPECT_EQ(set_fill_colour(doc, 0, 0, Rgb{NAN, 0, 0}, {}).error().message(),
              "the comment is locked");
}

TEST(ReplaceText, StrikeOutWithAGroupedCaret) {
    cos::Document doc = with_objects("", "");
    AnnotStyle style;
    style.colour = Rgb{1, 0, 0};
    auto made = create_replace_text(doc, 0, {{100, 700, 200, 700, 100, 688, 200, 688}}, "new",
                                    "Ann", style, style, kDated);
    ASSERT_TRUE(made);
    EXPECT_EQ(*made, 0u);
    const std::vector<cos::Object> annots = annots_of_page_3(doc);
    ASSERT_EQ(annots.size(), 2u);
    const cos::Dictionary strike = dict_of(doc, *annots[0].as_reference());
    const cos::Dictionary caret = dict_of(doc, *annots[1].as_reference());
    EXPECT_EQ(strike.get_name("IT"), std::optional<std::string_view>("StrikeOutTextEdit"));
    EXPECT_EQ(caret.get_reference("IRT"), annots[0].as_reference());
    EXPECT_EQ(caret.get_name("RT"), std::optional<std::string_view>("Group"));
    const std::vector<double> rect = numbers(caret, "Rect");
    ASSERT_EQ(rect.size(), 4u);
    EXPECT_NEAR(rect[0], 196.4, 1e-9);
    EXPECT_NEAR(rect[1], 683.68, 1e-9);
    EXPECT_NEAR(rect[2], 203.6, 1e-9);
    EXPECT_NEAR(rect[3], 690.88, 1e-9);
    EXPECT_EQ(create_replace_text(doc, 0, {}, "x", "", style, style, {}).error().message(),
              "select the text to replace first");
}

TEST(OrientStamp, TurnsOnlyPictureStampsAndKeepsTheTurnWhenRedrawn) {
    cos::Document doc = with_objects(
        "[10 0 R 11 0 R]",
        "10 0 obj << /Type /Annot /Subtype /Stamp /Rect [0 0 40 20] /OVPicture 30 0 R "
        "/OVPictureSize [40 20] /AP << /N 20 0 R >> >> endobj\n"
        "11 0 obj << /Type /Annot /Subtype /Square /Rect [0 0 40 20] >> endobj\n"
        "20 0 obj << /Type /XObject /Subtype /Form /BBox [0 0 40 20] /Length 0 >> stream\n"
        "\nendstream endobj\n"
        "30 0 obj << /Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray "
        "/BitsPerComponent 8 /Length 1 >> stream\nA\nendstream endobj\n");
    EXPECT_TRUE(orient_stamp(doc, 7, 7, 45));
    EXPECT_EQ(orient_stamp(doc, 0, 1, 90).error().message(),
              "only a picture stamp can be oriented");
    ASSERT_TRUE(orient_stamp(doc, 0, 0, 270));
    const cos::Dictionary stamp = dict_of(doc, {10, 0});
    auto redrawn = generate_oriented_appearance(doc, stamp);
    if (redrawn) {
        EXPECT_EQ(*redrawn->as_stream()->dict.get("Matrix"), real_array({0, -1, 1, 0, 0, 0}));
    }
}

}  // namespace
}  // namespace kv::annot
