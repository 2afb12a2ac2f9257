#include "ui-imgui/menus/menu_widgets.h"

#include <string>

#include "imgui.h"
#include "imgui_internal.h"
#include "ui-imgui/menus/item_node.h"

namespace ui_imgui {

using namespace desktop_ui::menus;

namespace {

constexpr const char* kSubmenuWindowPrefix = "##kv-submenu-";

Rect window_rect(ImGuiWindow* w) {
    return {w->Pos.x, w->Pos.y, w->Pos.x + w->Size.x, w->Pos.y + w->Size.y};
}

MenuOpenState read_state(MenuWidgetMemory& m, ImGuiID menu, std::uint64_t pass) {
    std::optional<MenuOpenState> stored;
    if (auto it = m.open.find(menu); it != m.open.end()) stored = it->second;
    std::optional<std::uint64_t> child_shown;
    if (stored && stored->open_child) {
        if (auto it = m.open.find(static_cast<unsigned>(*stored->open_child)); it != m.open.end()) {
            child_shown = it->second.last_shown;
        }
    }
    auto s = normalise_open_state(stored, child_shown, pass);
    m.open[menu] = s;
    return s;
}

}  // namespace

bool inside_menu() {
    ImGuiWindow* w = ImGui::GetCurrentWindow();
    for (; w != nullptr; w = w->ParentWindow) {
        if ((w->Flags & (ImGuiWindowFlags_Popup | ImGuiWindowFlags_ChildMenu)) != 0) return true;
        if (std::string_view(w->Name).rfind(kSubmenuWindowPrefix, 0) == 0) return true;
        if (std::string_view(w->Name).rfind("##mirvel-menu-level-", 0) == 0) return true;
        if ((w->Flags & ImGuiWindowFlags_MenuBar) != 0) return false;
        if ((w->Flags & ImGuiWindowFlags_ChildWindow) == 0) break;
    }
    return false;
}

bool popup_submenu(MenuWidgetMemory& m, const char* label, Side side, bool enabled,
                   const MenuContents& contents) {
    const auto pass = static_cast<std::uint64_t>(ImGui::GetFrameCount());
    ImGuiWindow* holding = ImGui::GetCurrentWindow();
    const ImGuiID menu = holding->ID;
    const ImGuiID entry = ImGui::GetID(label);
    const ImGuiID sub = ImHashStr("##submenu", 0, entry);
    auto state = read_state(m, menu, pass);
    m.open[menu].last_shown = pass;  // the holding menu is being drawn
    const bool is_open = state.open_child == sub;

    // The entry: label, flexible gap, arrow towards the opening side.
    if (is_open)
        ImGui::PushStyleColor(ImGuiCol_Header, ImGui::GetStyleColorVec4(ImGuiCol_HeaderActive));
    const bool clicked =
        ImGui::Selectable(label, is_open, enabled ? 0 : ImGuiSelectableFlags_Disabled);
    if (is_open) ImGui::PopStyleColor();
    const ImVec2 a = ImGui::GetItemRectMin();
    const ImVec2 b = ImGui::GetItemRectMax();
    const Rect entry_rect{a.x, a.y, b.x, b.y};
    const float cy = (a.y + b.y) / 2;
    const ImU32 colour = ImGui::GetColorU32(enabled ? ImGuiCol_Text : ImGuiCol_TextDisabled);
    auto* dl = ImGui::GetWindowDrawList();
    if (side == Side::Left) {
        dl->AddTriangleFilled({a.x + 2, cy}, {a.x + 7, cy - 4}, {a.x + 7, cy + 4}, colour);
    } else {
        dl->AddTriangleFilled({b.x - 2, cy}, {b.x - 7, cy - 4}, {b.x - 7, cy + 4}, colour);
    }
    const ImGuiIO& io = ImGui::GetIO();
    const Vec2 mouse{io.MousePos.x, io.MousePos.y};
    const ImVec2 spacing = ImGui::GetStyle().ItemSpacing;
    const Rect grown{a.x - spacing.x / 2, a.y - spacing.y / 2, b.x + spacing.x / 2,
                     b.y + spacing.y / 2};
    const bool over_entry = ImGui::IsMousePosValid() && grown.contains(mouse);
    const ImVec2 pad = holding->WindowPadding;
    const Rect inner{holding->Pos.x + pad.x, holding->Pos.y + pad.y,
                     holding->Pos.x + holding->Size.x - pad.x,
                     holding->Pos.y + holding->Size.y - pad.y};
    const bool over_holding = ImGui::IsWindowHovered() && inner.contains(mouse);

    SubmenuOpenInput in;
    in.parent_enabled = enabled;
    in.activated = clicked;
    in.pointer_click = clicked && ImGui::IsMouseReleased(0);
    in.is_open = is_open;
    in.any_open = state.open_child.has_value();
    in.over_entry = over_entry;
    std::optional<bool> decided;
    switch (submenu_open_decision(in)) {
        case SubmenuDecision::Open:
            decided = true;
            m.open[menu].open_child.reset();
            break;
        case SubmenuDecision::Close:
            decided = false;
            break;
        case SubmenuDecision::Keep:
            break;
    }
    const bool show = decided.value_or(is_open);
    if (show) {
        Vec2 size{};
        if (auto it = m.rects.find(sub); it != m.rects.end())
            size = {it->second.width(), it->second.height()};
        const Rect screen{0, 0, io.DisplaySize.x, io.DisplaySize.y};
        const Rect placed = submenu_rect(entry_rect, size, side, {}, screen);
        ImGui::SetNextWindowPos({placed.x0, placed.y0});
        const std::string name = kSubmenuWindowPrefix + std::to_string(sub);
        constexpr ImGuiWindowFlags kFlags =
            ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
            ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing |
            ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoMove;
        ImGui::Begin(name.c_str(), nullptr, kFlags);
        ImGuiWindow* popup = ImGui::GetCurrentWindow();
        ImGui::BringWindowToDisplayFront(popup);
        m.open[popup->ID].last_shown = pass;
        m.open[sub].last_shown = pass;
        contents();
        const Rect popup_rect = window_rect(popup);
        const bool child_open = m.open[popup->ID].open_child.has_value();
        ImGui::End();
        m.rects[sub] = popup_rect;

        SubmenuAfterInput after;
        after.deepest = !child_open;
        after.click_elsewhere = ImGui::IsMouseClicked(0) && !popup_rect.contains(mouse) &&
                                !window_rect(holding).contains(mouse);
        after.entry_activated = clicked;
        after.any_click = ImGui::IsMouseClicked(0) || ImGui::IsMouseClicked(1);
        after.pointer_in_popup = popup_rect.contains(mouse);
        after.behaviour = m.behaviour;
        after.moving_towards =
            (io.MouseDelta.x != 0 || io.MouseDelta.y != 0) &&
            ray_meets_rect(mouse, {io.MouseDelta.x, io.MouseDelta.y}, popup_rect);
        after.close_requested = ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false);
        after.is_open = true;
        after.over_entry = over_entry;
        after.over_holding_menu = over_holding;
        const auto r = submenu_after_popup(after);
        if (r.close_submenu) decided = false;
        if (r.close_chain) m.close_chain = true;
    }
    if (decided) {
        auto& record = m.open[menu];
        record.open_child = *decided ? std::optional<std::uint64_t>(sub) : std::nullopt;
    }
    return show;
}

