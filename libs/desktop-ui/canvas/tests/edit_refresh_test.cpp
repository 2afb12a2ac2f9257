#include "desktop-ui/canvas/edit_refresh.h"

#include <gtest/gtest.h>

namespace desktop_ui {
namespace {

using kv::engine::DocumentEdit;
using kv::engine::EditKind;

TEST(EditRefresh, ScopeByLabel) {
    struct Case {
        std::string_view label;
        RefreshScope scope;
    };
    const Case cases[] = {
        {"Add highlight", RefreshScope::OnePage}, {"Add sticky note", RefreshScope::OnePage},
        {"Move objects", RefreshScope::OnePage},  {"Set status Accepted", RefreshScope::OnePage},
        {"Fill in {name}", RefreshScope::Fields}, {"Add field", RefreshScope::Fields},
        {"Rotate pages", RefreshScope::Reload},   {"Delete pages", RefreshScope::Reload},
        {"Add bookmark", RefreshScope::Reload},   {"Flatten comments", RefreshScope::Reload},
    };
    for (const auto& c : cases) EXPECT_EQ(refresh_scope(c.label), c.scope) << c.label;
}

TEST(EditRefresh, SelectionAfterPageEdits) {
    DocumentEdit move;
    move.kind = EditKind::MovePages;
    move.pages = {1, 4, 4};
    move.target = 5;
    EXPECT_EQ(selection_after_edit(move, 6), (std::vector<std::uint64_t>{4, 5}));

    DocumentEdit blank;
    blank.kind = EditKind::InsertBlankPage;
    blank.target = 40;
    EXPECT_EQ(selection_after_edit(blank, 7), (std::vector<std::uint64_t>{6}));

    DocumentEdit del;
    del.kind = EditKind::DeletePages;
    del.pages = {0};
    EXPECT_EQ(selection_after_edit(del, 3), std::vector<std::uint64_t>{});

    DocumentEdit rotate;
    rotate.kind = EditKind::RotatePages;
    EXPECT_EQ(selection_after_edit(rotate, 3), std::nullopt);
}

TEST(EditRefresh, FieldRefreshTouchesOnlyChangedFields) {
    const std::vector<FieldState> before = {
        {"name", {"Ann"}, {0}, "text"},
        {"city", {"Oslo"}, {1, 2}, "text"},
        {"gone", {}, {3}, "check"},
    };
    std::vector<FieldState> after = before;
    after.pop_back();                   // removed: its page is refreshed
    after[0].values = {"Bob"};          // value changed: page and mark
    after[1].rest = "text, read-only";  // properties only: pages, no mark
    after.push_back({"new", {}, {5, std::nullopt}, "text"});
    const FieldRefresh r = field_refresh(before, after);
    EXPECT_EQ(r.pages, (std::set<std::uint64_t>{0, 1, 2, 3, 5}));
    EXPECT_EQ(r.changed,
              (std::vector<std::pair<std::string, std::uint64_t>>{{"name", 0}, {"new", 5}}));
}

TEST(EditRefresh, Texts) {
    EXPECT_EQ(code_point_text(0xE9), "U+00E9");
    EXPECT_EQ(code_point_text(0x1F600), "U+1F600");
    EXPECT_EQ(move_failure_sentence("vertical text cannot be moved in a group"),
              "Vertical text cannot be moved with this selection.");
    EXPECT_EQ(move_failure_sentence("anything"),
              "These objects could not be moved. Select them again and try a smaller move.");
}

}  // namespace
}  // namespace desktop_ui
