#include "mardel-ui/dock_operations.h"

#include <gtest/gtest.h>

#include <cmath>

#include "dock_test_layouts.h"

namespace mardel_ui::testing {
namespace {

PanelPolicy grant_all(P) {
    return {true, true, true, true};
}

// C refuses to be joined; E may not move; B may not be closed or floated.
PanelPolicy test_policy(P p) {
    PanelPolicy all{true, true, true, true};
    if (p == C) all.accepts_tabs = false;
    if (p == E) all.movable = false;
    if (p == B) all.closable = all.floatable = false;
    return all;
}

struct OpCase {
    const char* name;
    Op op;
    std::optional<DockError> error;
};

TEST(DockOperations, RefusalsLeaveTheLayoutUntouched) {
    const float inf = INFINITY;
    const OpCase cases[] = {
        {"move onto itself", Op::Move{A, A, Place::tab()}, DockError::UnsupportedPlacement},
        {"move to a missing anchor", Op::Move{A, F, Place::tab()}, DockError::MissingDestination},
        {"move before itself, other group", Op::Move{A, C, Place::tab(A)},
         DockError::UnsupportedPlacement},
        {"move before a panel of another group", Op::Move{A, C, Place::tab(D)},
         DockError::MissingDestination},
        {"move a missing panel", Op::Move{F, A, Place::tab()}, DockError::MissingSource},
        {"split a floating group", Op::Move{A, E, Place::split(DockPlacement::Left)},
         DockError::UnsupportedPlacement},
        {"float with width 0", Op::Float{A, {0, 0, 0, 5}}, DockError::InvalidGeometry},
        {"float a missing panel", Op::Float{F, kRect}, DockError::MissingSource},
        {"close a missing panel", Op::Close{F}, DockError::MissingSource},
        {"activate a missing panel", Op::Activate{F}, DockError::MissingSource},
        {"open with a missing anchor", Op::Open{F, P{9}}, DockError::MissingDestination},
        {"open without anchor beside a root", Op::Open{F, std::nullopt},
         DockError::MissingDestination},
        {"open at before elsewhere", Op::OpenAt{F, A, Place::tab(C)},
         DockError::MissingDestination},
        {"move floating of docked panel", Op::MoveFloating{A, kRect}, DockError::MissingSource},
        {"move floating to infinity", Op::MoveFloating{E, {inf, 0, 1, 1}},
         DockError::InvalidGeometry},
        {"resize with 64 steps",
         Op::ResizeSplit{std::vector<bool>(64, false), SplitSize::ratio(0.5f)},
         DockError::LimitExceeded},
        {"resize ratio 1.5", Op::ResizeSplit{{}, SplitSize::ratio(1.5f)},
         DockError::InvalidGeometry},
        {"resize a group", Op::ResizeSplit{{false}, SplitSize::ratio(0.5f)},
         DockError::MissingDestination},
        {"resize through a group", Op::ResizeSplit{{false, true}, SplitSize::ratio(0.5f)},
         DockError::MissingDestination},
        {"stack open on a tab", Op::SetStackOpen{A, false}, DockError::MissingSource},
        {"stack height negative", Op::ResizeStack{D, -1.0f}, DockError::InvalidGeometry},
        {"stack height on a tab", Op::ResizeStack{A, 5.0f}, DockError::MissingSource},
    };
    for (const auto& c : cases) {
        L layout = sample_layout();
        const auto r = apply_dock_operation_with_policy(layout, c.op, grant_all);
        ASSERT_FALSE(r) << c.name;
        EXPECT_EQ(r.error(), *c.error) << c.name << ": " << message(r.error());
        EXPECT_EQ(layout, sample_layout()) << c.name;

        L quiet = sample_layout();
        apply_dock_operation_quietly(quiet, c.op);
        EXPECT_EQ(quiet, sample_layout()) << c.name;
    }
}

TEST(DockOperations, PolicyRefusals) {
    const OpCase cases[] = {
        {"join C", Op::Move{A, C, Place::split(DockPlacement::Center)}, DockError::NotAllowed},
        {"tab into C", Op::OpenAt{F, C, Place::tab()}, DockError::NotAllowed},
        {"open next to C", Op::Open{F, C}, DockError::NotAllowed},
        {"move E", Op::MoveFloating{E, kRect}, DockError::NotAllowed},
        {"move E into a group", Op::Move{E, A, Place::tab()}, DockError::NotAllowed},
        {"close B", Op::Close{B}, DockError::NotAllowed},
        {"float B", Op::Float{B, kRect}, DockError::NotAllowed},
    };
    for (const auto& c : cases) {
        L layout = sample_layout();
        const auto r = apply_dock_operation_with_policy(layout, c.op, test_policy);
        ASSERT_FALSE(r) << c.name;
        EXPECT_EQ(r.error(), *c.error) << c.name;
        EXPECT_EQ(layout, sample_layout()) << c.name;
    }
    // A side split next to C does not join its group, so it is allowed.
    L layout = sample_layout();
    EXPECT_TRUE(apply_dock_operation_with_policy(
        layout, Op::Move{A, C, Place::split(DockPlacement::Left)}, test_policy));
}

TEST(DockOperations, EffectsOnTheSampleLayout) {
    struct Case {
        const char* name;
        Op op;
        L expected;
    };
    auto sample_with = [](auto change) {
        L l = sample_layout();
        change(l);
        return l;
    };
    const Case cases[] = {
        {"move into another group", Op::Move{B, D, Place::tab()}, sample_with([](L& l) {
             l.root = hsplit(tabs({A}),
                             vsplit(tabs({C}), stack({{D, true, 50.0f}, {B, true, std::nullopt}}),
                                    SplitSize::fixed_first(100)));
         })},
        {"move before itself in its group", Op::Move{B, A, Place::tab(B)}, sample_layout()},
        {"move to the left of C", Op::Move{A, C, Place::split(DockPlacement::Left)},
         sample_with([](L& l) {
             l.root =
                 hsplit(tabs({B}), vsplit(hsplit(tabs({A}), tabs({C})), stack({{D, true, 50.0f}}),
                                          SplitSize::fixed_first(100)));
         })},
        {"move into the floating group", Op::Move{C, E, Place::tab()}, sample_with([](L& l) {
             l.root = hsplit(tabs({A, B}), stack({{D, true, 50.0f}}));
             l.floating[0].panels = {E, C};
             l.floating[0].active = 1;
         })},
        {"float", Op::Float{B, {1, 2, 3, 4}}, sample_with([](L& l) {
             std::get<N::Split>(l.root->value).first = tabs({A});
             l.floating.push_back({{B}, 0, {1, 2, 3, 4}});
         })},
        {"close the floating panel", Op::Close{E}, sample_with([](L& l) { l.floating.clear(); })},
        {"activate", Op::Activate{B}, sample_with([](L& l) {
             std::get<N::Split>(l.root->value).first = tabs({A, B}, 1);
         })},
        {"open beside an anchor", Op::Open{F, A}, sample_with([](L& l) {
             std::get<N::Split>(l.root->value).first = tabs({A, B, F}, 2);
         })},
        {"open an open panel activates it", Op::Open{B, C}, sample_with([](L& l) {
             std::get<N::Split>(l.root->value).first = tabs({A, B}, 1);
         })},
        {"open in a floating group", Op::Open{F, E}, sample_with([](L& l) {
             l.floating[0] = {{E, F}, 1, kRect};
         })},
        {"open at a side", Op::OpenAt{F, C, Place::split(DockPlacement::Top)},
         sample_with([](L& l) {
             l.root = hsplit(tabs({A, B}),
                             vsplit(vsplit(tabs({F}), tabs({C})), stack({{D, true, 50.0f}}),
                                    SplitSize::fixed_first(100)));
         })},
        {"move floating", Op::MoveFloating{E, {5, 5, 5, 5}}, sample_with([](L& l) {
             l.floating[0].rect = {5, 5, 5, 5};
         })},
        {"resize the inner split", Op::ResizeSplit{{true}, SplitSize::fixed_second(70)},
         sample_with([](L& l) {
             std::get<N::Split>(std::get<N::Split>(l.root->value).second->value).size =
                 SplitSize::fixed_second(70);
         })},
        {"collapse a stack entry", Op::SetStackOpen{D, false},
         sample_with([](L& l) { find_stack_entry(*l.root, D)->open = false; })},
        {"clear a stack height", Op::ResizeStack{D, std::nullopt},
         sample_with([](L& l) { find_stack_entry(*l.root, D)->height.reset(); })},
    };
    for (const auto& c : cases) {
        L layout = sample_layout();
        const auto r = apply_dock_operation_with_policy(layout, c.op, grant_all);
        ASSERT_TRUE(r) << c.name << ": " << message(r.error());
        EXPECT_EQ(layout, c.expected) << c.name;
    }
}

TEST(DockOperations, ResultThatFailsValidationIsDropped) {
    // The move itself works, but the result would nest one level too deep.
    L deep;
    N node = tabs({static_cast<P>(100)});
    for (P i = 63; i >= 1; --i) node = vsplit(tabs({i + 100}), std::move(node));
    deep.root = std::move(node);
    deep.floating.push_back({{A}, 0, kRect});
    ASSERT_TRUE(check_layout_structure(deep));
    const L before = deep;
    const auto r = apply_dock_operation_with_policy(
        deep, Op::Move{A, P{100}, Place::split(DockPlacement::Left)}, grant_all);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), DockError::LimitExceeded);
    EXPECT_EQ(deep, before);
}

