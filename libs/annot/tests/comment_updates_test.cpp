#include "annot/comment_updates.h"

#include <gtest/gtest.h>

#include <cmath>

#include "annot/comment_dict.h"
#include "annot/tests/doc_fixtures.h"

namespace kv::annot {
namespace {

using namespace kv::annot::testing;

const EditMeta kDated{"", std::string("D:20260102030405Z")};

cos::Document with_comment(std::string_view comment) {
    return three_pages("[10 0 R]",
                       "10 0 obj " + std::string(comment) + " endobj\n11 0 obj [1 2] endobj\n");
}

TEST(CommentUpdates, EveryWriterRefusesAnObjectThatIsNotADictionary) {
    cos::Document doc = with_comment("<< /Subtype /Square >>");
    const cos::ObjectId array{11, 0};
    const std::string message = "object 11 0 R is not a dictionary";
    EXPECT_EQ(set_interior_colour(doc, array, Rgb{1, 0, 0}, {}).error().message(), message);
    EXPECT_EQ(set_annotation_rect(doc, array, {0, 0, 1, 1}, {}).error().message(), message);
    EXPECT_EQ(write_ink_strokes(doc, array, {}, {0, 0, 1, 1}, {}).error().message(), message);
    EXPECT_EQ(apply_comment_style(doc, array, {}, {}).error().message(), message);
    EXPECT_EQ(move_popup_rect(doc, array, 1, 1).error().message(), message);
    EXPECT_EQ(attach_replacement_caret(doc, array, {10, 0}).error().message(), message);
    EXPECT_EQ(set_popup_link(doc, 11, 10).error().message(), message);
    EXPECT_EQ(*doc.get_object(11),
              cos::Object::array({cos::Object::integer(1), cos::Object::integer(2)}));
}

TEST(CommentUpdates, InteriorColourRectAndInk) {
    cos::Document doc = with_comment("<< /Subtype /Square /IC [0 0 1] /M (old) >>");
    ASSERT_TRUE(set_interior_colour(doc, {10, 0}, Rgb{1.5, -0.2, 0.5}, {}));
    EXPECT_EQ(*dict_of(doc, {10, 0}).get("IC"), real_array({1, 0, 0.5}));
    EXPECT_EQ(dict_of(doc, {10, 0}).get("M")->as_string()->view(), "old");
    ASSERT_TRUE(set_interior_colour(doc, {10, 0}, std::nullopt, kDated));
    EXPECT_FALSE(dict_of(doc, {10, 0}).contains_key("IC"));
    EXPECT_EQ(dict_of(doc, {10, 0}).get("M")->as_string()->view(), "D:20260102030405Z");

    ASSERT_TRUE(set_annotation_rect(doc, {10, 0}, {50, 60, 10, 20}, kDated));
    EXPECT_EQ(*dict_of(doc, {10, 0}).get("Rect"), real_array({50, 60, 10, 20}));

    ASSERT_TRUE(write_ink_strokes(doc, {10, 0}, {{{1, 2}, {3, 4}}, {{5, 6}}}, {0, 0, 9, 9}, {}));
    EXPECT_EQ(*dict_of(doc, {10, 0}).get("InkList"),
              cos::Object::array({real_array({1, 2, 3, 4}), real_array({5, 6})}));
}

TEST(CommentUpdates, PopupLinkMoveAndReplacementCaret) {
    cos::Document doc =
        three_pages("",
                    "10 0 obj << /Subtype /Caret /Subj (x) >> endobj\n"
                    "12 0 obj << /Subtype /Popup /Rect [0 0 10 10 20 20] >> endobj\n"
                    "13 0 obj << /Subtype /Popup >> endobj\n");
    ASSERT_TRUE(move_popup_rect(doc, {12, 0}, 5, -1));
    EXPECT_EQ(*dict_of(doc, {12, 0}).get("Rect"),
              cos::Object::array({cos::Object::real(5), cos::Object::real(-1),
                                  cos::Object::real(15), cos::Object::real(9),
                                  cos::Object::integer(20), cos::Object::integer(20)}));
    ASSERT_TRUE(move_popup_rect(doc, {13, 0}, 5, -1));
    EXPECT_FALSE(dict_of(doc, {13, 0}).contains_key("Rect"));

    ASSERT_TRUE(set_popup_link(doc, 10, 12));
    ASSERT_TRUE(attach_replacement_caret(doc, {10, 0}, {14, 0}));
    const cos::Dictionary caret = dict_of(doc, {10, 0});
    EXPECT_EQ(keys_of(caret), (std::vector<std::string>{"Subtype", "Subj", "Popup", "IRT", "RT"}));
    EXPECT_EQ(caret.get("Subj")->as_string()->view(), "Replace Text");
    EXPECT_EQ(caret.get_reference("IRT"), cos::ObjectId(14, 0));
}

TEST(ApplyCommentStyle, ChangesColourOpacityWidthAndEndings) {
    cos::Document doc = with_comment(
        "<< /Subtype /FreeText /DA (0 0 1 rg /Helv 14 Tf) /Contents (hi) /CA 0.5 "
        "/BS << /S /D /D [3 1] /W 2 >> /Border [0 0 1] >>");
    StyleChange change;
    change.colour = Rgb{1, 0, 0};
    change.free_text = true;
    change.opacity = 1;
    change.border_width = -2;
    ASSERT_TRUE(apply_comment_style(doc, {10, 0}, change, kDated));
    const cos::Dictionary d = dict_of(doc, {10, 0});
    EXPECT_EQ(d.get("DA")->as_string()->view(), "1 0 0 rg /Helv 14 Tf");
    EXPECT_FALSE(d.contains_key("C"));
    EXPECT_FALSE(d.contains_key("CA"));
    EXPECT_FALSE(d.contains_key("Border"));
    EXPECT_TRUE(d.contains_key("RC"));
    const cos::Dictionary* bs = d.get("BS")->as_dictionary();
    EXPECT_EQ(keys_of(*bs), (std::vector<std::string>{"S", "D", "W"}));
    EXPECT_EQ(*bs->get("W"), cos::Object::real(0));
    EXPECT_EQ(d.get("M")->as_string()->view(), "D:20260102030405Z");

    StyleChange quarter;
    quarter.opacity = 0.25;
    quarter.colour = Rgb{0, 2, 0};
    ASSERT_TRUE(apply_comment_style(doc, {10, 0}, quarter, {}));
    EXPECT_EQ(*dict_of(doc, {10, 0}).get("CA"), cos::Object::real(0.25));
    EXPECT_EQ(*dict_of(doc, {10, 0}).get("C"), real_array({0, 1, 0}));
}

TEST(ApplyCommentStyle, GrowsALineRectangleForItsEndings) {
    cos::Document doc = with_comment(
        "<< /Subtype /Line /L [100 100 200 100] /Rect [100 100 200 100] /BS << /W 1 >> >>");
    StyleChange none;
    none.line_endings = std::vector<LineEnding>{LineEnding::None, LineEnding::None};
    ASSERT_TRUE(apply_comment_style(doc, {10, 0}, none, {}));
    EXPECT_EQ(*dict_of(doc, {10, 0}).get("Rect"),
              cos::Object::array({cos::Object::integer(100), cos::Object::integer(100),
                                  cos::Object::integer(200), cos::Object::integer(100)}));
    StyleChange arrow;
    arrow.line_endings = std::vector<LineEnding>{LineEnding::OpenArrow, LineEnding::None};
    ASSERT_TRUE(apply_comment_style(doc, {10, 0}, arrow, {}));
    EXPECT_EQ(*dict_of(doc, {10, 0}).get("Rect"), real_array({89.5, 89.5, 210.5, 110.5}));
    EXPECT_EQ(*dict_of(doc, {10, 0}).get("LE"),
              line_endings_array(LineEnding::OpenArrow, LineEnding::None));
}

TEST(BorderStyle, SolidWithANonNegativeWidth) {
    cos::Dictionary d;
    set_border_style(d, std::nan(""));
    const cos::Dictionary* bs = d.get("BS")->as_dictionary();
    EXPECT_EQ(keys_of(*bs), (std::vector<std::string>{"W", "S"}));
    EXPECT_EQ(*bs->get("W"), cos::Object::real(0));
    set_border_style(d, 2.5);
    EXPECT_EQ(*d.get("BS")->as_dictionary()->get("W"), cos::Object::real(2.5));
}

}  // namespace
}  // namespace kv::annot