void rtl_menu_scope(bool right_to_left, const MenuContents& contents) {
    if (!right_to_left) {
        contents();
        return;
    }
    ImGui::PushStyleVar(ImGuiStyleVar_SelectableTextAlign, {1.0F, 0.5F});
    ImGui::PushStyleVar(ImGuiStyleVar_ButtonTextAlign, {1.0F, 0.5F});
    ImGui::BeginGroup();
    contents();
    ImGui::EndGroup();
    ImGui::PopStyleVar(2);
}

void rtl_grid_scope(bool right_to_left, const MenuContents& contents) {
    if (!right_to_left) {
        contents();
        return;
    }
    ImGui::PushStyleVar(ImGuiStyleVar_SelectableTextAlign, {0.0F, 0.5F});
    ImGui::PushStyleVar(ImGuiStyleVar_ButtonTextAlign, {0.0F, 0.5F});
    ImGui::BeginGroup();
    contents();
    ImGui::EndGroup();
    ImGui::PopStyleVar(2);
}

bool menu_popup_button(MenuWidgetMemory& m, const char* label, bool right_to_left, bool enabled,
                       const MenuContents& contents) {
    const bool in_menu = inside_menu();
    if (right_to_left && in_menu) {
        return popup_submenu(m, label, Side::Left, enabled,
                             [&] { rtl_menu_scope(true, contents); });
    }
    if (in_menu) {
        if (ImGui::BeginMenu(label, enabled)) {
            contents();
            ImGui::EndMenu();
            return true;
        }
        return false;
    }
    ImGui::BeginDisabled(!enabled);
    if (ImGui::Button(label)) ImGui::OpenPopup(label);
    ImGui::EndDisabled();
    if (ImGui::BeginPopup(label)) {
        rtl_menu_scope(right_to_left, contents);
        finish_menu_popup(m);
        ImGui::EndPopup();
        return true;
    }
    return false;
}

std::optional<MenuAction> draw_menu_entries(MenuWidgetMemory& m,
                                            const std::vector<MenuEntry>& entries,
                                            bool right_to_left,
                                            desktop_ui::WidgetTreeBuilder* tree) {
    std::optional<MenuAction> chosen;
    size_t index = 0;
    for (const auto& entry : entries) {
        if (is_separator(entry)) {
            ImGui::Separator();
            continue;
        }
        ImGui::PushID(static_cast<int>(index++));
        if (const auto* item = as_item(entry)) {
            const std::string label = check_mark_label(item->label, item->check, right_to_left);
            if (ImGui::MenuItem(label.c_str(), item->shortcut ? item->shortcut->c_str() : nullptr,
                                false, item->enabled)) {
                chosen = item->action;
                m.close_chain = true;
            }
            add_menu_entry_node(tree, item->label, item->enabled, item->check);
            if (item->detail && ImGui::IsItemHovered())
                ImGui::SetTooltip("%s", item->detail->c_str());
        } else if (const auto* sub = as_submenu(entry)) {
            menu_popup_button(m, sub->label.c_str(), right_to_left, sub->enabled, [&] {
                if (auto a = draw_menu_entries(m, sub->children, right_to_left, tree)) chosen = a;
            });
            add_menu_entry_node(tree, sub->label, sub->enabled, CheckState::None, "submenu");
        }
        ImGui::PopID();
    }
    return chosen;
}

void finish_menu_popup(MenuWidgetMemory& m) {
    if (!m.close_chain) return;
    m.close_chain = false;
    m.open.clear();
    ImGui::CloseCurrentPopup();
}

}  // namespace ui_imgui
