#pragma once
// The docking layout: a tree of splits whose leaves are tab groups or
// collapsible stacks, plus floating groups above the docked area. Generic over
// the panel identifier `P` (copyable, equality-comparable, hashable).
//
// The tree primitives here recurse over the tree; callers run them only on
// layouts that passed `check_layout_structure` (depth at most kMaxTreeDepth).
// `list_panel_places` is the exception: it walks with an explicit stack and its
// own bounds, because it is also used on layouts not yet validated.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include "mardel-ui/dock_limits.h"

namespace mardel_ui {

// A heap-held value with value semantics: copies are deep, never null.
template <class T>
class Owned {
  public:
    Owned(T value) : ptr_(std::make_unique<T>(std::move(value))) {}  // NOLINT: implicit by design
    Owned(const Owned& other) : ptr_(std::make_unique<T>(*other.ptr_)) {}
    Owned(Owned&&) noexcept = default;
    Owned& operator=(const Owned& other) {
        if (this != &other) ptr_ = std::make_unique<T>(*other.ptr_);
        return *this;
    }
    Owned& operator=(Owned&&) noexcept = default;
    ~Owned() = default;

    T& operator*() { return *ptr_; }
    const T& operator*() const { return *ptr_; }
    T* operator->() { return ptr_.get(); }
    const T* operator->() const { return ptr_.get(); }

    friend bool operator==(const Owned& a, const Owned& b) { return *a.ptr_ == *b.ptr_; }

  private:
    std::unique_ptr<T> ptr_;
};

enum class DockAxis : std::uint8_t { Horizontal, Vertical };

enum class DockPlacement : std::uint8_t { Center, Left, Right, Top, Bottom };

// How a split divides its extent along its axis.
struct SplitSize {
    enum class Kind : std::uint8_t { Ratio, FixedFirst, FixedSecond };
    Kind kind = Kind::Ratio;
    float value = 0.5f;

    static SplitSize ratio(float v) { return {Kind::Ratio, v}; }
    static SplitSize fixed_first(float v) { return {Kind::FixedFirst, v}; }
    static SplitSize fixed_second(float v) { return {Kind::FixedSecond, v}; }
    bool operator==(const SplitSize&) const = default;
};

// Left, top, width and height in points.
struct DockRect {
    float left = 0;
    float top = 0;
    float width = 0;
    float height = 0;
    bool operator==(const DockRect&) const = default;
};

template <class P>
struct StackEntry {
    P panel{};
    bool open = true;
    std::optional<float> height;  // none: shares the remaining room
    bool operator==(const StackEntry&) const = default;
};

template <class P>
struct Floating {
    std::vector<P> panels;
    std::size_t active = 0;
    DockRect rect;
    bool operator==(const Floating&) const = default;
};

template <class P>
struct DockNode {
    struct Split {
        DockAxis axis = DockAxis::Horizontal;
        SplitSize size;
        Owned<DockNode> first;  // left for Horizontal, top for Vertical
        Owned<DockNode> second;
        bool operator==(const Split&) const = default;
    };
    struct Tabs {
        std::vector<P> panels;
        std::size_t active = 0;
        bool operator==(const Tabs&) const = default;
    };
    struct Stack {
        std::vector<StackEntry<P>> entries;
        bool operator==(const Stack&) const = default;
    };

    std::variant<Split, Tabs, Stack> value;

    DockNode(Split s) : value(std::move(s)) {}  // NOLINT: implicit by design
    DockNode(Tabs t) : value(std::move(t)) {}   // NOLINT
    DockNode(Stack s) : value(std::move(s)) {}  // NOLINT

    Split* split() { return std::get_if<Split>(&value); }
    const Split* split() const { return std::get_if<Split>(&value); }
    Tabs* tabs() { return std::get_if<Tabs>(&value); }
    const Tabs* tabs() const { return std::get_if<Tabs>(&value); }
    Stack* stack() { return std::get_if<Stack>(&value); }
    const Stack* stack() const { return std::get_if<Stack>(&value); }

