#include "desktop-ui/panels/bookmark_tree.h"

#include <gtest/gtest.h>

namespace desktop_ui {
namespace {

BookmarkNode node(std::string title, std::vector<BookmarkNode> children = {}) {
    BookmarkNode n;
    n.title = std::move(title);
    n.children = std::move(children);
    return n;
}

TEST(BookmarkTree, OpenStates) {
    EXPECT_TRUE(bookmark_default_open(0, false));  // top level: open although stored closed
    EXPECT_FALSE(bookmark_default_open(1, false));
    EXPECT_TRUE(bookmark_default_open(1, true));
    EXPECT_TRUE(bookmark_open_by_request(5, -1));  // -1: every level
    EXPECT_TRUE(bookmark_open_by_request(0, 1));
    EXPECT_FALSE(bookmark_open_by_request(1, 1));
    EXPECT_FALSE(bookmark_open_by_request(0, 0));
}

TEST(BookmarkTree, LabelsAndMeasures) {
    auto six = [](std::string_view t) {
        float n = 0;
        for (unsigned char c : t)
            if ((c & 0xC0) != 0x80) n += 6;
        return n;
    };
    EXPECT_EQ(fit_bookmark_label("xii", 72, six), "xii");
    EXPECT_EQ(fit_bookmark_label(std::string(20, 'a'), 72, six),
              std::string(11, 'a') + "\xE2\x80\xA6");
    const auto long_label = fit_bookmark_label(std::string(65, 'b'), 1e6f, six);
    EXPECT_EQ(long_label, std::string(63, 'b') + "\xE2\x80\xA6");  // past 64 characters always cut
    EXPECT_EQ(bookmark_title_wrap(300, 16, 30), 300 - 16 - 20 - 30 - 12);
    EXPECT_EQ(bookmark_title_wrap(50, 32, 30), 60);
    EXPECT_EQ(bookmark_row_height(10), 28);
    EXPECT_EQ(bookmark_row_height(40), 52);
    EXPECT_EQ(mirror_in_row({16, 32}, 0, 200), (XRange{168, 184}));
}

TEST(BookmarkTree, MatchesKeepAncestorsAndTheRenamedRow) {
    const std::vector<BookmarkNode> outline{node("Intro", {node("Scope"), node("Terms")}),
                                            node("Budget")};
    auto fold = [](std::string_view s) {
        std::string o(s);
        for (char& c : o) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return o;
    };
    const auto m = bookmark_matches(outline, "term", fold, std::nullopt);
    EXPECT_EQ(m, (std::set<BookmarkPath>{{0}, {0, 1}}));
    const auto r = bookmark_matches(outline, "zzz", fold, BookmarkRename{{0, 0}, "x"});
    EXPECT_EQ(r, (std::set<BookmarkPath>{{0}, {0, 0}}));
}

TEST(BookmarkTree, ContextMenuEnabledStates) {
    const auto first = bookmark_context_entries(4, 0, 3, 0);
    ASSERT_EQ(first.size(), 9u);
    EXPECT_EQ(first[1].label, "Set to current page (5)");
    EXPECT_FALSE(first[3].enabled);  // move up
    EXPECT_TRUE(first[4].enabled);   // move down
    EXPECT_FALSE(first[5].enabled);  // indent
    EXPECT_FALSE(first[6].enabled);  // outdent at the top level
    const auto last = bookmark_context_entries(0, 2, 3, 1);
    EXPECT_TRUE(last[3].enabled);
    EXPECT_FALSE(last[4].enabled);
    EXPECT_TRUE(last[6].enabled);
}

}  // namespace
}  // namespace desktop_ui
