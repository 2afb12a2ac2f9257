#include "desktop-ui/panels/document_history.h"

#include <gtest/gtest.h>

namespace desktop_ui {
namespace {

TEST(DocumentHistory, OffersEarlierRevisionsNewestFirstAtMostTwelve) {
    using V = std::vector<std::uint32_t>;
    EXPECT_EQ(revision_buttons_shown(0), V{});
    EXPECT_EQ(revision_buttons_shown(1), V{});
    EXPECT_EQ(revision_buttons_shown(2), V{1});
    EXPECT_EQ(revision_buttons_shown(14), (V{13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2}));
    EXPECT_EQ(revision_buttons_shown(20), (V{19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8}));
    EXPECT_EQ(view_revision_label(7), "View revision 7");
}

}  // namespace
}  // namespace desktop_ui
