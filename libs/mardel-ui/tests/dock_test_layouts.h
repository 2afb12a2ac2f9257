#pragma once
// Small layouts over integer panel ids shared by the docking model tests.

#include "mardel-ui/dock_operations.h"

namespace mardel_ui::testing {

using P = int;
inline constexpr P A = 0, B = 1, C = 2, D = 3, E = 4, F = 5;
using L = Layout<P>;
using N = DockNode<P>;
using Op = DockOperation<P>;
using Place = PanelPlacement<P>;

inline N tabs(std::vector<P> panels, std::size_t active = 0) {
    return make_tabs<P>(std::move(panels), active);
}
inline N stack(std::vector<StackEntry<P>> entries) {
    return make_stack<P>(std::move(entries));
}
inline N hsplit(N a, N b, SplitSize s = SplitSize::ratio(0.5f)) {
    return make_split<P>(DockAxis::Horizontal, s, std::move(a), std::move(b));
}
inline N vsplit(N a, N b, SplitSize s = SplitSize::ratio(0.5f)) {
    return make_split<P>(DockAxis::Vertical, s, std::move(a), std::move(b));
}
inline constexpr DockRect kRect{10, 20, 300, 200};

// [A B] | ( [C] / stack(D open 50) ), with E floating.
inline L sample_layout() {
    L l;
    l.root = hsplit(tabs({A, B}),
                    vsplit(tabs({C}), stack({{D, true, 50.0f}}), SplitSize::fixed_first(100)));
    l.floating.push_back(Floating<P>{{E}, 0, kRect});
    return l;
}

// Just [A B] docked.
inline L with_tabs_root() {
    L l;
    l.root = tabs({A, B});
    return l;
}

}  // namespace mardel_ui::testing
