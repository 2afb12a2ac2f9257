#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "desktop-ui/translate.h"
#include "mardel-ui-imgui/dock_draw.h"
#include "mardel-ui-imgui/look_bridge.h"
#include "ui-imgui/menus/dock_menus.h"

namespace mardel_ui_imgui {
namespace {

// Fixed measures of a group header.
constexpr float kGripWidth = 12;
constexpr float kGripMarkHalf = 5;
constexpr float kTabPadding = 24;
constexpr float kMinTabWidth = 40;
constexpr float kOverflowWidth = 22;
constexpr float kFocusInset = 2;

ImFont* style_font(const DockStyle& style) {
    return style.font ? style.font : ImGui::GetFont();
}

ImVec2 text_size(const DockStyle& style, const std::string& text) {
    return style_font(style)->CalcTextSizeA(style.font_size, FLT_MAX, 0, text.c_str());
}

void draw_text(ImDrawList* dl, const DockStyle& style, ImVec2 at, ImU32 colour,
               const std::string& text) {
    dl->AddText(style_font(style), style.font_size, at, colour, text.c_str());
}

void outline_inside(ImDrawList* dl, const DockBox& r, ImU32 colour, float width) {
    const float h = width / 2;
    dl->AddRect(ImVec2(r.left + h, r.top + h), ImVec2(r.right - h, r.bottom - h), colour, 0, 0,
                width);
}

void focus_ring(ImDrawList* dl, const DockBox& r, ImU32 accent) {
    const float w = r.width();
    const float h = r.height();
    if (w <= 4 || h <= 4) return;
    const float width = std::min(0.5f * std::min(w - 4, h - 4), 1.0f);
    outline_inside(
        dl,
        {r.left + kFocusInset, r.top + kFocusInset, r.right - kFocusInset, r.bottom - kFocusInset},
        accent, width);
}

// The tab's context menu: the host's rows, then the docking menu's rows.
void tab_context_menu(DockFrame& frame, Panel panel, const DockBox& source) {
    frame.viewer().context_menu(panel);
    const auto places = mardel_ui::list_panel_places(*frame.layout);
    ui_imgui::panel_context_menu(
        frame.operations, panel, {source.left, source.top, source.right, source.bottom},
        std::vector<Panel>(places.begin(), places.end()), desktop_ui::Translator::current());
}

}  // namespace

ImGuiID dock_child_id(ImGuiID dock_id, std::string_view tag) {
    return ImHashStr(tag.data(), tag.size(), dock_id);
}

ImGuiID dock_child_id(ImGuiID dock_id, std::string_view tag, Panel panel) {
    const auto byte = static_cast<std::uint8_t>(panel);
    return ImHashData(&byte, 1, dock_child_id(dock_id, tag));
}

void register_owned_interaction(DockFrame& frame, ImGuiID id) {
    auto& owned = frame.owned_interactions;
    if (owned.size() >= kMaxOwnedInteractions) return;
    if (std::find(owned.begin(), owned.end(), id) == owned.end()) owned.push_back(id);
}

bool item_add(const ImRect& bb, ImGuiID id) {
    ImGui::KeepAliveID(id);
    return ImGui::ItemAdd(bb, id);
}

bool key_pressed(ImGuiKey key, bool repeat) {
    const int index = ImGui::GetIO().KeyMap[key];
    return index >= 0 && ImGui::IsKeyPressed(index, repeat);
}

bool has_keyboard_focus(ImGuiID id) {
    const ImGuiContext& g = *ImGui::GetCurrentContext();
    return id != 0 && g.NavId == id && !g.NavDisableHighlight;
}

ImRect to_imrect(const DockBox& b) {
    return ImRect(b.left, b.top, b.right, b.bottom);
}

void record_widget(DockFrame& frame, ImGuiID id, const char* role, const std::string& label,
                   const DockBox& rect, bool enabled, std::optional<bool> selected,
                   std::optional<bool> checked) {
    if (!frame.widgets) return;
    desktop_ui::WidgetNode node;
    node.role = role;
    node.label = label;
    node.disabled = !enabled;
    node.supports_click = enabled;
    node.supports_focus = enabled;
    if (mardel_ui::is_valid_box(rect))
        node.bounds = desktop_ui::WidgetBounds{rect.left, rect.top, rect.right, rect.bottom};
    node.selected = selected;
    if (checked) node.toggled = *checked ? desktop_ui::Toggled::True : desktop_ui::Toggled::False;
    record_into(frame.widgets, id, std::move(node));
}

void draw_dock_tab(DockFrame& frame, Panel panel, const DockBox& rect, bool active,
                   const DockBox& drag_source) {
    const DockStyle& style = *frame.style;
    const mardel_ui::PanelPolicy policy = frame.policy(panel);
    const std::string title = frame.title(panel);
    const ImU32 text_colour = active ? style.text_active : style.text_inactive;
    const std::string text = frame.viewer().tab_text(panel, title);
    const ImGuiID id = dock_child_id(frame.dock_id, "tab", panel);
    const bool valid = mardel_ui::is_valid_box(rect);
    record_widget(frame, id, "Tab", title, rect, valid, active);
    register_owned_interaction(frame, id);
    if (!valid) return;

    const ImRect bb = to_imrect(rect);
    if (!item_add(bb, id)) return;
    bool hovered = false;
    bool held = false;
    const bool clicked =
        ImGui::ButtonBehavior(bb, id, &hovered, &held, ImGuiButtonFlags_PressedOnClickRelease);

    ImDrawList* dl = ImGui::GetWindowDrawList();
    dl->PushClipRect(bb.Min, bb.Max, true);
    dl->AddRectFilled(bb.Min, bb.Max, active || hovered ? style.tab_active : style.tab_idle);
    const ImVec2 size = text_size(style, text);
    draw_text(dl, style,
              ImVec2(rect.left + rect.width() / 2 - size.x / 2,
                     rect.top + rect.height() / 2 - size.y / 2),
              text_colour, text);
    if (has_keyboard_focus(id)) focus_ring(dl, rect, style.accent);
    dl->PopClipRect();

    if (clicked) {
        frame.operations.push_back(desktop_ui::DockOperation::Activate{panel});
        frame.activated_panel = panel;
    }
    const ImGuiIO& io = ImGui::GetIO();
    if (policy.movable && held && ImGui::IsMouseDragging(ImGuiMouseButton_Left) &&
        mardel_ui::is_valid_box(drag_source) && frame.memory &&
        !(frame.memory->drag && frame.memory->drag->panel == panel)) {
        const ImVec2 press = io.MouseClickedPos[ImGuiMouseButton_Left];
        TabDrag drag;
        drag.press = press;
        drag.source = drag_source;
        drag.grab_offset =
            ImVec2(std::clamp(press.x - drag_source.left, 0.0f, drag_source.width()),
                   std::clamp(press.y - drag_source.top, 0.0f, drag_source.height()));
        drag.panel = panel;
        frame.memory->drag = drag;
    }
    const ImGuiID menu_id = dock_child_id(id, "menu");
    if (hovered && ImGui::IsMouseReleased(ImGuiMouseButton_Right)) ImGui::OpenPopupEx(menu_id);
    if (ImGui::BeginPopupEx(menu_id, ImGuiWindowFlags_AlwaysAutoResize |
                                         ImGuiWindowFlags_NoTitleBar |
                                         ImGuiWindowFlags_NoSavedSettings)) {
        tab_context_menu(frame, panel, drag_source);
        ImGui::EndPopup();
    }
}

void draw_panel_body(DockFrame& frame, Panel panel, const DockBox& rect) {
    if (!mardel_ui::is_valid_box(rect)) return;
    ImDrawList* dl = ImGui::GetWindowDrawList();
    dl->AddRectFilled(ImVec2(rect.left, rect.top), ImVec2(rect.right, rect.bottom),
                      frame.style->body_background);
    const ImGuiID id = dock_child_id(frame.dock_id, "body", panel);
    // A press anywhere in a panel marks it as the one in use, even when the
    // panel's own widgets take the press.
    if (ImGui::IsMouseClicked(ImGuiMouseButton_Left) &&
        ImGui::IsWindowHovered(ImGuiHoveredFlags_ChildWindows) &&
        ImGui::IsMouseHoveringRect(ImVec2(rect.left, rect.top), ImVec2(rect.right, rect.bottom))) {
        frame.activated_panel = panel;
    }
    const ImVec2 cursor = ImGui::GetCursorScreenPos();
    ImGui::SetCursorScreenPos(ImVec2(rect.left, rect.top));
    ImGui::PushStyleColor(ImGuiCol_ChildBg, IM_COL32(0, 0, 0, 0));
    if (ImGui::BeginChild(id, ImVec2(rect.width(), rect.height()), false))
        frame.viewer().show_body(panel);
    ImGui::EndChild();
    ImGui::PopStyleColor();
    ImGui::SetCursorScreenPos(cursor);
}

void draw_tab_group(DockFrame& frame, std::span<const Panel> panels, std::size_t active,
                    const DockBox& rect, bool floating) {
    if (active >= panels.size()) return;
    const DockStyle& style = *frame.style;
    const Panel active_panel = panels[active];
    const mardel_ui::PanelPolicy p = frame.policy(active_panel);
    ImDrawList* dl = ImGui::GetWindowDrawList();

    if (panels.size() == 1 && p == mardel_ui::PanelPolicy{}) {
        draw_panel_body(frame, active_panel, rect);
        DropTarget target;
        target.rect = rect;
        target.splittable = !floating;
        target.accepts_tabs = false;
        target.panel = active_panel;
        frame.drop_targets.push_back(std::move(target));
        return;
    }

    const float header_bottom = std::min(rect.top + style.header_height, rect.bottom);
    dl->AddRectFilled(ImVec2(rect.left, rect.top), ImVec2(rect.right, header_bottom),
                      style.tab_idle);
    float strip_start = rect.left;

    if (floating) {
        const DockBox grip{rect.left, rect.top, std::min(rect.left + kGripWidth, rect.right),
                           header_bottom};
        const ImGuiID grip_id = dock_child_id(frame.dock_id, "grip", panels.front());
        record_widget(frame, grip_id, "Button", style.move_label, grip, true);
        register_owned_interaction(frame, grip_id);
        if (mardel_ui::is_valid_box(grip) && item_add(to_imrect(grip), grip_id)) {
            bool hovered = false;
            bool held = false;
            ImGui::ButtonBehavior(to_imrect(grip), grip_id, &hovered, &held,
                                  ImGuiButtonFlags_PressedOnClick);
            if (hovered || held) ImGui::SetMouseCursor(ImGuiMouseCursor_ResizeAll);
            const bool all_movable = std::all_of(panels.begin(), panels.end(),
                                                 [&](Panel q) { return frame.policy(q).movable; });
            if (all_movable && held && frame.memory) {
                if (ImGui::GetCurrentContext()->ActiveIdIsJustActivated) {
                    frame.memory->group_drag = GroupDrag{rect.to_rect(), panels.front()};
                } else if (frame.memory->group_drag && !key_pressed(ImGuiKey_Escape) &&
                           frame.window_focused) {
                    const ImVec2 delta = ImGui::GetIO().MouseDelta;
                    if (delta.x != 0 || delta.y != 0) {
                        DockBox moved{rect.left + delta.x, rect.top + delta.y, rect.right + delta.x,
                                      rect.bottom + delta.y};
                        moved = mardel_ui::clamp_rect_into(moved, frame.screen);
                        frame.operations.push_back(desktop_ui::DockOperation::MoveFloating{
                            panels.front(), moved.to_rect()});
                    }
                }
            }
        }
        const float cx = (grip.left + grip.right) / 2;
        const float cy = (grip.top + grip.bottom) / 2;
        dl->AddLine(ImVec2(std::round(cx) + 0.5f, cy - kGripMarkHalf),
                    ImVec2(std::round(cx) + 0.5f, cy + kGripMarkHalf), style.separator_colour,
                    style.separator_width);
        strip_start = grip.right;
    }

    const float wanted = frame.viewer().header_actions_width(panels, active_panel, floating);
    const float reserved = std::isfinite(wanted)
                               ? std::clamp(wanted, 0.0f, std::max(rect.right - strip_start, 0.0f))
                               : 0.0f;
    if (reserved > 0) {
        const ImVec2 cursor = ImGui::GetCursorScreenPos();
        ImGui::SetCursorScreenPos(ImVec2(rect.right - reserved, rect.top));
        if (ImGui::BeginChild(dock_child_id(frame.dock_id, "header", active_panel),
                              ImVec2(reserved, header_bottom - rect.top), false,
                              ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoBackground)) {
            frame.viewer().header_actions(panels, active_panel, floating);
        }
        ImGui::EndChild();
        ImGui::SetCursorScreenPos(cursor);
    }

    std::vector<float> widths;
    widths.reserve(panels.size());
    for (Panel q : panels)
        widths.push_back(text_size(style, frame.viewer().tab_text(q, frame.title(q))).x +
                         kTabPadding);
    const auto fit = mardel_ui::fit_tab_strip(widths, active,
                                              std::max(rect.right - strip_start - reserved, 0.0f),
                                              kMinTabWidth, kOverflowWidth);

    DropTarget target;
    float x = strip_start;
    for (const auto& [index, width] : fit.visible) {
        if (index >= panels.size()) continue;
        const DockBox tab{x, rect.top, x + width, header_bottom};
        draw_dock_tab(frame, panels[index], tab, index == active, rect);
        target.tabs.emplace_back(panels[index], tab);
        x += width;
    }

    if (!fit.hidden.empty() && fit.button_width > 0) {
        const DockBox button{x, rect.top, x + fit.button_width, header_bottom};
        const ImGuiID id = dock_child_id(frame.dock_id, "overflow", active_panel);
        record_widget(frame, id, "Button", style.overflow_label, button, true);
        if (mardel_ui::is_valid_box(button) && item_add(to_imrect(button), id)) {
            bool hovered = false;
            bool held = false;
            if (ImGui::ButtonBehavior(to_imrect(button), id, &hovered, &held))
                ImGui::OpenPopupEx(id);
            const std::string ellipsis = "\xE2\x80\xA6";
            const ImVec2 size = text_size(style, ellipsis);
            dl->PushClipRect(ImVec2(button.left, button.top), ImVec2(button.right, button.bottom),
                             true);
            draw_text(dl, style,
                      ImVec2(button.left + button.width() / 2 - size.x / 2,
                             button.top + button.height() / 2 - size.y / 2),
                      style.text_active, ellipsis);
            if (has_keyboard_focus(id)) focus_ring(dl, button, style.accent);
            dl->PopClipRect();
            ImGui::SetNextWindowPos(ImVec2(button.left, button.bottom));
            if (ImGui::BeginPopupEx(id, ImGuiWindowFlags_AlwaysAutoResize |
                                            ImGuiWindowFlags_NoTitleBar |
                                            ImGuiWindowFlags_NoSavedSettings)) {
                ui_imgui::overflow_list(frame.operations, frame.activated_panel,
                                        std::vector<Panel>(panels.begin(), panels.end()),
                                        fit.hidden, desktop_ui::Translator::current());
                ImGui::EndPopup();
            }
        }
    }

    for (std::size_t index : fit.hidden)
        if (index < panels.size()) target.tabs.emplace_back(panels[index], DockBox::nothing());
    target.rect = rect;
    target.tab_strip = DockBox{strip_start, rect.top, rect.right, header_bottom};
    target.splittable = !floating;
    target.accepts_tabs = p.accepts_tabs;
    target.panel = active_panel;
    frame.drop_targets.push_back(std::move(target));

    draw_panel_body(frame, active_panel, {rect.left, header_bottom, rect.right, rect.bottom});
    outline_inside(ImGui::GetWindowDrawList(), rect, style.separator_colour, style.separator_width);
}

}  // namespace mardel_ui_imgui