    bool operator==(const DockNode&) const = default;
};

template <class P>
DockNode<P> make_split(DockAxis axis, SplitSize size, DockNode<P> first, DockNode<P> second) {
    return typename DockNode<P>::Split{axis, size, std::move(first), std::move(second)};
}

template <class P>
DockNode<P> make_tabs(std::vector<P> panels, std::size_t active = 0) {
    return typename DockNode<P>::Tabs{std::move(panels), active};
}

template <class P>
DockNode<P> make_stack(std::vector<StackEntry<P>> entries) {
    return typename DockNode<P>::Stack{std::move(entries)};
}

template <class P>
struct Layout {
    std::optional<DockNode<P>> root;  // none: nothing docked
    std::vector<Floating<P>> floating;
    bool operator==(const Layout&) const = default;
};

// How a panel is put next to an anchor panel: as a tab in front of `before`
// (at the end when absent), or by a split on a side (Center joins the group).
template <class P>
struct PanelPlacement {
    enum class Kind : std::uint8_t { Tab, Split };
    Kind kind = Kind::Tab;
    std::optional<P> before;                     // Tab only
    DockPlacement side = DockPlacement::Center;  // Split only

    static PanelPlacement tab(std::optional<P> before = std::nullopt) {
        return {Kind::Tab, std::move(before), DockPlacement::Center};
    }
    static PanelPlacement split(DockPlacement side) { return {Kind::Split, std::nullopt, side}; }

    bool is_tab() const { return kind == Kind::Tab; }
    bool is_split() const { return kind == Kind::Split; }
    // Tab, or Split Center: the panel becomes part of the anchor's group.
    bool joins_group() const { return is_tab() || side == DockPlacement::Center; }
    bool is_split_side(DockPlacement s) const { return is_split() && side == s; }

