#pragma once
// Docking operations and the one gate every layout change goes through:
// validate the live layout, check the panel policy, apply the operation to a
// deep copy, validate the copy, and only then replace the live layout.

#include <algorithm>
#include <cstddef>
#include <optional>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

#include "mardel-ui/dock_layout.h"
#include "mardel-ui/dock_validate.h"

namespace mardel_ui {

template <class P>
struct DockOperation {
    struct Move {
        P panel{};
        P anchor{};
        PanelPlacement<P> placement;
        bool operator==(const Move&) const = default;
    };
    struct Float {
        P panel{};
        DockRect rect;
        bool operator==(const Float&) const = default;
    };
    struct Close {
        P panel{};
        bool operator==(const Close&) const = default;
    };
    struct Activate {
        P panel{};
        bool operator==(const Activate&) const = default;
    };
    struct Open {
        P panel{};
        std::optional<P> anchor;
        bool operator==(const Open&) const = default;
    };
    struct OpenAt {
        P panel{};
        P anchor{};
        PanelPlacement<P> placement;
        bool operator==(const OpenAt&) const = default;
    };
    struct MoveFloating {
        P panel{};
        DockRect rect;
        bool operator==(const MoveFloating&) const = default;
    };
    struct ResizeSplit {
        std::vector<bool> path;  // one step per level from the root: false first, true second
        SplitSize size;
        bool operator==(const ResizeSplit&) const = default;
    };
    struct SetStackOpen {
        P panel{};
        bool open = true;
        bool operator==(const SetStackOpen&) const = default;
    };
    struct ResizeStack {
        P panel{};
        std::optional<float> height;
        bool operator==(const ResizeStack&) const = default;
    };

    using Variant = std::variant<Move, Float, Close, Activate, Open, OpenAt, MoveFloating,
                                 ResizeSplit, SetStackOpen, ResizeStack>;
    Variant value;

    template <class V, class = std::enable_if_t<std::is_constructible_v<Variant, V&&>>>
    DockOperation(V&& v) : value(std::forward<V>(v)) {}  // NOLINT: implicit by design

