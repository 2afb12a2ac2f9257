#include "mardel-ui-imgui/dock_area.h"

#include <fmt/format.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "mardel-ui-imgui/dock_draw.h"

namespace mardel_ui_imgui {
namespace {

using mardel_ui::DockPlacement;
using mardel_ui::is_valid_box;

// A floating group's resize handle and the smallest size it allows.
constexpr float kResizeHandle = 12;
constexpr float kResizeKeyStep = 8;
constexpr float kMinFloatingWidth = 40;
constexpr float kMinFloatingBelowHeader = 20;
// A release closer than this to the press was a click, not a drop.
constexpr float kClickSlop = 2;
// Style values beyond this are not a style.
constexpr float kMaxStyleValue = 4096;
constexpr std::size_t kMaxDropTargets = 4096;

bool style_value(float v) {
    return std::isfinite(v) && v >= 0 && v <= kMaxStyleValue;
}

bool style_is_sound(const DockStyle& s) {
    return style_value(s.header_height) && style_value(s.gap) && style_value(s.min_panel_extent) &&
           style_value(s.separator_width) && s.header_height > 0 && std::isfinite(s.font_size) &&
           s.font_size > 0 && s.font_size <= kMaxStyleValue;
}

ImGuiID floating_id(ImGuiID dock_id, const std::vector<Panel>& panels) {
    std::vector<std::uint8_t> bytes;
    for (Panel p : panels) bytes.push_back(static_cast<std::uint8_t>(p));
    return ImHashData(bytes.data(), bytes.size(), dock_child_id(dock_id, "floating"));
}

std::string floating_window_name(ImGuiID id) {
    return fmt::format("##dock-floating-{:08x}", id);
}

struct DropChoice {
    Panel anchor{};
    desktop_ui::PanelPlacement placement;
    DockBox preview;
    std::optional<DockBox> marker;
};

std::optional<DropChoice> find_target(const DockFrame& frame, Panel dragged, ImVec2 m) {
    const auto& targets = frame.drop_targets;
    if (targets.empty() || targets.size() > kMaxDropTargets) return std::nullopt;
    const DropTarget* hit = nullptr;
    for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
        if (is_valid_box(it->rect) && it->rect.contains(m.x, m.y)) {
            hit = &*it;
            break;
        }
    }
    if (!hit || hit->tabs.size() > mardel_ui::kMaxGroupPanels) return std::nullopt;
    std::optional<Panel> anchor = hit->panel;
    if (*anchor == dragged) {
        anchor.reset();
        for (const auto& t : hit->tabs)
            if (t.first != dragged) {
                anchor = t.first;
                break;
            }
    }
    if (!anchor) return std::nullopt;
    DropChoice choice;
    choice.anchor = *anchor;
    if (hit->tab_strip && is_valid_box(*hit->tab_strip) && hit->tab_strip->contains(m.x, m.y)) {
        if (!hit->accepts_tabs) return std::nullopt;
        const DockBox strip = *hit->tab_strip;
        std::optional<Panel> before;
        float x = 0;
        for (const auto& [p, r] : hit->tabs) {
            if (is_valid_box(r) && (r.left + r.right) / 2 > m.x) {
                before = p;
                x = r.left;
                break;
            }
        }
        if (!before) {
            std::vector<DockBox> boxes;
            for (const auto& t : hit->tabs) boxes.push_back(t.second);
            x = mardel_ui::tab_strip_end_x(boxes, strip.left, strip.right);
        }
        const float left = std::clamp(x - 1, strip.left, std::max(strip.left, strip.right - 2));
        choice.marker = DockBox{left, strip.top, std::min(left + 2, strip.right), strip.bottom};
        choice.placement = desktop_ui::PanelPlacement::tab(before);
        choice.preview = hit->rect;
        return choice;
    }
    if (hit->splittable) {
        const auto side = mardel_ui::drop_placement(hit->rect, 0, m.x, m.y);
        if (!side) return std::nullopt;
        if (*side != DockPlacement::Center) {
            choice.placement = desktop_ui::PanelPlacement::split(*side);
            choice.preview = *mardel_ui::placement_preview_rect(hit->rect, *side);
            return choice;
        }
    }
    if (!hit->accepts_tabs) return std::nullopt;
    for (const auto& t : hit->tabs)
        if (t.first == dragged) return std::nullopt;
    choice.placement = desktop_ui::PanelPlacement::split(DockPlacement::Center);
    choice.preview = hit->rect;
    return choice;
}

void paint_target_preview(ImDrawList* dl, const DockStyle& style, const DropChoice& choice) {
    const DockBox r{choice.preview.left + 1, choice.preview.top + 1, choice.preview.right - 1,
                    choice.preview.bottom - 1};
    dl->AddRectFilled(ImVec2(r.left, r.top), ImVec2(r.right, r.bottom),
                      scale_colour(style.accent, 0.15f));
    dl->AddRect(ImVec2(r.left, r.top), ImVec2(r.right, r.bottom), style.accent, 0, 0, 2);
    if (choice.marker)
        dl->AddRectFilled(ImVec2(choice.marker->left, choice.marker->top),
                          ImVec2(choice.marker->right, choice.marker->bottom), style.accent);
}

void show_floating_group(DockFrame& frame, const desktop_ui::Floating& group) {
    const DockStyle& style = *frame.style;
    const auto limits = mardel_ui::tab_group_size_limits<Panel>(
        std::span<const Panel>(group.panels), style.size_style(),
        [&](Panel p) { return frame.limits(p); }, [&](Panel p) { return frame.policy(p); });
    DockBox rect = DockBox::from_rect(group.rect);
    rect.right = rect.left + std::clamp(group.rect.width, limits.min_width, limits.max_width);
    rect.bottom = rect.top + std::clamp(group.rect.height, limits.min_height, limits.max_height);
    rect = mardel_ui::clamp_rect_into(rect, frame.screen);

    const ImGuiID area_id = floating_id(frame.dock_id, group.panels);
    const bool focus_here =
        frame.focus_panel && std::find(group.panels.begin(), group.panels.end(),
                                       *frame.focus_panel) != group.panels.end();
    if (focus_here) ImGui::SetNextWindowFocus();
    ImGui::SetNextWindowPos(ImVec2(rect.left, rect.top), ImGuiCond_Always);
    ImGui::SetNextWindowSize(ImVec2(rect.width(), rect.height()), ImGuiCond_Always);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0);
    const ImGuiWindowFlags flags =
        ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
        ImGuiWindowFlags_NoScrollWithMouse | ImGuiWindowFlags_NoBackground;
    const bool shown = ImGui::Begin(floating_window_name(area_id).c_str(), nullptr, flags);
    ImGui::PopStyleVar(3);
    if (shown) {
        if (focus_here) {
            ImGui::SetFocusID(dock_child_id(frame.dock_id, "tab", *frame.focus_panel),
                              ImGui::GetCurrentWindow());
            frame.activated_panel = *frame.focus_panel;
        }
        // The resize handle takes the pointer before the body it overlaps.
        const DockBox handle{std::max(rect.right - kResizeHandle, rect.left),
                             std::max(rect.bottom - kResizeHandle, rect.top), rect.right,
                             rect.bottom};
        const ImGuiID handle_id = dock_child_id(area_id, "resize");
        register_owned_interaction(frame, handle_id);
        record_widget(frame, handle_id, "Button", style.resize_window_label, handle, true);
        bool hovered = false;
        bool held = false;
        bool live = false;
        ImVec2 change(0, 0);
        if (is_valid_box(handle) && item_add(to_imrect(handle), handle_id)) {
            live = true;
            ImGui::ButtonBehavior(
                to_imrect(handle), handle_id, &hovered, &held,
                ImGuiButtonFlags_FlattenChildren | ImGuiButtonFlags_PressedOnClick);
            if (held) change = ImGui::GetIO().MouseDelta;
            if (has_keyboard_focus(handle_id)) {
                if (key_pressed(ImGuiKey_LeftArrow, true)) change.x -= kResizeKeyStep;
                if (key_pressed(ImGuiKey_RightArrow, true)) change.x += kResizeKeyStep;
                if (key_pressed(ImGuiKey_UpArrow, true)) change.y -= kResizeKeyStep;
                if (key_pressed(ImGuiKey_DownArrow, true)) change.y += kResizeKeyStep;
            }
        }
        draw_tab_group(frame, group.panels, group.active, rect, true);
        if (live) {
            if (hovered) {
                ImGui::SetMouseCursor(ImGuiMouseCursor_ResizeNWSE);
                ImGui::SetTooltip("%s", style.resize_window_label.c_str());
            }
            if (hovered || held || has_keyboard_focus(handle_id)) {
                ImGui::GetForegroundDrawList()->AddLine(ImVec2(handle.left, handle.bottom),
                                                        ImVec2(handle.right, handle.top),
                                                        style.accent, 2);
            }
            if (change.x != 0 || change.y != 0) {
                const float min_w = std::max(limits.min_width, kMinFloatingWidth);
                const float min_h =
                    std::max(limits.min_height, style.header_height + kMinFloatingBelowHeader);
                const float w = std::min({std::max(rect.width() + change.x, min_w),
                                          limits.max_width, frame.screen.width()});
                const float h = std::min({std::max(rect.height() + change.y, min_h),
                                          limits.max_height, frame.screen.height()});
                frame.operations.push_back(desktop_ui::DockOperation::MoveFloating{
                    group.panels.front(), mardel_ui::DockRect{rect.left, rect.top, w, h}});
            }
        }
    }
    ImGui::End();
}

