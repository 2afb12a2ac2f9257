#include "ui-imgui/menus/tab_strip_view.h"

#include <algorithm>

#include "desktop-ui/menus/shortcut_label.h"
#include "desktop-ui/translate.h"
#include "imgui.h"
#include "imgui_internal.h"

namespace ui_imgui {

using namespace desktop_ui::menus;

namespace {

constexpr float kIconSize = 28.0F;
constexpr float kButtonHeight = 30.0F;

Rect last_rect() {
    const ImVec2 a = ImGui::GetItemRectMin();
    const ImVec2 b = ImGui::GetItemRectMax();
    return {a.x, a.y, b.x, b.y};
}

void add_node(desktop_ui::WidgetTreeBuilder* tree, const std::string& role,
              const std::string& label, bool selected,
              const std::optional<std::string>& description = std::nullopt) {
    if (tree == nullptr) return;
    desktop_ui::WidgetNode node;
    node.role = role;
    node.label = label;
    node.selected = selected;
    node.supports_click = true;
    node.description = description;
    const Rect r = last_rect();
    node.bounds = desktop_ui::WidgetBounds{r.x0, r.y0, r.x1, r.y1};
    tree->add(ImGui::GetItemID(), node);
}

}  // namespace

TabStripOutput draw_tab_strip(TabStripMemory& memory, const TabStripInput& in,
                              const desktop_ui::Translator& tr,
                              desktop_ui::WidgetTreeBuilder* tree) {
    TabStripOutput out;
    const ImVec2 region_min = ImGui::GetCursorScreenPos();
    const ImVec2 avail = ImGui::GetContentRegionAvail();

    // The drag area behind the whole row: free parts move and maximise the window.
    ImGui::SetItemAllowOverlap();
    ImGui::InvisibleButton("titledrag", {std::max(avail.x, 1.0F), std::max(avail.y, 1.0F)});
    ImGui::SetItemAllowOverlap();
    if (ImGui::IsItemHovered() && ImGui::IsMouseDoubleClicked(0)) out.toggle_maximised = true;
    if (ImGui::IsItemActive() && ImGui::IsMouseDragging(0)) out.start_window_move = true;
    ImGui::SetCursorScreenPos(region_min);

    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, {kTabSpacing, 0});
    // Home tab.
    const bool home_selected = !in.active_tab && !(in.combine_open && in.combine_active);
    if (home_selected)
        ImGui::PushStyleColor(ImGuiCol_Button, ImGui::GetStyleColorVec4(ImGuiCol_ButtonActive));
    if (ImGui::Button("##home", {kIconSize, kIconSize})) out.home = true;
    if (home_selected) ImGui::PopStyleColor();
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", std::string(tr.tr("Home")).c_str());
    add_node(tree, "Tab", std::string(tr.tr("Home")), home_selected);
    ImGui::SameLine();

    // Room for the tabs and the width plan.
    const float used = ImGui::GetCursorScreenPos().x - region_min.x;
    TabRoomInput room;
    room.available = avail.x - used;
    room.community_width = ImGui::CalcTextSize(std::string(tr.tr("Community")).c_str()).x;
    room.open_width = ImGui::CalcTextSize(std::string(tr.tr("Open")).c_str()).x;
    float area = tab_area_width(room);
    std::vector<float> natural;
    for (const auto& t : in.tabs) natural.push_back(ImGui::CalcTextSize(t.title.c_str()).x + 64);
    const std::string combine_label(tr.tr("Combine files"));
    if (in.combine_open) natural.push_back(ImGui::CalcTextSize(combine_label.c_str()).x + 64);
    const bool overflow = tabs_overflow(area, natural, kTabSpacing);
    if (overflow) area = area_with_scroll_buttons(area, kTabSpacing);
    const TabWidthPlan plan = plan_tab_widths(natural, area, kTabSpacing);

    // Bringing a changed selection into view.
    ActiveTabRecord now;
    now.document = in.active_tab.has_value();
    if (now.document) {
        for (const auto& t : in.tabs) {
            if (t.index == *in.active_tab) now.doc_id = t.doc_id;
        }
    }
    now.tab_count = in.tabs.size();
    now.combine_active = !in.active_tab && in.combine_open && in.combine_active;
    const bool changed = active_tab_changed(memory.record, now);
    memory.record = now;

