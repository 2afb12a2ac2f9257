#pragma once
// Minimum and maximum sizes of a docked subtree, from its panels' own limits
// and the dock style's header height, split gap and minimum panel extent.

#include <algorithm>
#include <span>

#include "mardel-ui/dock_layout.h"
#include "mardel-ui/dock_limits.h"
#include "mardel-ui/dock_operations.h"

namespace mardel_ui {

struct SizeLimits {
    float min_width = 0;
    float min_height = 0;
    float max_width = kMaxExtent;
    float max_height = kMaxExtent;
    bool operator==(const SizeLimits&) const = default;
};

struct SizeLimitStyle {
    float header_height = 26;
    float gap = 4;
    float min_panel_extent = 40;
};

namespace detail {

inline SizeLimits capped(SizeLimits l) {
    l.min_width = std::min(l.min_width, kMaxExtent);
    l.min_height = std::min(l.min_height, kMaxExtent);
    l.max_width = std::clamp(l.max_width, l.min_width, kMaxExtent);
    l.max_height = std::clamp(l.max_height, l.min_height, kMaxExtent);
    return l;
}

}  // namespace detail

// A tab group of `panels`: the largest minimum and the smallest maximum of
// its panels, plus the header, which a single panel granting nothing lacks.
// `panel_limits`: P -> SizeLimits; `policy`: P -> PanelPolicy.
template <class P, class Limits, class Policy>
SizeLimits tab_group_size_limits(std::span<const P> panels, const SizeLimitStyle& style,
                                 const Limits& panel_limits, const Policy& policy) {
    if (panels.empty()) return detail::capped({0, style.header_height, kMaxExtent, kMaxExtent});
    SizeLimits out{style.min_panel_extent, style.min_panel_extent, kMaxExtent, kMaxExtent};
    for (const P& p : panels) {
        const SizeLimits l = panel_limits(p);
        out.min_width = std::max(out.min_width, l.min_width);
        out.min_height = std::max(out.min_height, l.min_height);
        out.max_width = std::min(out.max_width, l.max_width);
        out.max_height = std::min(out.max_height, l.max_height);
    }
    out.max_width = std::max(out.max_width, out.min_width);
    out.max_height = std::max(out.max_height, out.min_height);
    const bool headerless =
        panels.size() == 1 && PanelPolicy(policy(panels.front())) == PanelPolicy{};
    if (!headerless) {
        out.min_height += style.header_height;
        out.max_height += style.header_height;
    }
    return detail::capped(out);
}

// Recurses over the tree; run it only on layouts that passed validation.
template <class P, class Limits, class Policy>
SizeLimits node_size_limits(const DockNode<P>& node, const SizeLimitStyle& style,
                            const Limits& panel_limits, const Policy& policy) {
    if (const auto* t = node.tabs())
        return tab_group_size_limits<P>(std::span<const P>(t->panels), style, panel_limits, policy);
    if (const auto* st = node.stack()) {
        if (st->entries.empty()) return {0, 0, kMaxExtent, kMaxExtent};
        SizeLimits out{style.min_panel_extent, 0, kMaxExtent, kMaxExtent};
        for (const auto& e : st->entries) {
            const SizeLimits l = panel_limits(e.panel);
            out.min_width = std::max(out.min_width, l.min_width);
            out.max_width = std::min(out.max_width, l.max_width);
            out.min_height += style.header_height;
            if (e.open) out.min_height += std::max(l.min_height, style.min_panel_extent);
        }
        out.max_width = std::max(out.max_width, out.min_width);
        return detail::capped(out);
    }
    const auto& s = *node.split();
    const SizeLimits a = node_size_limits(*s.first, style, panel_limits, policy);
    const SizeLimits b = node_size_limits(*s.second, style, panel_limits, policy);
    SizeLimits out;
    if (s.axis == DockAxis::Horizontal) {
        out.min_width = a.min_width + b.min_width + style.gap;
        out.max_width = a.max_width + b.max_width + style.gap;
        out.min_height = std::max(a.min_height, b.min_height);
        out.max_height = std::min(a.max_height, b.max_height);
    } else {
        out.min_height = a.min_height + b.min_height + style.gap;
        out.max_height = a.max_height + b.max_height + style.gap;
        out.min_width = std::max(a.min_width, b.min_width);
        out.max_width = std::min(a.max_width, b.max_width);
    }
    return detail::capped(out);
}

}  // namespace mardel_ui