void show_floating_groups(DockFrame& frame, const desktop_ui::Layout& layout) {
    // Back to front by the toolkit's window order; groups it does not know yet
    // come last, keeping list order.
    const ImGuiContext& g = *ImGui::GetCurrentContext();
    std::vector<std::pair<std::size_t, const desktop_ui::Floating*>> order;
    for (const auto& group : layout.floating) {
        if (group.panels.empty()) continue;
        std::size_t key = SIZE_MAX;
        if (ImGuiWindow* w = ImGui::FindWindowByName(
                floating_window_name(floating_id(frame.dock_id, group.panels)).c_str())) {
            for (int i = 0; i < g.Windows.Size; ++i)
                if (g.Windows[i] == w) {
                    key = static_cast<std::size_t>(i);
                    break;
                }
        }
        order.emplace_back(key, &group);
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [key, group] : order) show_floating_group(frame, *group);
}

void run_group_drag(DockFrame& frame, const desktop_ui::Layout& layout) {
    DockMemory& memory = *frame.memory;
    if (!memory.group_drag) return;
    const GroupDrag drag = *memory.group_drag;
    const auto* group = mardel_ui::floating_group_of(layout, drag.panel);
    const bool movable = group && std::all_of(group->panels.begin(), group->panels.end(),
                                              [&](Panel p) { return frame.policy(p).movable; });
    if (!movable) {
        forget_group_drag(memory);
        return;
    }
    if (key_pressed(ImGuiKey_Escape)) {
        forget_group_drag(memory);
        frame.operations.push_back(desktop_ui::DockOperation::MoveFloating{drag.panel, drag.start});
        return;
    }
    if (frame.window_focused && ImGui::GetIO().MouseDown[ImGuiMouseButton_Left]) return;
    forget_group_drag(memory);
    if (!frame.window_focused)
        frame.operations.push_back(desktop_ui::DockOperation::MoveFloating{drag.panel, drag.start});
}