    friend bool operator==(const PanelPlacement& a, const PanelPlacement& b) {
        if (a.kind != b.kind) return false;
        return a.is_tab() ? a.before == b.before : a.side == b.side;
    }
};

// The open flag and height a panel had as a stack entry.
struct StackMemo {
    bool open = true;
    std::optional<float> height;
    bool operator==(const StackMemo&) const = default;
};

// Where a panel sits: enough to put it back after it was closed.
template <class P>
struct Location {
    std::optional<DockRect> floating;
    std::optional<P> anchor;
    PanelPlacement<P> placement;
    std::optional<SplitSize> size;
    std::optional<StackMemo> stack;
    std::vector<P> sibling;
    bool operator==(const Location&) const = default;
};

// ---------------------------------------------------------------------------
// Tree primitives.

// The first panel of the subtree, depth-first with a split's first child
// before its second; none when it holds no panel. Only the walk down first
// children nests, the step to a second child loops.
template <class P>
std::optional<P> first_panel(const DockNode<P>& node) {
    const DockNode<P>* at = &node;
    while (const auto* s = at->split()) {
        if (auto p = first_panel(*s->first)) return p;
        at = &*s->second;
    }
    if (const auto* t = at->tabs()) {
        if (t->panels.empty()) return std::nullopt;
        return t->panels.front();
    }
    const auto& entries = at->stack()->entries;
    if (entries.empty()) return std::nullopt;
    return entries.front().panel;
}

template <class P>
void collect_subtree_panels(const DockNode<P>& node, std::vector<P>& out) {
    if (const auto* s = node.split()) {
        collect_subtree_panels(*s->first, out);
        collect_subtree_panels(*s->second, out);
    } else if (const auto* t = node.tabs()) {
        out.insert(out.end(), t->panels.begin(), t->panels.end());
    } else {
        for (const auto& e : node.stack()->entries) out.push_back(e.panel);
    }
}

template <class P>
std::vector<P> collect_subtree_panels(const DockNode<P>& node) {
    std::vector<P> out;
    collect_subtree_panels(node, out);
    return out;
}

// Every panel of the layout in place order: the docked tree depth-first, then
// the floating groups. Bounded by kMaxPanels places and kMaxTreeNodes nodes;
// never fails, so it is safe on a layout that has not been validated.
template <class P>
std::vector<P> list_panel_places(const Layout<P>& layout) {
    std::vector<P> out;
    auto take = [&](const P& p) {
        if (out.size() >= kMaxPanels) return false;
        out.push_back(p);
        return true;
    };
    if (layout.root) {
        std::vector<const DockNode<P>*> todo{&*layout.root};
        std::size_t visited = 0;
        while (!todo.empty() && visited < kMaxTreeNodes && out.size() < kMaxPanels) {
            const DockNode<P>* node = todo.back();
            todo.pop_back();
            ++visited;
            if (const auto* s = node->split()) {
                todo.push_back(&*s->second);
                todo.push_back(&*s->first);
            } else if (const auto* t = node->tabs()) {
                for (const auto& p : t->panels)
                    if (!take(p)) break;
            } else {
                for (const auto& e : node->stack()->entries)
                    if (!take(e.panel)) break;
            }
        }
    }
    for (const auto& group : layout.floating) {
        if (out.size() >= kMaxPanels) break;
        for (const auto& p : group.panels)
            if (!take(p)) break;
    }
    return out;
}

template <class P>
bool layout_contains(const Layout<P>& layout, const P& panel) {
    const auto places = list_panel_places(layout);
    return std::find(places.begin(), places.end(), panel) != places.end();
}

namespace detail {

template <class P>
bool group_holds(const DockNode<P>& leaf, const P& panel) {
    if (const auto* t = leaf.tabs())
        return std::find(t->panels.begin(), t->panels.end(), panel) != t->panels.end();
    if (const auto* s = leaf.stack())
        return std::any_of(s->entries.begin(), s->entries.end(),
                           [&](const StackEntry<P>& e) { return e.panel == panel; });
    return false;
}

// The leaf group (tab group or stack) that holds the panel, depth-first.
template <class P>
DockNode<P>* find_leaf(DockNode<P>& node, const P& panel) {
    if (auto* s = node.split()) {
        if (auto* hit = find_leaf(*s->first, panel)) return hit;
        return find_leaf(*s->second, panel);
    }
    return group_holds(node, panel) ? &node : nullptr;
}

template <class P>
const DockNode<P>* find_leaf(const DockNode<P>& node, const P& panel) {
    return find_leaf(const_cast<DockNode<P>&>(node), panel);
}

template <class P>
DockNode<P> wrap_with_new_group(DockNode<P> existing, const P& panel, DockPlacement side,
                                SplitSize size) {
    const DockAxis axis = (side == DockPlacement::Top || side == DockPlacement::Bottom)
                              ? DockAxis::Vertical
                              : DockAxis::Horizontal;
    DockNode<P> group = make_tabs<P>({panel}, 0);
    if (side == DockPlacement::Left || side == DockPlacement::Top)
        return make_split(axis, size, std::move(group), std::move(existing));
    return make_split(axis, size, std::move(existing), std::move(group));
}

}  // namespace detail

template <class P>
StackEntry<P>* find_stack_entry(DockNode<P>& node, const P& panel) {
    if (auto* s = node.split()) {
        if (auto* hit = find_stack_entry(*s->first, panel)) return hit;
        return find_stack_entry(*s->second, panel);
    }
    if (auto* st = node.stack()) {
        for (auto& e : st->entries)
            if (e.panel == panel) return &e;
    }
    return nullptr;
}

// Shows the panel in its docked group: its tab becomes active or its stack
// entry opens. True when found.
template <class P>
bool activate_in_tree(DockNode<P>& root, const P& panel) {
    DockNode<P>* leaf = detail::find_leaf(root, panel);
    if (!leaf) return false;
    if (auto* t = leaf->tabs()) {
        t->active = static_cast<std::size_t>(std::find(t->panels.begin(), t->panels.end(), panel) -
                                             t->panels.begin());
    } else {
        for (auto& e : leaf->stack()->entries)
            if (e.panel == panel) {
                e.open = true;
                break;
            }
    }
    return true;
}

template <class P>
bool insert_beside_anchor(DockNode<P>& root, StackEntry<P> entry, const P& anchor,
                          const PanelPlacement<P>& placement) {
    DockNode<P>* leaf = detail::find_leaf(root, anchor);
    if (!leaf) return false;
    if (placement.is_split() && placement.side != DockPlacement::Center) {
        DockNode<P> old = std::move(*leaf);
        *leaf = detail::wrap_with_new_group(std::move(old), entry.panel, placement.side,
                                            SplitSize::ratio(0.5f));
        return true;
    }
    // Split Center: right after the anchor. Tab: in front of `before` when it is
    // in this group, else at the end.
    auto insertion_index = [&](const std::vector<P>& members) {
        if (placement.is_split()) {
            return static_cast<std::size_t>(std::find(members.begin(), members.end(), anchor) -
                                            members.begin()) +
                   1;
        }
        if (placement.before) {
            auto it = std::find(members.begin(), members.end(), *placement.before);
            if (it != members.end()) return static_cast<std::size_t>(it - members.begin());
        }
        return members.size();
    };
    if (auto* t = leaf->tabs()) {
        const std::size_t at = insertion_index(t->panels);
        t->panels.insert(t->panels.begin() + static_cast<std::ptrdiff_t>(at), entry.panel);
        t->active = at;
        return true;
    }
    auto& entries = leaf->stack()->entries;
    const std::size_t at = insertion_index(collect_subtree_panels(*leaf));
    entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(at), std::move(entry));
    return true;
}

