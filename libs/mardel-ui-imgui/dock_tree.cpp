#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "mardel-ui-imgui/dock_draw.h"

namespace mardel_ui_imgui {
namespace {

using mardel_ui::DockAxis;
using mardel_ui::kMaxExtent;

// Stack entries: the collapse toggle's width, the handle's band.
constexpr float kToggleWidth = 18;
constexpr float kStackBandHalf = 1;
constexpr float kHandleGrabMargin = 3;
constexpr float kHandleKeyStep = 8;

ImGuiID path_id(ImGuiID dock_id, const std::vector<std::uint8_t>& path) {
    return ImHashData(path.data(), path.size(), dock_child_id(dock_id, "split"));
}

template <class Limits>
auto size_limits_of(const DockFrame& frame, const desktop_ui::DockNode& node,
                    const Limits& limits) {
    return mardel_ui::node_size_limits(node, frame.style->size_style(), limits,
                                       [&](Panel p) { return frame.policy(p); });
}

void draw_split(DockFrame& frame, const desktop_ui::DockNode::Split& split, const DockBox& rect,
                std::vector<std::uint8_t>& path) {
    const DockStyle& style = *frame.style;
    const auto first_try = mardel_ui::split_rects(rect, split.axis, split.size, style.gap, 0);
    if (!first_try) return;
    auto panel_limits = [&](Panel p) { return frame.limits(p); };
    const auto a = size_limits_of(frame, *split.first, panel_limits);
    const auto b = size_limits_of(frame, *split.second, panel_limits);
    const bool horizontal = split.axis == DockAxis::Horizontal;
    const auto [lo, hi] = mardel_ui::resize_range(
        first_try->available, horizontal ? a.min_width : a.min_height,
        horizontal ? a.max_width : a.max_height, horizontal ? b.min_width : b.min_height,
        horizontal ? b.max_width : b.max_height);
    const float shown = std::clamp(first_try->first_extent, lo, hi);
    const auto rects = mardel_ui::split_rects(
        rect, split.axis, mardel_ui::SplitSize::fixed_first(shown), style.gap, 0);
    if (!rects) return;

    // The handle takes the pointer before the children (its grab margin
    // overlaps them) and is painted after them, so it lies above them.
    SplitterRequest request;
    request.id = path_id(frame.dock_id, path);
    request.name = style.resize_label;
    request.rect = rects->handle;
    request.idle = request.hovered = request.active = style.accent;
    request.grab_margin = kHandleGrabMargin;
    request.step = kHandleKeyStep;
    request.axis = split.axis;
    const SplitterState state = splitter_handle(frame, request);

    path.push_back(0);
    draw_dock_node(frame, *split.first, rects->first, path);
    path.back() = 1;
    draw_dock_node(frame, *split.second, rects->second, path);
    path.pop_back();

    paint_splitter(request, state);
    if (state.movement != 0) {
        const float moved = std::clamp(shown + state.movement, lo, hi);
        mardel_ui::SplitRects from = *rects;
        from.first_extent = shown;
        if (auto size = mardel_ui::split_size_after_drag(from, split.size, moved - shown, 0)) {
            desktop_ui::DockOperation::ResizeSplit op;
            op.path.assign(path.begin(), path.end());
            op.size = *size;
            frame.operations.push_back(std::move(op));
        }
    }
}

double entry_weight(const desktop_ui::StackEntry& e, const DockStyle& style) {
    return std::max<double>(e.height.value_or(style.min_panel_extent), 1.0);
}

void draw_stack(DockFrame& frame, const desktop_ui::DockNode::Stack& stack, const DockBox& rect) {
    const DockStyle& style = *frame.style;
    const auto& entries = stack.entries;
    const std::size_t n = entries.size();
    if (n == 0) return;
    const float height = rect.height();
    const float room =
        std::max(0.0f, height - std::min(static_cast<float>(n) * style.header_height, height));
    double total = 0;
    for (const auto& e : entries)
        if (e.open) total += entry_weight(e, style);
    const float header =
        std::min(style.header_height, height / static_cast<float>(std::max<std::size_t>(n, 1)));

    struct Placed {
        DockBox header;
        DockBox entry;
    };
    std::vector<Placed> placed;
    placed.reserve(n);
    float y = rect.top;
    for (const auto& e : entries) {
        const float body =
            e.open && total > 0 ? static_cast<float>(entry_weight(e, style) * room / total) : 0.0f;
        const float bottom = std::min(y + header + body, rect.bottom);
        const float header_bottom = std::min(y + header, bottom);
        placed.push_back(
            {{rect.left, y, rect.right, header_bottom}, {rect.left, y, rect.right, bottom}});
        y = bottom;
    }

    // Handles between an expanded entry and the next expanded one below it;
    // their interaction runs first so they win over the headers they overlap.
    struct Band {
        std::size_t a = 0;
        std::size_t b = 0;
        SplitterRequest request;
        SplitterState state;
        float lo = 0, hi = 0, scale = 0, wa = 0, wb = 0;
    };
    std::vector<Band> bands;
    if (room > 0) {
        for (std::size_t i = 0; i < n; ++i) {
            if (!entries[i].open) continue;
            std::size_t j = i + 1;
            while (j < n && !entries[j].open) ++j;
            if (j >= n) continue;
            Band band;
            band.a = i;
            band.b = j;
            band.wa = static_cast<float>(entry_weight(entries[i], style));
            band.wb = static_cast<float>(entry_weight(entries[j], style));
            band.scale = static_cast<float>(room / total);
            const float pair_extent = band.scale * (band.wa + band.wb);
            const SizeLimits la = frame.limits(entries[i].panel);
            const SizeLimits lb = frame.limits(entries[j].panel);
            const float ma = std::max(la.min_height, style.min_panel_extent);
            const float mb = std::max(lb.min_height, style.min_panel_extent);
            std::tie(band.lo, band.hi) = mardel_ui::resize_range(
                pair_extent, ma, std::max(la.max_height, ma), mb, std::max(lb.max_height, mb));
            const float e = placed[i].entry.bottom;
            band.request.id = dock_child_id(frame.dock_id, "stack-resize", entries[i].panel);
            band.request.name = style.resize_label;
            band.request.rect = {rect.left, std::max(e - kStackBandHalf, rect.top), rect.right,
                                 std::min(e + kStackBandHalf, rect.bottom)};
            band.request.idle = band.request.hovered = band.request.active = style.accent;
            band.request.grab_margin = kHandleGrabMargin;
            band.request.step = kHandleKeyStep;
            band.request.axis = DockAxis::Vertical;
            band.state = splitter_handle(frame, band.request);
            bands.push_back(band);
        }
    }

    ImDrawList* dl = ImGui::GetWindowDrawList();
    ImFont* font = style.font ? style.font : ImGui::GetFont();
    for (std::size_t i = 0; i < n; ++i) {
        const auto& e = entries[i];
        const Placed& at = placed[i];
        // The toggle covers the header's right end: its interaction runs before
        // the header's so that it takes the pointer there.
        const DockBox toggle{std::max(rect.right - kToggleWidth, rect.left), at.header.top,
                             rect.right, at.header.bottom};
        const ImGuiID toggle_id = dock_child_id(frame.dock_id, "collapse", e.panel);
        record_widget(frame, toggle_id, "CheckBox", frame.title(e.panel), toggle, true,
                      std::nullopt, e.open);
        register_owned_interaction(frame, toggle_id);
        const bool toggle_live =
            mardel_ui::is_valid_box(toggle) && item_add(to_imrect(toggle), toggle_id);
        bool toggled = false;
        if (toggle_live) {
            bool hovered = false;
            bool held = false;
            toggled = ImGui::ButtonBehavior(to_imrect(toggle), toggle_id, &hovered, &held);
        }
        draw_dock_tab(frame, e.panel, at.header, e.open, at.entry);
        if (toggle_live) {
            const char* mark = e.open ? "\xE2\x88\x92" : "+";
            const ImVec2 size = font->CalcTextSizeA(style.font_size, FLT_MAX, 0, mark);
            dl->PushClipRect(ImVec2(toggle.left, toggle.top), ImVec2(toggle.right, toggle.bottom),
                             true);
            dl->AddText(font, style.font_size,
                        ImVec2((toggle.left + toggle.right) / 2 - size.x / 2,
                               (at.header.top + at.header.bottom) / 2 - size.y / 2),
                        style.text_active, mark);
            dl->PopClipRect();
        }
        if (toggled)
            frame.operations.push_back(desktop_ui::DockOperation::SetStackOpen{e.panel, !e.open});
        if (e.open)
            draw_panel_body(frame, e.panel,
                            {rect.left, at.header.bottom, rect.right, at.entry.bottom});

        DropTarget target;
        target.tabs.emplace_back(e.panel, at.header);
        target.rect = at.entry;
        target.tab_strip = at.header;
        target.splittable = true;
        target.accepts_tabs = frame.policy(e.panel).accepts_tabs;
        target.panel = e.panel;
        frame.drop_targets.push_back(std::move(target));
    }

    for (const Band& band : bands) {
        paint_splitter(band.request, band.state);
        if (band.state.movement == 0 || !(band.scale > 0)) continue;
        const float current = band.scale * band.wa;
        const float extent = std::clamp(current + band.state.movement, band.lo, band.hi);
        const float pair = band.wa + band.wb;
        const float wa =
            std::clamp((extent - current) / band.scale + band.wa, std::max(pair - kMaxExtent, 1.0f),
                       std::min(pair - 1.0f, kMaxExtent));
        frame.operations.push_back(
            desktop_ui::DockOperation::ResizeStack{entries[band.a].panel, wa});
        frame.operations.push_back(
            desktop_ui::DockOperation::ResizeStack{entries[band.b].panel, pair - wa});
    }
}

}  // namespace

SplitterState splitter_handle(DockFrame& frame, const SplitterRequest& r) {
    SplitterState state;
    register_owned_interaction(frame, r.id);
    record_widget(frame, r.id, "Splitter", std::string(r.name), r.rect, true);
    const bool horizontal = r.axis == DockAxis::Horizontal;
    DockBox hit = r.rect;
    if (horizontal) {
        hit.left -= r.grab_margin;
        hit.right += r.grab_margin;
    } else {
        hit.top -= r.grab_margin;
        hit.bottom += r.grab_margin;
    }
    if (!mardel_ui::is_valid_box(hit) || !item_add(to_imrect(hit), r.id)) return state;
    ImGui::ButtonBehavior(to_imrect(hit), r.id, &state.hovered, &state.held,
                          ImGuiButtonFlags_FlattenChildren | ImGuiButtonFlags_PressedOnClick);
    if (state.hovered || state.held)
        ImGui::SetMouseCursor(horizontal ? ImGuiMouseCursor_ResizeEW : ImGuiMouseCursor_ResizeNS);
    if (state.held) {
        const ImVec2 d = ImGui::GetIO().MouseDelta;
        state.movement += horizontal ? d.x : d.y;
    }
    if (has_keyboard_focus(r.id)) {
        if (key_pressed(horizontal ? ImGuiKey_LeftArrow : ImGuiKey_UpArrow, true))
            state.movement -= r.step;
        if (key_pressed(horizontal ? ImGuiKey_RightArrow : ImGuiKey_DownArrow, true))
            state.movement += r.step;
    }
    return state;
}

void paint_splitter(const SplitterRequest& r, const SplitterState& state) {
    // Quiet until the pointer finds it: the gap between panels already shows
    // where a handle is.
    if (!state.hovered && !state.held && !has_keyboard_focus(r.id)) return;
    const ImU32 colour = state.held ? r.active : r.hovered;
    ImGui::GetWindowDrawList()->AddRectFilled(ImVec2(r.rect.left, r.rect.top),
                                              ImVec2(r.rect.right, r.rect.bottom), colour);
}

void draw_dock_node(DockFrame& frame, const desktop_ui::DockNode& node, const DockBox& rect,
                    std::vector<std::uint8_t>& path) {
    if (!mardel_ui::is_valid_box(rect)) return;
    if (const auto* split = node.split()) {
        draw_split(frame, *split, rect, path);
    } else if (const auto* tabs = node.tabs()) {
        draw_tab_group(frame, tabs->panels, tabs->active, rect, false);
    } else {
        draw_stack(frame, *node.stack(), rect);
    }
}

}  // namespace mardel_ui_imgui
