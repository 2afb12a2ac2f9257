#include "desktop-ui/comments/comment_props.h"

#include <gtest/gtest.h>

#include "engine/comment_edit_data.h"

namespace desktop_ui::comments {
namespace {

CommentPropsState square(bool locked) {
    CommentPropsState s;
    s.page = 2;
    s.annotation = 5;
    s.initial.subtype = "Square";
    s.initial.colour = kv::annot::Rgb{1, 0, 0};
    s.initial.border_width = 1;
    s.initial.can_regenerate = true;
    s.initial.fillable = true;
    s.initial.locked = locked;
    s.initial.author = "Ann";
    s.edited = s.initial;
    return s;
}

TEST(CommentProps, OnlyChangedPropertiesBecomeEditsAroundTheLock) {
    auto s = square(false);
    EXPECT_FALSE(comment_property_edit(s)) << "nothing changed";

    s.edited.colour = kv::annot::Rgb{0, 0, 1};
    const auto one = comment_property_edit(s);
    ASSERT_TRUE(one);
    EXPECT_EQ(one->kind, kv::engine::EditKind::RestyleComment);
    EXPECT_TRUE(one->annotation->restyle.colour);
    EXPECT_FALSE(one->annotation->restyle.border_width) << "unchanged values stay as they are";
    EXPECT_EQ(one->annotation->comment, 5u);

    // Locking comes after the other changes; unlocking before them.
    s.edited.locked = true;
    s.edited.author = "Bo";
    const auto locked = comment_property_edit(s);
    ASSERT_TRUE(locked);
    ASSERT_EQ(locked->kind, kv::engine::EditKind::Batch);
    ASSERT_EQ(locked->members.size(), 3u);
    EXPECT_EQ(locked->members[1].kind, kv::engine::EditKind::SetNoteIcon);
    EXPECT_EQ(locked->members[1].annotation->new_author, "Bo");
    EXPECT_EQ(locked->members.back().kind, kv::engine::EditKind::SetCommentLock);
    EXPECT_TRUE(locked->members.back().flag);

    auto u = square(true);
    u.edited.locked = false;
    u.edited.interior_colour = kv::annot::Rgb{1, 1, 1};
    const auto unlocked = comment_property_edit(u);
    ASSERT_TRUE(unlocked);
    ASSERT_EQ(unlocked->members.size(), 2u);
    EXPECT_EQ(unlocked->members.front().kind, kv::engine::EditKind::SetCommentLock);
    EXPECT_FALSE(unlocked->members.front().flag);
    EXPECT_EQ(unlocked->members[1].kind, kv::engine::EditKind::SetCommentFill);
}

}  // namespace
}  // namespace desktop_ui::comments