void run_tab_drag(DockFrame& frame, const desktop_ui::Layout& layout) {
    DockMemory& memory = *frame.memory;
    if (!memory.drag) return;
    const TabDrag drag = *memory.drag;
    const ImGuiIO& io = ImGui::GetIO();
    const bool released = ImGui::IsMouseReleased(ImGuiMouseButton_Left);
    const bool down = io.MouseDown[ImGuiMouseButton_Left];
    if (key_pressed(ImGuiKey_Escape) || !frame.window_focused ||
        !mardel_ui::layout_contains(layout, drag.panel) || (!down && !released)) {
        cancel_dock_drag(memory);
        return;
    }
    const ImVec2 m = io.MousePos;
    const bool excluded = std::any_of(frame.exclusions.begin(), frame.exclusions.end(),
                                      [&](const DockBox& r) { return r.contains(m.x, m.y); });
    if (!std::isfinite(m.x) || !std::isfinite(m.y) || excluded) {
        if (released) cancel_dock_drag(memory);
        return;
    }
    const auto choice = find_target(frame, drag.panel, m);
    const mardel_ui::PanelPolicy policy = frame.policy(drag.panel);
    if (!released) {
        ImDrawList* dl = ImGui::GetForegroundDrawList();
        if (choice) {
            paint_target_preview(dl, *frame.style, *choice);
        } else if (policy.floatable) {
            const DockBox r = floating_drop_rect(drag, m, frame.screen);
            dl->AddRect(ImVec2(r.left, r.top), ImVec2(r.right, r.bottom), frame.style->accent, 0, 0,
                        2);
        }
        return;
    }
    cancel_dock_drag(memory);
    if (std::hypot(m.x - drag.press.x, m.y - drag.press.y) < kClickSlop) return;
    std::optional<Operation> op;
    if (choice) {
        op = desktop_ui::DockOperation::Move{drag.panel, choice->anchor, choice->placement};
    } else if (policy.floatable) {
        const bool docked = !mardel_ui::floating_group_of(layout, drag.panel);
        if (drag.source.contains(m.x, m.y) && docked) return;
        op = desktop_ui::DockOperation::Float{drag.panel,
                                              floating_drop_rect(drag, m, frame.screen).to_rect()};
    }
    if (!op) return;
    desktop_ui::Layout trial = layout;
    if (!mardel_ui::apply_dock_operation_with_policy(trial, *op,
                                                     [&](Panel p) { return frame.policy(p); }))
        return;
    frame.operations.push_back(std::move(*op));
    frame.activated_panel = drag.panel;
}

}  // namespace