    std::optional<float> new_target;
    if (overflow) {
        ImGui::BeginDisabled(!memory.scroll.can_scroll_left());
        if (ImGui::ArrowButton("##tabs-left", ImGuiDir_Left))
            new_target = memory.scroll.left_target(kTabSpacing);
        ImGui::EndDisabled();
        ImGui::SameLine();
    }

    // The scrolling tab area.
    ImGui::BeginChild("document_tabs", {std::max(area, 1.0F), kButtonHeight + 6}, false,
                      ImGuiWindowFlags_HorizontalScrollbar | ImGuiWindowFlags_NoScrollWithMouse);
    if (memory.scroll_target) {
        ImGui::SetScrollX(*memory.scroll_target);
        memory.scroll_target.reset();
    }
    std::vector<Rect> rects;
    std::optional<size_t> dragged;
    bool released = false;
    std::optional<desktop_ui::menus::TabAction> context_action;
    std::optional<size_t> close_request;
    for (size_t i = 0; i < in.tabs.size(); ++i) {
        const auto& t = in.tabs[i];
        ImGui::PushID(static_cast<int>(t.doc_id));
        const bool active = in.active_tab == t.index;
        const float width = plan.width_of(i);
        if (active)
            ImGui::PushStyleColor(ImGuiCol_Button, ImGui::GetStyleColorVec4(ImGuiCol_ButtonActive));
        std::string label = t.title + (t.modified ? " \u2022" : "");
        ImGui::Button((label + "##tab").c_str(), {width, kButtonHeight});
        ImGui::SetItemAllowOverlap();  // the close button inside takes its own clicks
        if (active) ImGui::PopStyleColor();
        const Rect r = last_rect();
        rects.push_back(r);
        add_node(tree, "Tab", t.title, active,
                 t.file_name != t.title ? std::optional(t.file_name) : std::nullopt);
        const bool tab_clicked = ImGui::IsItemDeactivated() && ImGui::IsItemHovered() &&
                                 !ImGui::IsMouseDragPastThreshold(0);
        if (ImGui::IsItemActive() && ImGui::IsMouseDragging(0)) dragged = i;
        if (ImGui::IsItemDeactivated() && memory.dragging == i) {
            dragged = i;
            released = true;
        }
        if (tab_clicked) out.select = t.index;
        if (active && changed) ImGui::SetScrollHereX(0.5F);
        if (ImGui::IsItemHovered() && t.file_name != t.title)
            ImGui::SetTooltip("%s", t.file_name.c_str());
        // Context menu.
        if (ImGui::BeginPopupContextItem("tab-menu")) {
            if (ImGui::MenuItem(std::string(tr.tr("Close Tab")).c_str())) {
                context_action = desktop_ui::menus::TabAction{
                    desktop_ui::menus::TabAction::Kind::CloseTab, t.doc_id};
            }
            if (ImGui::MenuItem(std::string(tr.tr("Reopen Closed Tab")).c_str(), nullptr, false,
                                in.closed_count > 0)) {
                context_action = desktop_ui::menus::TabAction{
                    desktop_ui::menus::TabAction::Kind::ReopenClosedTab, 0};
            }
            if (ImGui::MenuItem(std::string(tr.tr("Reveal in File Explorer")).c_str(), nullptr,
                                false, t.has_path)) {
                context_action = desktop_ui::menus::TabAction{
                    desktop_ui::menus::TabAction::Kind::RevealInFileManager, t.doc_id};
            }
            ImGui::EndPopup();
        }
        // The close button inside the tab.
        const ImVec2 after = ImGui::GetCursorScreenPos();
        ImGui::SetCursorScreenPos({r.x1 - 22, r.y0 + (r.height() - 18) / 2});
        if (ImGui::SmallButton("x")) close_request = i;
        add_node(tree, "Button", std::string(tr.tr("Close")) + " " + t.title, false);
        ImGui::SetCursorScreenPos(after);
        ImGui::SameLine();
        ImGui::PopID();
    }
    memory.dragging = released ? std::nullopt : dragged;