// Wraps the first subtree whose panels are exactly the sibling set into a new
// split with the panel's one-tab group on `side`. True when found.
template <class P>
bool insert_beside_sibling(DockNode<P>& node, const P& panel, const std::vector<P>& sibling_set,
                           DockPlacement side, SplitSize size) {
    const auto panels = collect_subtree_panels(node);
    const bool matches =
        panels.size() == sibling_set.size() &&
        std::all_of(panels.begin(), panels.end(), [&](const P& p) {
            return std::find(sibling_set.begin(), sibling_set.end(), p) != sibling_set.end();
        });
    if (matches) {
        DockNode<P> old = std::move(node);
        node = detail::wrap_with_new_group(std::move(old), panel, side, size);
        return true;
    }
    if (auto* s = node.split()) {
        return insert_beside_sibling(*s->first, panel, sibling_set, side, size) ||
               insert_beside_sibling(*s->second, panel, sibling_set, side, size);
    }
    return false;
}

template <class P>
struct RemovedFromTree {
    std::optional<DockNode<P>> tree;
    std::optional<StackEntry<P>> removed;
};

// Rebuilds the tree without the panel, sweeping away empty groups and
// one-child splits anywhere in it.
template <class P>
RemovedFromTree<P> remove_panel_from_tree(DockNode<P> node, const P& panel) {
    if (auto* s = node.split()) {
        auto first = remove_panel_from_tree(std::move(*s->first), panel);
        auto second = remove_panel_from_tree(std::move(*s->second), panel);
        RemovedFromTree<P> out;
        out.removed = first.removed ? std::move(first.removed) : std::move(second.removed);
        if (first.tree && second.tree) {
            out.tree =
                make_split(s->axis, s->size, std::move(*first.tree), std::move(*second.tree));
        } else if (first.tree) {
            out.tree = std::move(first.tree);
        } else if (second.tree) {
            out.tree = std::move(second.tree);
        }
        return out;
    }
    RemovedFromTree<P> out;
    if (auto* t = node.tabs()) {
        auto it = std::find(t->panels.begin(), t->panels.end(), panel);
        if (it != t->panels.end()) {
            std::optional<P> shown;
            if (t->active < t->panels.size()) shown = t->panels[t->active];
            const auto removed_index = static_cast<std::size_t>(it - t->panels.begin());
            t->panels.erase(it);
            out.removed = StackEntry<P>{panel, true, std::nullopt};
            if (!t->panels.empty()) {
                auto kept =
                    shown ? std::find(t->panels.begin(), t->panels.end(), *shown) : t->panels.end();
                t->active = kept != t->panels.end()
                                ? static_cast<std::size_t>(kept - t->panels.begin())
                                : std::min(removed_index, t->panels.size() - 1);
            }
        }
        if (!t->panels.empty()) out.tree = std::move(node);
        return out;
    }
    auto& entries = node.stack()->entries;
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (it->panel == panel) {
            out.removed = *it;
            entries.erase(it);
            break;
        }
    }
    if (!entries.empty()) out.tree = std::move(node);
    return out;
}