ImGuiID drop_preview_id(ImGuiID dock_id) {
    return dock_child_id(dock_id, "drop-preview");
}

DockBox floating_drop_rect(const TabDrag& drag, ImVec2 pointer, const DockBox& screen) {
    const float left = pointer.x - drag.grab_offset.x;
    const float top = pointer.y - drag.grab_offset.y;
    return mardel_ui::clamp_rect_into(
        {left, top, left + drag.source.width(), top + drag.source.height()}, screen);
}

void forget_group_drag(DockMemory& memory) {
    memory.group_drag.reset();
}

void cancel_dock_drag(DockMemory& memory) {
    ImGuiContext* g = ImGui::GetCurrentContext();
    if (g && g->ActiveId != 0 &&
        std::find(memory.owned_interactions.begin(), memory.owned_interactions.end(),
                  g->ActiveId) != memory.owned_interactions.end()) {
        ImGui::ClearActiveID();
        ImGui::ClearDragDrop();
    }
    memory.drag.reset();
    memory.group_drag.reset();
    memory.owned_interactions.clear();
}

DockAreaResult show_dock_area(const DockAreaParams& params, const desktop_ui::Layout& layout,
                              const DockStyle& style, const PanelProviders& providers,
                              DockMemory& memory) {
    DockAreaResult result;
    if (auto r = mardel_ui::check_layout_structure(layout); !r) {
        cancel_dock_drag(memory);
        result.error = r.error();
        return result;
    }
    if (!style_is_sound(style) || !is_valid_box(params.area)) {
        cancel_dock_drag(memory);
        result.error = mardel_ui::DockError::InvalidGeometry;
        return result;
    }

    DockFrame frame;
    frame.exclusions = params.exclusions;
    frame.dock_id = params.dock_id;
    frame.style = &style;
    frame.providers = &providers;
    frame.layout = &layout;
    frame.focus_panel = params.focus_panel;
    frame.memory = &memory;
    frame.screen = params.screen;
    frame.window_focused = params.window_focused;
    frame.widgets = params.widgets;
    // This frame's widgets are ours as soon as they are drawn, so a drag that
    // ends within the frame can stop the toolkit's hold on them.
    memory.owned_interactions.clear();

    if (layout.root) {
        std::vector<std::uint8_t> path;
        draw_dock_node(frame, *layout.root, params.area, path);
        ImGui::ItemSize(to_imrect(params.area));
    }
    if (is_valid_box(params.screen)) show_floating_groups(frame, layout);
    memory.owned_interactions = frame.owned_interactions;
    run_group_drag(frame, layout);
    run_tab_drag(frame, layout);

    memory.owned_interactions = std::move(frame.owned_interactions);
    result.operations = std::move(frame.operations);
    result.activated_panel = frame.activated_panel;
    return result;
}

}  // namespace mardel_ui_imgui