    bool operator==(const DockOperation&) const = default;
};

// What a panel grants. `accepts_tabs`: other panels may join its group.
struct PanelPolicy {
    bool movable = false;
    bool floatable = false;
    bool closable = false;
    bool accepts_tabs = false;
    bool operator==(const PanelPolicy&) const = default;
};

// ---------------------------------------------------------------------------
// Helpers over a whole layout.

template <class P>
Floating<P>* floating_group_of(Layout<P>& layout, const P& panel) {
    for (auto& g : layout.floating)
        if (std::find(g.panels.begin(), g.panels.end(), panel) != g.panels.end()) return &g;
    return nullptr;
}

template <class P>
const Floating<P>* floating_group_of(const Layout<P>& layout, const P& panel) {
    return floating_group_of(const_cast<Layout<P>&>(layout), panel);
}

// True when both panels are in the same tree group or the same floating group.
template <class P>
bool panels_share_group(const Layout<P>& layout, const P& a, const P& b) {
    if (layout.root) {
        if (const auto* leaf = detail::find_leaf(*layout.root, a))
            if (detail::group_holds(*leaf, b)) return true;
    }
    if (const auto* g = floating_group_of(layout, a))
        return std::find(g->panels.begin(), g->panels.end(), b) != g->panels.end();
    return false;
}

// Takes the panel out of the tree, or else out of its floating group.
template <class P>
std::optional<StackEntry<P>> remove_panel_from_layout(Layout<P>& layout, const P& panel) {
    if (layout.root) {
        auto result = remove_panel_from_tree(std::move(*layout.root), panel);
        layout.root = std::move(result.tree);
        if (result.removed) return result.removed;
    }
    for (auto& g : layout.floating) {
        auto it = std::find(g.panels.begin(), g.panels.end(), panel);
        if (it == g.panels.end()) continue;
        const auto index = static_cast<std::size_t>(it - g.panels.begin());
        std::optional<P> shown;
        if (g.active < g.panels.size()) shown = g.panels[g.active];
        g.panels.erase(it);
        if (!g.panels.empty()) {
            auto kept =
                shown ? std::find(g.panels.begin(), g.panels.end(), *shown) : g.panels.end();
            g.active = kept != g.panels.end() ? static_cast<std::size_t>(kept - g.panels.begin())
                                              : std::min(index, g.panels.size() - 1);
        }
        std::erase_if(layout.floating, [](const Floating<P>& f) { return f.panels.empty(); });
        return StackEntry<P>{panel, true, std::nullopt};
    }
    return std::nullopt;
}

// Puts the entry next to the anchor: into the anchor's floating group when it
// floats (floating groups are never split), else into the docked tree.
template <class P>
DockResult insert_at_anchor(Layout<P>& layout, StackEntry<P> entry, const P& anchor,
                            const PanelPlacement<P>& placement) {
    if (auto* g = floating_group_of(layout, anchor)) {
        if (placement.is_split() && placement.side != DockPlacement::Center)
            return tl::unexpected(DockError::UnsupportedPlacement);
        std::size_t at = g->panels.size();
        if (placement.is_split()) {
            at = static_cast<std::size_t>(std::find(g->panels.begin(), g->panels.end(), anchor) -
                                          g->panels.begin()) +
                 1;
        } else if (placement.before) {
            auto it = std::find(g->panels.begin(), g->panels.end(), *placement.before);
            if (it != g->panels.end()) at = static_cast<std::size_t>(it - g->panels.begin());
        }
        g->panels.insert(g->panels.begin() + static_cast<std::ptrdiff_t>(at), entry.panel);
        g->active = at;
        return {};
    }
    if (!layout.root) return tl::unexpected(DockError::MissingDestination);
    if (!insert_beside_anchor(*layout.root, std::move(entry), anchor, placement))
        return tl::unexpected(DockError::MissingDestination);
    return {};
}

namespace detail {

template <class P>
DockResult apply_move(Layout<P>& layout, const P& panel, const P& anchor,
                      const PanelPlacement<P>& placement) {
    if (panel == anchor) return tl::unexpected(DockError::UnsupportedPlacement);
    if (!layout_contains(layout, anchor)) return tl::unexpected(DockError::MissingDestination);
    if (placement.is_tab() && placement.before) {
        if (*placement.before == panel) {
            if (panels_share_group(layout, panel, anchor)) return {};
            return tl::unexpected(DockError::UnsupportedPlacement);
        }
        if (!panels_share_group(layout, *placement.before, anchor))
            return tl::unexpected(DockError::MissingDestination);
    }
    auto removed = remove_panel_from_layout(layout, panel);
    if (!removed) return tl::unexpected(DockError::MissingSource);
    return insert_at_anchor(layout, std::move(*removed), anchor, placement);
}

template <class P>
DockResult apply_activate(Layout<P>& layout, const P& panel) {
    if (layout.root && activate_in_tree(*layout.root, panel)) return {};
    if (auto* g = floating_group_of(layout, panel)) {
        g->active = static_cast<std::size_t>(std::find(g->panels.begin(), g->panels.end(), panel) -
                                             g->panels.begin());
        return {};
    }
    return tl::unexpected(DockError::MissingSource);
}

}  // namespace detail

// The effect of one operation on a layout, changed in place. No validation and
// no policy: the transactional entry points below validate before and after.
template <class P>
DockResult apply_dock_operation(Layout<P>& layout,
                                const std::type_identity_t<DockOperation<P>>& operation) {
    using Op = DockOperation<P>;
    return std::visit(
        [&](const auto& op) -> DockResult {
            using T = std::decay_t<decltype(op)>;
            if constexpr (std::is_same_v<T, typename Op::Move>) {
                return detail::apply_move(layout, op.panel, op.anchor, op.placement);
            } else if constexpr (std::is_same_v<T, typename Op::Float>) {
                if (!is_valid_rect(op.rect)) return tl::unexpected(DockError::InvalidGeometry);
                if (!remove_panel_from_layout(layout, op.panel))
                    return tl::unexpected(DockError::MissingSource);
                layout.floating.push_back(Floating<P>{{op.panel}, 0, op.rect});
                return {};
            } else if constexpr (std::is_same_v<T, typename Op::Close>) {
                if (!remove_panel_from_layout(layout, op.panel))
                    return tl::unexpected(DockError::MissingSource);
                return {};
            } else if constexpr (std::is_same_v<T, typename Op::Activate>) {
                return detail::apply_activate(layout, op.panel);
            } else if constexpr (std::is_same_v<T, typename Op::Open>) {
                if (layout_contains(layout, op.panel))
                    return detail::apply_activate(layout, op.panel);
                if (!op.anchor) {
                    if (layout.root) return tl::unexpected(DockError::MissingDestination);
                    layout.root = make_tabs<P>({op.panel}, 0);
                    return {};
                }
                if (auto* g = floating_group_of(layout, *op.anchor)) {
                    g->panels.push_back(op.panel);
                    g->active = g->panels.size() - 1;
                    return {};
                }
                if (!layout.root ||
                    !insert_beside_anchor(*layout.root, StackEntry<P>{op.panel, true, std::nullopt},
                                          *op.anchor, PanelPlacement<P>::tab()))
                    return tl::unexpected(DockError::MissingDestination);
                return {};
            } else if constexpr (std::is_same_v<T, typename Op::OpenAt>) {
                if (layout_contains(layout, op.panel))
                    return detail::apply_move(layout, op.panel, op.anchor, op.placement);
                if (op.placement.is_tab() && op.placement.before) {
                    const DockNode<P>* leaf =
                        layout.root ? detail::find_leaf(*layout.root, op.anchor) : nullptr;
                    if (!leaf || !detail::group_holds(*leaf, *op.placement.before)) {
                        const auto* g = floating_group_of(layout, op.anchor);
                        if (!g || std::find(g->panels.begin(), g->panels.end(),
                                            *op.placement.before) == g->panels.end())
                            return tl::unexpected(DockError::MissingDestination);
                    }
                }
                return insert_at_anchor(layout, StackEntry<P>{op.panel, true, std::nullopt},
                                        op.anchor, op.placement);
            } else if constexpr (std::is_same_v<T, typename Op::MoveFloating>) {
                if (!is_valid_rect(op.rect)) return tl::unexpected(DockError::InvalidGeometry);
                auto* g = floating_group_of(layout, op.panel);
                if (!g) return tl::unexpected(DockError::MissingSource);
                g->rect = op.rect;
                return {};
            } else if constexpr (std::is_same_v<T, typename Op::ResizeSplit>) {
                if (op.path.size() >= kMaxTreeDepth)
                    return tl::unexpected(DockError::LimitExceeded);
                if (!is_valid_split_size(op.size))
                    return tl::unexpected(DockError::InvalidGeometry);
                if (!layout.root) return tl::unexpected(DockError::MissingDestination);
                DockNode<P>* node = &*layout.root;
                for (bool second : op.path) {
                    auto* s = node->split();
                    if (!s) return tl::unexpected(DockError::MissingDestination);
                    node = second ? &*s->second : &*s->first;
                }
                auto* s = node->split();
                if (!s) return tl::unexpected(DockError::MissingDestination);
                s->size = op.size;
                return {};
            } else if constexpr (std::is_same_v<T, typename Op::SetStackOpen>) {
                StackEntry<P>* e = layout.root ? find_stack_entry(*layout.root, op.panel) : nullptr;
                if (!e) return tl::unexpected(DockError::MissingSource);
                e->open = op.open;
                return {};
            } else {
                static_assert(std::is_same_v<T, typename Op::ResizeStack>);
                if (op.height && !is_valid_stack_height(*op.height))
                    return tl::unexpected(DockError::InvalidGeometry);
                StackEntry<P>* e = layout.root ? find_stack_entry(*layout.root, op.panel) : nullptr;
                if (!e) return tl::unexpected(DockError::MissingSource);
                e->height = op.height;
                return {};
            }
        },
        operation.value);
}

// Puts a panel back where a `Location` says it was. Changes the layout only on
// success.
template <class P>
DockResult restore_panel_at_location(Layout<P>& layout, const P& panel, const Location<P>& loc) {
    if (auto r = check_layout_structure(layout); !r) return r;
    if (layout_contains(layout, panel)) return tl::unexpected(DockError::DuplicatePanel);
    if (loc.size && !is_valid_split_size(*loc.size))
        return tl::unexpected(DockError::InvalidGeometry);
    if (loc.stack && loc.stack->height && !is_valid_stack_height(*loc.stack->height))
        return tl::unexpected(DockError::InvalidGeometry);

    Layout<P> copy = layout;
    if (loc.floating) {
        if (!is_valid_rect(*loc.floating)) return tl::unexpected(DockError::InvalidGeometry);
        if (!loc.anchor) {
            copy.floating.push_back(Floating<P>{{panel}, 0, *loc.floating});
        } else if (floating_group_of(copy, *loc.anchor)) {
            if (auto r =
                    apply_dock_operation(copy, DockOperation<P>{typename DockOperation<P>::OpenAt{
                                                   panel, *loc.anchor, loc.placement}});
                !r)
                return r;
        } else {
            return tl::unexpected(DockError::MissingDestination);
        }
    } else if (!loc.anchor) {
        if (copy.root) return tl::unexpected(DockError::MissingDestination);
        copy.root = make_tabs<P>({panel}, 0);
    } else {
        const P& anchor = *loc.anchor;
        if (!layout_contains(copy, anchor)) return tl::unexpected(DockError::MissingDestination);
        if (loc.placement.is_split() && loc.placement.side != DockPlacement::Center &&
            !loc.sibling.empty()) {
            if (loc.sibling.size() > kMaxGroupPanels)
                return tl::unexpected(DockError::LimitExceeded);
            std::unordered_set<P> distinct(loc.sibling.begin(), loc.sibling.end());
            if (distinct.size() != loc.sibling.size() || !distinct.count(anchor))
                return tl::unexpected(DockError::UnsupportedPlacement);
            if (!copy.root ||
                !insert_beside_sibling(*copy.root, panel, loc.sibling, loc.placement.side,
                                       loc.size.value_or(SplitSize::ratio(0.5f))))
                return tl::unexpected(DockError::MissingDestination);
        } else {
            if (auto r =
                    apply_dock_operation(copy, DockOperation<P>{typename DockOperation<P>::OpenAt{
                                                   panel, anchor, loc.placement}});
                !r)
                return r;
            if (loc.size && copy.root) set_adjacent_split_size(*copy.root, panel, *loc.size);
        }
    }
    if (loc.stack && copy.root) {
        tab_to_stack(*copy.root, panel);
        if (auto* e = find_stack_entry(*copy.root, panel)) {
            e->open = loc.stack->open;
            e->height = loc.stack->height;
        }
    }
    if (auto r = check_layout_structure(copy); !r) return r;
    layout = std::move(copy);
    return {};
}

// ---------------------------------------------------------------------------
// The transactional gate.

namespace detail {

template <class P, class Policy>
bool allowed(const DockOperation<P>& operation, const Policy& policy) {
    using Op = DockOperation<P>;
    return std::visit(
        [&](const auto& op) -> bool {
            using T = std::decay_t<decltype(op)>;
            if constexpr (std::is_same_v<T, typename Op::Move> ||
                          std::is_same_v<T, typename Op::OpenAt>) {
                if (!PanelPolicy(policy(op.panel)).movable) return false;
                return !op.placement.joins_group() || PanelPolicy(policy(op.anchor)).accepts_tabs;
            } else if constexpr (std::is_same_v<T, typename Op::Float>) {
                const PanelPolicy p = policy(op.panel);
                return p.floatable && p.movable;
            } else if constexpr (std::is_same_v<T, typename Op::MoveFloating>) {
                return PanelPolicy(policy(op.panel)).movable;
            } else if constexpr (std::is_same_v<T, typename Op::Close>) {
                return PanelPolicy(policy(op.panel)).closable;
            } else if constexpr (std::is_same_v<T, typename Op::Open>) {
                return !op.anchor || PanelPolicy(policy(*op.anchor)).accepts_tabs;
            } else {
                return true;
            }
        },
        operation.value);
}

template <class P, class Policy>
DockResult apply_transaction(Layout<P>& layout, const DockOperation<P>& operation,
                             const Policy& policy, bool check_policy) {
    if (auto r = check_layout_structure(layout); !r) return r;
    if (check_policy && !allowed(operation, policy)) return tl::unexpected(DockError::NotAllowed);
    Layout<P> copy = layout;
    if (auto r = apply_dock_operation(copy, operation); !r) return r;
    if (auto r = check_layout_structure(copy); !r) return r;
    layout = std::move(copy);
    return {};
}

}  // namespace detail

// Applies under a caller's policy: a callable from `P` to `PanelPolicy`.
template <class P, class Policy>
DockResult apply_dock_operation_with_policy(Layout<P>& layout,
                                            std::type_identity_t<DockOperation<P>> operation,
                                            const Policy& policy) {
    return detail::apply_transaction(layout, operation, policy, true);
}

// Applies with no policy; the layout is either changed or left as it was.
template <class P>
void apply_dock_operation_quietly(Layout<P>& layout,
                                  std::type_identity_t<DockOperation<P>> operation) {
    const auto no_policy = [](const P&) { return PanelPolicy{}; };
    (void)detail::apply_transaction(layout, operation, no_policy, false);
}

}  // namespace mardel_ui