    // Reordering by drag.
    const ImGuiIO& io = ImGui::GetIO();
    if (dragged && ImGui::IsMousePosValid()) {
        const size_t n = tab_insertion_index(rects, *dragged, io.MousePos.x);
        if (released) {
            if (!close_request && !context_action && n != *dragged) {
                out.move = std::pair{in.tabs[*dragged].index, n};
            }
        } else {
            ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
            if (auto x = insertion_marker_x(rects, *dragged, n, kTabSpacing)) {
                ImGui::GetWindowDrawList()->AddLine(
                    {*x, rects.front().y0 + 4}, {*x, rects.front().y1 - 4},
                    ImGui::GetColorU32(ImGuiCol_SliderGrabActive), 2.0F);
            }
        }
    }

    // The Combine files tab.
    if (in.combine_open) {
        const bool active = !in.active_tab && in.combine_active;
        ImGui::PushID("combine-tab");
        if (ImGui::Button(combine_label.c_str(),
                          {plan.width_of(natural.size() - 1), kButtonHeight})) {
            out.select_combine = true;
        }
        add_node(tree, "Tab", combine_label, active);
        if (active && changed) ImGui::SetScrollHereX(0.5F);
        ImGui::SameLine();
        if (ImGui::SmallButton("x")) out.close_combine = true;
        ImGui::PopID();
    }
    const float scroll_x = ImGui::GetScrollX();
    const float max_x = ImGui::GetScrollMaxX();
    if (dragged && !released) {
        const ImVec2 wp = ImGui::GetWindowPos();
        const ImVec2 ws = ImGui::GetWindowSize();
        if (auto t = edge_scroll_target({scroll_x, max_x}, io.MousePos.x, wp.x, wp.x + ws.x))
            new_target = *t;
    }
    ImGui::EndChild();
    memory.scroll = {scroll_x, max_x};

    if (overflow) {
        ImGui::SameLine();
        ImGui::BeginDisabled(!memory.scroll.can_scroll_right());
        if (ImGui::ArrowButton("##tabs-right", ImGuiDir_Right))
            new_target = memory.scroll.right_target(kTabSpacing);
        ImGui::EndDisabled();
    }
    if (new_target) memory.scroll_target = new_target;

    if (close_request && !context_action) {
        context_action = desktop_ui::menus::TabAction{desktop_ui::menus::TabAction::Kind::CloseTab,
                                                      in.tabs[*close_request].doc_id};
    }
    out.action = context_action;

    // Open button.
    ImGui::SameLine(0, 8);
    const std::string open_label = std::string(tr.tr("Open"));
    if (ImGui::Button(("+ " + open_label).c_str(), {0, kButtonHeight})) out.open_file = true;
    add_node(tree, "Button", open_label, false);
    if (ImGui::IsItemHovered()) {
        const ShortcutKeys keys{"O", true, false, false};
        ImGui::SetTooltip("%s", shortcut_hint(tr, tr.tr("Open a PDF ({key})"), &keys).c_str());
    }

    // Trailing controls: Community, keyboard shortcuts, theme.
    ImGui::SameLine();
    const auto theme = theme_button(in.theme);
    const std::string theme_hover =
        std::string(tr.tr("Display theme")) + ": " + std::string(tr.tr(theme.label));
    if (ImGui::Button(("##theme"), {kIconSize, kIconSize}))
        out.run_command = std::string(theme.command);
    add_node(tree, "Button", theme_hover, false);
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", theme_hover.c_str());
    if (ImGui::BeginPopupContextItem("theme_menu")) {
        if (ImGui::MenuItem(std::string(tr.tr("Appearance settings\u2026")).c_str()))
            out.appearance_settings = true;
        ImGui::EndPopup();
    }
    ImGui::SameLine();
    if (ImGui::Button("?##shortcuts", {kIconSize, kIconSize})) out.show_shortcuts = true;
    add_node(tree, "Button", std::string(tr.tr("Keyboard shortcuts")), false);
    ImGui::SameLine();
    const std::string community(tr.tr("Community"));
    if (ImGui::Button(community.c_str(), {0, kButtonHeight})) out.run_command = "help.discord";
    add_node(tree, "Button", community, false);
    ImGui::PopStyleVar();
    return out;
}

}  // namespace ui_imgui
