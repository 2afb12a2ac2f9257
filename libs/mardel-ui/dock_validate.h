#pragma once
// Structural validation of a docking layout: bounds, finite geometry, in-range
// active tabs and panels that occur once. Walks with an explicit stack, so a
// deep or hostile tree cannot exhaust the call stack.

#include <cmath>
#include <tl/expected.hpp>
#include <unordered_set>
#include <utility>
#include <vector>

#include "mardel-ui/dock_error.h"
#include "mardel-ui/dock_layout.h"
#include "mardel-ui/dock_limits.h"

namespace mardel_ui {

using DockResult = tl::expected<void, DockError>;

// Finite with magnitude at most kMaxCoordinate.
inline bool is_coordinate(float v) {
    return std::isfinite(v) && std::fabs(v) <= kMaxCoordinate;
}

// Zero or positive and finite.
inline bool is_size_value(float v) {
    return std::isfinite(v) && v >= 0.0f;
}

inline bool is_valid_split_size(SplitSize size) {
    if (!is_size_value(size.value)) return false;
    return size.kind == SplitSize::Kind::Ratio ? size.value <= 1.0f : size.value <= kMaxExtent;
}

inline bool is_valid_stack_height(float h) {
    return is_size_value(h) && h <= kMaxExtent;
}

inline bool is_valid_rect(const DockRect& r) {
    return is_coordinate(r.left) && is_coordinate(r.top) && is_coordinate(r.width) &&
           is_coordinate(r.height) && r.width > 0.0f && r.height > 0.0f;
}

template <class P>
DockResult check_layout_structure(const Layout<P>& layout) {
    if (layout.floating.size() > kMaxFloatingGroups)
        return tl::unexpected(DockError::LimitExceeded);

    std::unordered_set<P> seen;
    auto add_seen = [&](const P& p) -> DockResult {
        if (seen.size() >= kMaxPanels) return tl::unexpected(DockError::LimitExceeded);
        if (!seen.insert(p).second) return tl::unexpected(DockError::DuplicatePanel);
        return {};
    };

    if (layout.root) {
        std::vector<std::pair<const DockNode<P>*, std::size_t>> todo{{&*layout.root, 1}};
        std::size_t taken = 0;
        while (!todo.empty()) {
            auto [node, depth] = todo.back();
            todo.pop_back();
            ++taken;
            if (depth > kMaxTreeDepth || taken > kMaxTreeNodes)
                return tl::unexpected(DockError::LimitExceeded);
            if (const auto* s = node->split()) {
                if (!is_valid_split_size(s->size))
                    return tl::unexpected(DockError::InvalidGeometry);
                todo.emplace_back(&*s->second, depth + 1);
                todo.emplace_back(&*s->first, depth + 1);
            } else if (const auto* t = node->tabs()) {
                if (t->panels.size() > kMaxGroupPanels)
                    return tl::unexpected(DockError::LimitExceeded);
                if (t->active >= t->panels.size() && !(t->active == 0 && t->panels.empty()))
                    return tl::unexpected(DockError::ActiveOutOfBounds);
                for (const auto& p : t->panels)
                    if (auto r = add_seen(p); !r) return r;
            } else {
                const auto& entries = node->stack()->entries;
                if (entries.size() > kMaxGroupPanels)
                    return tl::unexpected(DockError::LimitExceeded);
                for (const auto& e : entries) {
                    if (e.height && !is_valid_stack_height(*e.height))
                        return tl::unexpected(DockError::InvalidGeometry);
                    if (auto r = add_seen(e.panel); !r) return r;
                }
            }
        }
    }

    for (const auto& group : layout.floating) {
        if (!is_valid_rect(group.rect) || group.panels.empty())
            return tl::unexpected(DockError::InvalidGeometry);
        if (group.panels.size() > kMaxGroupPanels) return tl::unexpected(DockError::LimitExceeded);
        if (group.active >= group.panels.size())
            return tl::unexpected(DockError::ActiveOutOfBounds);
        for (const auto& p : group.panels)
            if (auto r = add_seen(p); !r) return r;
    }
    return {};
}

}  // namespace mardel_ui