TEST(DockOperations, InvalidLiveLayoutRefusesBeforePolicy) {
    L broken = sample_layout();
    broken.floating.push_back({{A}, 0, kRect});  // A twice
    const L before = broken;
    const auto r =
        apply_dock_operation_with_policy(broken, Op::MoveFloating{E, kRect}, test_policy);
    // E may not move: the validation error still wins.
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), DockError::DuplicatePanel);
    EXPECT_EQ(broken, before);
}

TEST(DockOperations, RemoveFromFloatingKeepsShownTabAndDropsEmptyGroups) {
    L l;
    l.floating = {{{A, B, C}, 1, kRect}, {{D}, 0, kRect}};
    EXPECT_EQ(remove_panel_from_layout(l, A), (StackEntry<P>{A, true, std::nullopt}));
    EXPECT_EQ(l.floating[0], (Floating<P>{{B, C}, 0, kRect}));
    EXPECT_TRUE(remove_panel_from_layout(l, D));
    EXPECT_EQ(l.floating.size(), 1u);
    EXPECT_FALSE(remove_panel_from_layout(l, D));
}

TEST(DockOperations, RestoreAtLocation) {
    using Loc = Location<P>;
    // Back beside exactly the sibling set, with the remembered size.
    {
        L l = with_tabs_root();
        Loc loc;
        loc.anchor = A;
        loc.placement = Place::split(DockPlacement::Right);
        loc.size = SplitSize::fixed_second(330);
        loc.sibling = {A, B};
        ASSERT_TRUE(restore_panel_at_location(l, C, loc));
        L expected;
        expected.root = hsplit(tabs({A, B}), tabs({C}), SplitSize::fixed_second(330));
        EXPECT_EQ(l, expected);
    }
    // A remembered stack entry comes back collapsed, with its height.
    {
        L l = with_tabs_root();
        Loc loc;
        loc.anchor = A;
        loc.placement = Place::split(DockPlacement::Bottom);
        loc.stack = StackMemo{false, 42.0f};
        ASSERT_TRUE(restore_panel_at_location(l, C, loc));
        L expected;
        expected.root = vsplit(tabs({A, B}), stack({{C, false, 42.0f}}));
        EXPECT_EQ(l, expected);
    }
    // Its own floating group at the remembered rectangle.
    {
        L l = with_tabs_root();
        Loc loc;
        loc.floating = kRect;
        ASSERT_TRUE(restore_panel_at_location(l, C, loc));
        EXPECT_EQ(l.floating, (std::vector<Floating<P>>{{{C}, 0, kRect}}));
    }
    struct Refusal {
        const char* name;
        P panel;
        Loc loc;
        DockError error;
    };
    Loc present;
    Loc bad_size;
    bad_size.size = SplitSize::ratio(2.0f);
    Loc gone_anchor;
    gone_anchor.anchor = F;
    Loc floating_anchor_docked;
    floating_anchor_docked.floating = kRect;
    floating_anchor_docked.anchor = A;
    Loc sibling_repeat;
    sibling_repeat.anchor = A;
    sibling_repeat.placement = Place::split(DockPlacement::Left);
    sibling_repeat.sibling = {A, A};
    Loc sibling_without_anchor = sibling_repeat;
    sibling_without_anchor.sibling = {B};
    Loc no_anchor_with_root;
    const Refusal refusals[] = {
        {"already present", A, present, DockError::DuplicatePanel},
        {"bad size", C, bad_size, DockError::InvalidGeometry},
        {"anchor gone", C, gone_anchor, DockError::MissingDestination},
        {"floating anchor docked", C, floating_anchor_docked, DockError::MissingDestination},
        {"sibling repeats", C, sibling_repeat, DockError::UnsupportedPlacement},
        {"sibling without anchor", C, sibling_without_anchor, DockError::UnsupportedPlacement},
        {"no anchor but a root", C, no_anchor_with_root, DockError::MissingDestination},
    };
    for (const auto& c : refusals) {
        L l = with_tabs_root();
        const auto r = restore_panel_at_location(l, c.panel, c.loc);
        ASSERT_FALSE(r) << c.name;
        EXPECT_EQ(r.error(), c.error) << c.name;
        EXPECT_EQ(l, with_tabs_root()) << c.name;
    }
}

}  // namespace
}  // namespace mardel_ui::testing
