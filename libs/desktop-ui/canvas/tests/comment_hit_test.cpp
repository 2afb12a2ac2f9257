#include "desktop-ui/canvas/comment_hit.h"

#include <gtest/gtest.h>

namespace desktop_ui {
namespace {

using kv::render::CommentEntry;

// A letter page drawn at one point per point, top-left at the origin.
PageHitContext letter_page() {
    PageHitContext c;
    c.placement = {{0, 0, 612, 792}, 612, 792, 0};
    c.geometry = {0, 0, 612, 792, 612, 792, 0};
    return c;
}

CommentEntry comment(std::string subtype, std::array<float, 4> rect) {
    CommentEntry e;
    e.subtype = std::move(subtype);
    e.rect = rect;
    return e;
}

TEST(CommentHit, MarginTopmostRepliesAndPopups) {
    const PageHitContext c = letter_page();
    // A square from x 100..200, page y 592..692 → screen y 100..200.
    std::vector<CommentEntry> list = {comment("Square", {100, 592, 200, 692}),
                                      comment("Circle", {150, 592, 250, 692})};
    EXPECT_EQ(annotation_at_point(c, list, {97, 150}), &list[0]);  // 3 points outside still hits
    EXPECT_EQ(annotation_at_point(c, list, {96.9f, 150}), nullptr);
    EXPECT_EQ(annotation_at_point(c, list, {175, 150}), &list[1]);  // the later one is on top
    list.push_back(comment("Popup", {0, 0, 612, 792}));
    list.push_back(comment("Text", {0, 0, 612, 792}));
    list.back().in_reply_to = "1 0 R";
    EXPECT_EQ(annotation_at_point(c, list, {10, 10}), nullptr);
    PageHitContext read_only = c;
    read_only.read_only = true;
    EXPECT_EQ(annotation_at_point(read_only, list, {150, 150}), nullptr);
}

TEST(CommentHit, HighlightOnlyOverItsQuads) {
    const PageHitContext c = letter_page();
    CommentEntry h = comment("Highlight", {100, 500, 300, 700});
    h.quad_points = {{100, 700, 300, 700, 100, 680, 300, 680},
                     {100, 520, 300, 520, 100, 500, 300, 500}};
    const std::vector<CommentEntry> list = {h};
    EXPECT_NE(annotation_at_point(c, list, {200, 100}), nullptr);  // screen y 92..112
    EXPECT_EQ(annotation_at_point(c, list, {200, 200}), nullptr);  // between the lines
}

TEST(CommentHit, ResizeHandlesOnlyForBoxes) {
    const PageHitContext c = letter_page();
    const CommentEntry square = comment("Square", {100, 592, 200, 692});
    EXPECT_EQ(comment_handle_at(c, &square, {150, 93}), (HandleSides{0, -1}));
    const CommentEntry note = comment("Text", {100, 592, 200, 692});
    EXPECT_EQ(comment_handle_at(c, &note, {150, 93}), std::nullopt);
    PageHitContext locked = c;
    locked.may_annotate = false;
    EXPECT_EQ(comment_handle_at(locked, &square, {150, 93}), std::nullopt);
}

}  // namespace
}  // namespace desktop_ui
