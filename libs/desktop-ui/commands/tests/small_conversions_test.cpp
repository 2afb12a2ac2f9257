#include "desktop-ui/commands/small_conversions.h"

#include <gtest/gtest.h>

namespace desktop_ui {
namespace {

using kv::engine::EditKind;

TEST(SmallConversions, TagPropertiesEdit) {
    TagAttributes start;
    start.object = 12;
    start.values[0] = "P";
    TagAttributes edited = start;
    EXPECT_FALSE(tag_properties_edit(start, edited));

    edited.values[4] = "de-DE";  // language only: one plain edit
    auto one = tag_properties_edit(start, edited);
    ASSERT_TRUE(one);
    EXPECT_EQ(one->kind, EditKind::SetTagProperties);
    EXPECT_EQ(one->target, 4u);
    EXPECT_EQ(one->value, "de-DE");

    edited.values[1] = "Intro";  // title and language: a group, title first
    auto group = tag_properties_edit(start, edited);
    ASSERT_TRUE(group);
    EXPECT_EQ(group->kind, EditKind::Batch);
    EXPECT_EQ(group->label, "Change tag properties");
    ASSERT_EQ(group->members.size(), 2u);
    EXPECT_EQ(group->members[0].target, 1u);

    TagAttributes cleared = start;
    cleared.values[2] = "";  // never set: nothing to remove
    EXPECT_FALSE(tag_properties_edit(start, cleared));
    start.values[2] = "old";
    auto removal = tag_properties_edit(start, cleared);
    ASSERT_TRUE(removal);
    EXPECT_EQ(removal->value, std::nullopt);
    EXPECT_EQ(lock_level_label_english(3), "Locked");
}

}  // namespace
}  // namespace desktop_ui
