#include "mardel-ui/dock_layout.h"

#include <gtest/gtest.h>

#include "dock_test_layouts.h"

namespace mardel_ui::testing {
namespace {

TEST(DockTree, SplitCenterInsertsRightAfterAnchorAndShowsIt) {
    N root = tabs({A, B, C}, 2);
    ASSERT_TRUE(
        insert_beside_anchor(root, StackEntry<P>{D}, A, Place::split(DockPlacement::Center)));
    EXPECT_EQ(root, tabs({A, D, B, C}, 1));
}

TEST(DockTree, TabBeforeAPanelOfAnotherGroupAppends) {
    N root = hsplit(tabs({A, B}), tabs({C}));
    ASSERT_TRUE(insert_beside_anchor(root, StackEntry<P>{D}, A, Place::tab(C)));
    EXPECT_EQ(root, hsplit(tabs({A, B, D}, 2), tabs({C})));
    ASSERT_TRUE(insert_beside_anchor(root, StackEntry<P>{E}, A, Place::tab(B)));
    EXPECT_EQ(root, hsplit(tabs({A, E, B, D}, 1), tabs({C})));
}

TEST(DockTree, StackKeepsEntryFlagsUnlessWrapped) {
    N root = stack({{A, true, std::nullopt}, {B, false, 30.0f}});
    ASSERT_TRUE(insert_beside_anchor(root, StackEntry<P>{C, false, 12.0f}, A, Place::tab(B)));
    EXPECT_EQ(root, stack({{A, true, std::nullopt}, {C, false, 12.0f}, {B, false, 30.0f}}));

    N wrapped = stack({{A, true, std::nullopt}});
    ASSERT_TRUE(insert_beside_anchor(wrapped, StackEntry<P>{C, false, 12.0f}, A,
                                     Place::split(DockPlacement::Left)));
    EXPECT_EQ(wrapped, hsplit(tabs({C}), stack({{A, true, std::nullopt}})));
    EXPECT_FALSE(insert_beside_anchor(wrapped, StackEntry<P>{D}, F, Place::tab()));
}

TEST(DockTree, SidesChooseAxisAndOrder) {
    struct Case {
        DockPlacement side;
        N expected;
    };
    const Case cases[] = {
        {DockPlacement::Left, hsplit(tabs({B}), tabs({A}))},
        {DockPlacement::Right, hsplit(tabs({A}), tabs({B}))},
        {DockPlacement::Top, vsplit(tabs({B}), tabs({A}))},
        {DockPlacement::Bottom, vsplit(tabs({A}), tabs({B}))},
    };
    for (const auto& c : cases) {
        N root = tabs({A});
        ASSERT_TRUE(insert_beside_anchor(root, StackEntry<P>{B}, A, Place::split(c.side)));
        EXPECT_EQ(root, c.expected) << static_cast<int>(c.side);
    }
}

TEST(DockTree, RemovingTabsKeepsTheShownPanel) {
    // Active last tab removed: the new last one shows.
    auto r = remove_panel_from_tree(tabs({A, B, C}, 2), C);
    EXPECT_EQ(r.tree, tabs({A, B}, 1));
    EXPECT_EQ(r.removed, (StackEntry<P>{C, true, std::nullopt}));
    // A tab before the active one: the same panel stays shown.
    r = remove_panel_from_tree(tabs({A, B, C}, 2), A);
    EXPECT_EQ(r.tree, tabs({B, C}, 1));
    // The active tab in the middle: its index now names its right neighbour.
    r = remove_panel_from_tree(tabs({A, B, C}, 1), B);
    EXPECT_EQ(r.tree, tabs({A, C}, 1));
}

TEST(DockTree, RemovalCollapsesSplitsAndSweepsEmptyGroups) {
    auto r = remove_panel_from_tree(hsplit(tabs({A}), tabs({B}), SplitSize::fixed_first(200)), B);
    EXPECT_EQ(r.tree, tabs({A}));

    r = remove_panel_from_tree(vsplit(hsplit(tabs({}), tabs({A})), stack({})), F);
    EXPECT_EQ(r.tree, tabs({A}));
    EXPECT_FALSE(r.removed);

    r = remove_panel_from_tree(stack({{A, false, 40.0f}}), A);
    EXPECT_FALSE(r.tree);
    EXPECT_EQ(r.removed, (StackEntry<P>{A, false, 40.0f}));
}

TEST(DockTree, LocateAloneOnTheRightOfASplit) {
    const N root = hsplit(vsplit(tabs({A, B}), tabs({C})), tabs({D}), SplitSize::fixed_second(330));
    auto loc = locate_panel(root, D);
    ASSERT_TRUE(loc);
    EXPECT_EQ(loc->anchor, A);
    EXPECT_EQ(loc->placement, Place::split(DockPlacement::Right));
    EXPECT_EQ(loc->size, SplitSize::fixed_second(330));
    EXPECT_EQ(loc->sibling, (std::vector<P>{A, B, C}));
    EXPECT_FALSE(loc->stack);
    EXPECT_FALSE(loc->floating);
}

TEST(DockTree, LocateInsideGroupsAndAlone) {
    auto loc = locate_panel(hsplit(tabs({A, B, C}), tabs({D})), B);
    ASSERT_TRUE(loc);
    EXPECT_EQ(loc->anchor, A);
    EXPECT_EQ(loc->placement, Place::tab(C));
    EXPECT_FALSE(loc->size);
    EXPECT_TRUE(loc->sibling.empty());

    loc = locate_panel(vsplit(tabs({}), stack({{A, false, 9.0f}})), A);
    ASSERT_TRUE(loc);  // the other child is empty, so no outer split completes it
    EXPECT_FALSE(loc->anchor);
    EXPECT_EQ(loc->placement, Place::tab());
    EXPECT_EQ(loc->stack, (StackMemo{false, 9.0f}));

    loc = locate_panel(vsplit(tabs({A}), tabs({B})), B);
    ASSERT_TRUE(loc);
    EXPECT_EQ(loc->placement, Place::split(DockPlacement::Bottom));
    EXPECT_FALSE(locate_panel(tabs({A}), B));
}

TEST(DockTree, ListPanelPlaces) {
    EXPECT_TRUE(list_panel_places(L{}).empty());
    EXPECT_EQ(list_panel_places(sample_layout()), (std::vector<P>{A, B, C, D, E}));
}

TEST(DockTree, ListPanelPlacesIsBounded) {
    L l;
    std::vector<P> many(kMaxPanels + 10);
    for (std::size_t i = 0; i < many.size(); ++i) many[i] = static_cast<P>(i);
    l.root = tabs(many);
    l.floating.push_back(Floating<P>{{-1}, 0, kRect});
    EXPECT_EQ(list_panel_places(l).size(), kMaxPanels);
}

TEST(DockTree, SiblingWrapStackAndAdjacentSize) {
    N root = hsplit(tabs({A}), vsplit(tabs({B}), tabs({C})));
    ASSERT_TRUE(
        insert_beside_sibling(root, D, {C, B}, DockPlacement::Right, SplitSize::fixed_second(80)));
    EXPECT_EQ(root, hsplit(tabs({A}), hsplit(vsplit(tabs({B}), tabs({C})), tabs({D}),
                                             SplitSize::fixed_second(80))));
    EXPECT_FALSE(
        insert_beside_sibling(root, E, {A, C}, DockPlacement::Left, SplitSize::ratio(0.5f)));

    ASSERT_TRUE(set_adjacent_split_size(root, D, SplitSize::fixed_second(90)));
    EXPECT_EQ(std::get<N::Split>(std::get<N::Split>(root.value).second->value).size,
              SplitSize::fixed_second(90));
    N shared = hsplit(tabs({A, B}), tabs({C}));
    EXPECT_FALSE(set_adjacent_split_size(shared, A, SplitSize::ratio(0.2f)));

    tab_to_stack(root, D);
    EXPECT_EQ(find_stack_entry(root, D)->open, true);
    EXPECT_EQ(find_stack_entry(root, B), nullptr);
}

}  // namespace
}  // namespace mardel_ui::testing
