#include "mardel-ui/dock_validate.h"

#include <gtest/gtest.h>

#include <cmath>

#include "dock_test_layouts.h"

namespace mardel_ui::testing {
namespace {

// A chain of vertical splits `levels` deep: each level's first child is a
// one-tab group, the last level a group on its own.
L chain(std::size_t levels) {
    N node = tabs({static_cast<P>(levels)});
    for (std::size_t i = levels - 1; i >= 1; --i)
        node = vsplit(tabs({static_cast<P>(i)}), std::move(node));
    L l;
    l.root = std::move(node);
    return l;
}

L with_root(N root) {
    L l;
    l.root = std::move(root);
    return l;
}

L with_floating(Floating<P> f) {
    L l;
    l.floating.push_back(std::move(f));
    return l;
}

TEST(DockValidate, Cases) {
    const float nan = std::nanf("");
    struct Case {
        const char* name;
        L layout;
        std::optional<DockError> expected;
    };
    std::vector<Case> cases;
    cases.push_back({"empty layout", L{}, std::nullopt});
    cases.push_back({"sample", sample_layout(), std::nullopt});
    cases.push_back({"64 levels", chain(64), std::nullopt});
    cases.push_back({"65 levels", chain(65), DockError::LimitExceeded});
    cases.push_back(
        {"active == count", with_root(tabs({A, B, C}, 3)), DockError::ActiveOutOfBounds});
    cases.push_back({"empty group active 0", with_root(tabs({}, 0)), std::nullopt});
    cases.push_back({"empty group active 1", with_root(tabs({}, 1)), DockError::ActiveOutOfBounds});
    cases.push_back({"empty stack", with_root(stack({})), std::nullopt});
    cases.push_back(
        {"floating width 0", with_floating({{A}, 0, {0, 0, 0, 10}}), DockError::InvalidGeometry});
    cases.push_back(
        {"floating no panels", with_floating({{}, 0, kRect}), DockError::InvalidGeometry});
    cases.push_back({"floating far away", with_floating({{A}, 0, {2e6f, 0, 10, 10}}),
                     DockError::InvalidGeometry});
    cases.push_back(
        {"floating active", with_floating({{A}, 1, kRect}), DockError::ActiveOutOfBounds});
    cases.push_back({"ratio 1.5", with_root(hsplit(tabs({A}), tabs({B}), SplitSize::ratio(1.5f))),
                     DockError::InvalidGeometry});
    cases.push_back({"fixed 1.5",
                     with_root(hsplit(tabs({A}), tabs({B}), SplitSize::fixed_first(1.5f))),
                     std::nullopt});
    cases.push_back({"negative",
                     with_root(hsplit(tabs({A}), tabs({B}), SplitSize::fixed_second(-1))),
                     DockError::InvalidGeometry});
    cases.push_back(
        {"zero", with_root(hsplit(tabs({A}), tabs({B}), SplitSize::ratio(0))), std::nullopt});
    cases.push_back({"fixed too large",
                     with_root(hsplit(tabs({A}), tabs({B}), SplitSize::fixed_first(1.5e6f))),
                     DockError::InvalidGeometry});
    cases.push_back({"nan ratio", with_root(hsplit(tabs({A}), tabs({B}), SplitSize::ratio(nan))),
                     DockError::InvalidGeometry});
    cases.push_back(
        {"stack height nan", with_root(stack({{A, true, nan}})), DockError::InvalidGeometry});
    cases.push_back({"stack height max", with_root(stack({{A, true, 1e6f}})), std::nullopt});
    {
        L dup = with_root(tabs({A, B}));
        dup.floating.push_back({{B}, 0, kRect});
        cases.push_back({"tab and floating", std::move(dup), DockError::DuplicatePanel});
    }
    cases.push_back({"twice in a stack", with_root(stack({{A}, {A}})), DockError::DuplicatePanel});
    {
        std::vector<P> many(kMaxGroupPanels + 1, A);  // the count is checked before duplicates
        cases.push_back({"4097 tabs", with_root(tabs(many)), DockError::LimitExceeded});
    }
    {
        L l;
        std::vector<P> first(kMaxGroupPanels), second{-1};
        for (std::size_t i = 0; i < first.size(); ++i) first[i] = static_cast<P>(i);
        l.root = hsplit(tabs(first), tabs(second));
        cases.push_back({"4097 panels in all", std::move(l), DockError::LimitExceeded});
    }
    {
        L l;
        for (std::size_t i = 0; i <= kMaxFloatingGroups; ++i)
            l.floating.push_back({{static_cast<P>(i)}, 0, kRect});
        cases.push_back({"4097 floating groups", std::move(l), DockError::LimitExceeded});
    }
    {
        // A balanced tree of 8191 nodes passes; one more level of splits makes it too big.
        auto balanced = [](auto& self, int depth, P& next) -> N {
            if (depth == 1) return tabs({});
            N a = self(self, depth - 1, next);
            N b = self(self, depth - 1, next);
            return hsplit(std::move(a), std::move(b));
        };
        P next = 0;
        cases.push_back({"8191 nodes", with_root(balanced(balanced, 13, next)), std::nullopt});
        N big = hsplit(balanced(balanced, 13, next), tabs({}));
        cases.push_back({"8193 nodes", with_root(std::move(big)), DockError::LimitExceeded});
    }
    for (const auto& c : cases) {
        const auto r = check_layout_structure(c.layout);
        if (c.expected) {
            ASSERT_FALSE(r) << c.name;
            EXPECT_EQ(r.error(), *c.expected) << c.name;
        } else {
            EXPECT_TRUE(r) << c.name << ": " << (r ? "" : message(r.error()));
        }
    }
}

TEST(DockValidate, MessagesAreFixed) {
    EXPECT_EQ(message(DockError::LimitExceeded), "docking layout exceeds its size or depth limit");
    EXPECT_EQ(message(DockError::NotAllowed),
              "this panel does not allow the requested docking operation");
}

}  // namespace
}  // namespace mardel_ui::testing