namespace detail {

// Fills `loc` going back up from the leaf; returns true once the leaf was found.
template <class P>
bool locate_in(const DockNode<P>& node, const P& panel, Location<P>& loc) {
    if (const auto* s = node.split()) {
        for (int side = 0; side < 2; ++side) {
            const DockNode<P>& here = side == 0 ? *s->first : *s->second;
            const DockNode<P>& other = side == 0 ? *s->second : *s->first;
            if (!locate_in(here, panel, loc)) continue;
            if (!loc.anchor) {
                if (auto anchor = first_panel(other)) {
                    loc.anchor = anchor;
                    const bool horizontal = s->axis == DockAxis::Horizontal;
                    loc.placement = PanelPlacement<P>::split(
                        side == 0 ? (horizontal ? DockPlacement::Left : DockPlacement::Top)
                                  : (horizontal ? DockPlacement::Right : DockPlacement::Bottom));
                    loc.size = s->size;
                    loc.sibling = collect_subtree_panels(other);
                }
            }
            return true;
        }
        return false;
    }
    if (!group_holds(node, panel)) return false;
    std::vector<P> members;
    collect_subtree_panels(node, members);
    for (const auto& p : members)
        if (!(p == panel)) {
            loc.anchor = p;
            break;
        }
    auto it = std::find(members.begin(), members.end(), panel);
    std::optional<P> after;
    if (it + 1 != members.end()) after = *(it + 1);
    loc.placement = PanelPlacement<P>::tab(after);
    if (const auto* st = node.stack()) {
        for (const auto& e : st->entries)
            if (e.panel == panel) {
                loc.stack = StackMemo{e.open, e.height};
                break;
            }
    }
    return true;
}

}  // namespace detail

// Where the panel sits in the docked tree; none when it is not docked.
template <class P>
std::optional<Location<P>> locate_panel(const DockNode<P>& root, const P& panel) {
    Location<P> loc;
    if (!detail::locate_in(root, panel, loc)) return std::nullopt;
    return loc;
}

// Every one-panel tab group holding exactly the panel becomes a one-entry stack.
template <class P>
void tab_to_stack(DockNode<P>& node, const P& panel) {
    if (auto* s = node.split()) {
        tab_to_stack(*s->first, panel);
        tab_to_stack(*s->second, panel);
    } else if (auto* t = node.tabs()) {
        if (t->panels.size() == 1 && t->panels.front() == panel)
            node = make_stack<P>({StackEntry<P>{panel, true, std::nullopt}});
    }
}

// Sets the size of the first split that has the panel's own one-tab group as a
// direct child. True when found.
template <class P>
bool set_adjacent_split_size(DockNode<P>& node, const P& panel, SplitSize size) {
    auto* s = node.split();
    if (!s) return false;
    auto alone = [&](const DockNode<P>& child) {
        const auto* t = child.tabs();
        return t && t->panels.size() == 1 && t->panels.front() == panel;
    };
    if (alone(*s->first) || alone(*s->second)) {
        s->size = size;
        return true;
    }
    return set_adjacent_split_size(*s->first, panel, size) ||
           set_adjacent_split_size(*s->second, panel, size);
}

}  // namespace mardel_ui
