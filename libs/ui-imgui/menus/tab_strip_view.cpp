#include "ui-imgui/menus/tab_strip_view.h"

#include <algorithm>
#include <array>

#include "desktop-ui/menus/shortcut_label.h"
#include "desktop-ui/translate.h"
#include "imgui.h"
#include "imgui_internal.h"
#include "ui-imgui/chrome/window_frame.h"
#include "ui-imgui/look/theme.h"
#include "ui-imgui/menus/item_node.h"

namespace ui_imgui {

using namespace desktop_ui::menus;

namespace {

constexpr float kIconSize = 28.0F;
constexpr float kButtonHeight = 30.0F;
constexpr std::array kCaptions{chrome::CaptionButton::Minimize, chrome::CaptionButton::Maximize,
                               chrome::CaptionButton::Close};

Rect last_rect() {
    const ImVec2 a = ImGui::GetItemRectMin();
    const ImVec2 b = ImGui::GetItemRectMax();
    return {a.x, a.y, b.x, b.y};
}

using TabActionKind = desktop_ui::menus::TabAction::Kind;

// One frame of the row; the parts are drawn in reading order.
class StripPainter {
  public:
    StripPainter(TabStripMemory& memory, const TabStripInput& in, const desktop_ui::Translator& tr,
                 desktop_ui::WidgetTreeBuilder* tree)
        : memory_(memory), in_(in), tr_(tr), tree_(tree), rtl_(in.right_to_left) {}

    TabStripOutput run() {
        const ImVec2 region_min = ImGui::GetCursorScreenPos();
        const ImVec2 avail = ImGui::GetContentRegionAvail();
        // The drag area behind the whole row: free parts move and maximise the window.
        ImGui::InvisibleButton("titledrag", {std::max(avail.x, 1.0F), std::max(avail.y, 1.0F)});
        ImGui::SetItemAllowOverlap();
        if (ImGui::IsItemHovered() && ImGui::IsMouseDoubleClicked(0)) out_.toggle_maximised = true;
        if (ImGui::IsItemActive() && ImGui::IsMouseDragging(0)) out_.start_window_move = true;
        ImGui::SetCursorScreenPos(region_min);

        ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, {kTabSpacing, 0});
        plan(avail.x);
        if (rtl_) {
            trailing();
            ImGui::SameLine();
            open_button();
            ImGui::SameLine(0, 4);
            tabs_area();
            ImGui::SameLine();
            home();
        } else {
            home();
            ImGui::SameLine();
            tabs_area();
            ImGui::SameLine(0, 8);
            open_button();
            ImGui::SameLine();
            trailing();
        }
        ImGui::PopStyleVar();
        if (close_request_ && !action_) {
            action_ = desktop_ui::menus::TabAction{TabActionKind::CloseTab,
                                                   in_.tabs[*close_request_].doc_id};
        }
        out_.action = action_;
        return out_;
    }

  private:
    void plan(float width) {
        TabRoomInput room;
        room.available = width - kIconSize - kTabSpacing;
        room.community_width = ImGui::CalcTextSize(std::string(tr_.tr("Community")).c_str()).x;
        room.open_width = ImGui::CalcTextSize(std::string(tr_.tr("Open")).c_str()).x;
        room.end_caption_buttons = in_.window ? kCaptions.size() : 0;
        area_ = tab_area_width(room);
        for (const auto& t : in_.tabs)
            natural_.push_back(ImGui::CalcTextSize(t.title.c_str()).x + 64);
        combine_label_ = std::string(tr_.tr("Combine files"));
        if (in_.combine_open)
            natural_.push_back(ImGui::CalcTextSize(combine_label_.c_str()).x + 64);
        overflow_ = tabs_overflow(area_, natural_, kTabSpacing);
        if (overflow_) area_ = area_with_scroll_buttons(area_, kTabSpacing);
        plan_ = plan_tab_widths(natural_, area_, kTabSpacing);

        ActiveTabRecord now;
        now.document = in_.active_tab.has_value();
        for (const auto& t : in_.tabs) {
            if (in_.active_tab == t.index) now.doc_id = t.doc_id;
        }
        now.tab_count = in_.tabs.size();
        now.combine_active = !in_.active_tab && in_.combine_open && in_.combine_active;
        changed_ = active_tab_changed(memory_.record, now);
        memory_.record = now;
    }

    void home() {
        const bool selected = !in_.active_tab && !(in_.combine_open && in_.combine_active);
        if (selected)
            ImGui::PushStyleColor(ImGuiCol_Button, ImGui::GetStyleColorVec4(ImGuiCol_ButtonActive));
        if (ImGui::Button("##home", {kIconSize, kIconSize})) out_.home = true;
        if (selected) ImGui::PopStyleColor();
        if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", std::string(tr_.tr("Home")).c_str());
        add_item_node(tree_, "Tab", std::string(tr_.tr("Home")), selected);
    }

    void scroll_button(bool left) {
        // The left arrow moves towards the start in either direction; each
        // keeps its meaning when the row is mirrored.
        const bool enabled =
            left ? memory_.scroll.can_scroll_left() : memory_.scroll.can_scroll_right();
        ImGui::BeginDisabled(!enabled);
        if (ImGui::ArrowButton(left ? "##tabs-left" : "##tabs-right",
                               left ? ImGuiDir_Left : ImGuiDir_Right)) {
            new_target_ = left ? memory_.scroll.left_target(kTabSpacing)
                               : memory_.scroll.right_target(kTabSpacing);
        }
        ImGui::EndDisabled();
        add_item_node(tree_, "Button",
                      std::string(tr_.tr(left ? "Scroll tabs left" : "Scroll tabs right")), false);
    }

    void tabs_area() {
        if (overflow_) {
            scroll_button(!rtl_);
            ImGui::SameLine();
        }
        const bool any_tab = !in_.tabs.empty() || in_.combine_open;
        if (!rtl_ || any_tab) {
            ImGui::BeginChild(
                "document_tabs", {std::max(area_, 1.0F), kButtonHeight + 6}, false,
                ImGuiWindowFlags_HorizontalScrollbar | ImGuiWindowFlags_NoScrollWithMouse);
            if (memory_.scroll_target) {
                ImGui::SetScrollX(*memory_.scroll_target);
                memory_.scroll_target.reset();
            }
            if (rtl_) {
                // The row starts at the right edge and runs leftwards.
                const float row = tab_row_width(plan_, kTabSpacing);
                ImGui::SetCursorPosX(std::max(ImGui::GetContentRegionAvail().x - row, 0.0F));
            }
            tab_row();
            const float x = ImGui::GetScrollX();
            const float max_x = ImGui::GetScrollMaxX();
            if (dragged_ && !released_) {
                const ImVec2 wp = ImGui::GetWindowPos();
                const ImVec2 ws = ImGui::GetWindowSize();
                const float px = ImGui::GetIO().MousePos.x;
                if (auto t = edge_scroll_target({x, max_x}, px, wp.x, wp.x + ws.x))
                    new_target_ = *t;
            }
            ImGui::EndChild();
            memory_.scroll = {x, max_x};
        }
        if (overflow_) {
            ImGui::SameLine();
            scroll_button(rtl_);
        }
        if (new_target_) memory_.scroll_target = new_target_;
    }

    void document_tab(size_t i) {
        const auto& t = in_.tabs[i];
        ImGui::PushID(static_cast<int>(t.doc_id));
        const bool active = in_.active_tab == t.index;
        if (active)
            ImGui::PushStyleColor(ImGuiCol_Button, ImGui::GetStyleColorVec4(ImGuiCol_ButtonActive));
        const std::string label = t.title + (t.modified ? " \u2022" : "");
        ImGui::Button((label + "##tab").c_str(), {plan_.width_of(i), kButtonHeight});
        ImGui::SetItemAllowOverlap();  // the close button inside takes its own clicks
        if (active) ImGui::PopStyleColor();
        const Rect r = last_rect();
        rects_.push_back(r);
        positions_.push_back(i);
        add_item_node(tree_, "Tab", t.title, active,
                      t.file_name != t.title ? std::optional(t.file_name) : std::nullopt);
        if (ImGui::IsItemActive() && ImGui::IsMouseDragging(0)) dragged_ = rects_.size() - 1;
        if (ImGui::IsItemDeactivated() && memory_.dragging == i) {
            dragged_ = rects_.size() - 1;
            released_ = true;
        }
        if (ImGui::IsItemDeactivated() && ImGui::IsItemHovered() &&
            !ImGui::IsMouseDragPastThreshold(0)) {
            out_.select = t.index;
        }
        if (active && changed_) ImGui::SetScrollHereX(0.5F);
        if (ImGui::IsItemHovered() && t.file_name != t.title)
            ImGui::SetTooltip("%s", t.file_name.c_str());
        if (ImGui::BeginPopupContextItem("tab-menu")) {
            if (ImGui::MenuItem(std::string(tr_.tr("Close Tab")).c_str())) {
                action_ = desktop_ui::menus::TabAction{TabActionKind::CloseTab, t.doc_id};
            }
            if (ImGui::MenuItem(std::string(tr_.tr("Reopen Closed Tab")).c_str(), nullptr, false,
                                in_.closed_count > 0)) {
                action_ = desktop_ui::menus::TabAction{TabActionKind::ReopenClosedTab, 0};
            }
            if (ImGui::MenuItem(std::string(tr_.tr("Reveal in File Explorer")).c_str(), nullptr,
                                false, t.has_path)) {
                action_ =
                    desktop_ui::menus::TabAction{TabActionKind::RevealInFileManager, t.doc_id};
            }
            ImGui::EndPopup();
        }
        const float close_x = rtl_ ? r.x0 + 6 : r.x1 - 22;
        ImGui::SetCursorScreenPos({close_x, r.y0 + (r.height() - 18) / 2});
        if (ImGui::SmallButton("x")) close_request_ = i;
        add_item_node(tree_, "Button", std::string(tr_.tr("Close")) + " " + t.title, false);
        // The next tab follows this one, whatever the close button's place.
        ImGui::SetCursorScreenPos({r.x1 + kTabSpacing, r.y0});
        ImGui::PopID();
    }

    void combine_tab() {
        const bool active = !in_.active_tab && in_.combine_active;
        ImGui::PushID("combine-tab");
        if (ImGui::Button(combine_label_.c_str(),
                          {plan_.width_of(natural_.size() - 1), kButtonHeight})) {
            out_.select_combine = true;
        }
        add_item_node(tree_, "Tab", combine_label_, active);
        if (active && changed_) ImGui::SetScrollHereX(0.5F);
        ImGui::SameLine();
        if (ImGui::SmallButton("x")) out_.close_combine = true;
        ImGui::SameLine();
        ImGui::PopID();
    }

    void tab_row() {
        // Right to left the row is drawn from its far end, so the first tab stands at the right.
        if (rtl_ && in_.combine_open) combine_tab();
        for (size_t k = 0; k < in_.tabs.size(); ++k)
            document_tab(rtl_ ? in_.tabs.size() - 1 - k : k);
        if (!rtl_ && in_.combine_open) combine_tab();
        memory_.dragging =
            released_ || !dragged_ ? std::nullopt : std::optional(positions_[*dragged_]);
        if (!dragged_ || !ImGui::IsMousePosValid()) return;

        // Reordering by drag, over the tabs in tab order.
        std::vector<Rect> ordered(rects_.size());
        for (size_t r = 0; r < rects_.size(); ++r) ordered[positions_[r]] = rects_[r];
        const size_t from = positions_[*dragged_];
        const float px = ImGui::GetIO().MousePos.x;
        const size_t n = tab_insertion_index(ordered, from, px);
        if (released_) {
            if (!close_request_ && !action_ && n != from)
                out_.move = std::pair{in_.tabs[from].index, n};
            return;
        }
        ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
        if (auto x = insertion_marker_x(ordered, from, n, kTabSpacing)) {
            ImGui::GetWindowDrawList()->AddLine(
                {*x, ordered.front().y0 + 4}, {*x, ordered.front().y1 - 4},
                ImGui::GetColorU32(ImGuiCol_SliderGrabActive), 2.0F);
        }
    }

    void open_button() {
        const std::string label(tr_.tr("Open"));
        if (ImGui::Button(("+ " + label).c_str(), {0, kButtonHeight})) out_.open_file = true;
        add_item_node(tree_, "Button", label, false);
        if (ImGui::IsItemHovered()) {
            const ShortcutKeys keys{"O", true, false, false};
            ImGui::SetTooltip("%s",
                              shortcut_hint(tr_, tr_.tr("Open a PDF ({key})"), &keys).c_str());
        }
    }

    // Community, keyboard shortcuts and the theme button, read from the row's start.
    void trailing() {
        const auto theme = theme_button(in_.theme);
        const std::string theme_hover =
            std::string(tr_.tr("Display theme")) + ": " + std::string(tr_.tr(theme.label));
        const std::string community(tr_.tr("Community"));
        auto theme_btn = [&] {
            if (ImGui::Button("##theme", {kIconSize, kIconSize}))
                out_.run_command = std::string(theme.command);
            add_item_node(tree_, "Button", theme_hover, false);
            if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", theme_hover.c_str());
            if (ImGui::BeginPopupContextItem("theme_menu")) {
                if (ImGui::MenuItem(std::string(tr_.tr("Appearance settings\u2026")).c_str())) {
                    out_.appearance_settings = true;
                }
                ImGui::EndPopup();
            }
        };
        auto shortcuts_btn = [&] {
            if (ImGui::Button("?##shortcuts", {kIconSize, kIconSize})) out_.show_shortcuts = true;
            add_item_node(tree_, "Button", std::string(tr_.tr("Keyboard shortcuts")), false);
        };
        auto community_btn = [&] {
            if (ImGui::Button(community.c_str(), {0, kButtonHeight}))
                out_.run_command = "help.discord";
            add_item_node(tree_, "Button", community, false);
        };
        if (rtl_) {
            captions();
            theme_btn();
            ImGui::SameLine();
            shortcuts_btn();
            ImGui::SameLine();
            community_btn();
        } else {
            community_btn();
            ImGui::SameLine();
            shortcuts_btn();
            ImGui::SameLine();
            theme_btn();
            captions();
        }
    }

    // Minimise, maximise and close at the row's outer end.
    void captions() {
        if (!in_.window) return;
        if (!rtl_) ImGui::SameLine(0, 10);
        chrome::CaptionLabels labels;
        labels.minimize = std::string(tr_.tr("Minimize"));
        labels.maximize = std::string(tr_.tr("Maximize"));
        labels.restore = std::string(tr_.tr("Restore"));
        labels.close = std::string(tr_.tr("Close"));
        chrome::caption_buttons(*in_.window, kCaptions, labels,
                                chrome::caption_colours(look::current_theme()), tree_);
        if (rtl_) ImGui::SameLine(0, 10);
    }

    TabStripMemory& memory_;
    const TabStripInput& in_;
    const desktop_ui::Translator& tr_;
    desktop_ui::WidgetTreeBuilder* tree_;
    bool rtl_;
    TabStripOutput out_;
    float area_ = 0;
    std::vector<float> natural_;
    std::string combine_label_;
    bool overflow_ = false;
    TabWidthPlan plan_;
    bool changed_ = false;
    std::optional<float> new_target_;
    std::vector<Rect> rects_;        // drawn tabs, in drawing order
    std::vector<size_t> positions_;  // their positions in `in_.tabs`
    std::optional<size_t> dragged_;  // index into rects_
    bool released_ = false;
    std::optional<size_t> close_request_;
    std::optional<desktop_ui::menus::TabAction> action_;
};

}  // namespace

TabStripOutput draw_tab_strip(TabStripMemory& memory, const TabStripInput& in,
                              const desktop_ui::Translator& tr,
                              desktop_ui::WidgetTreeBuilder* tree) {
    return StripPainter(memory, in, tr, tree).run();
}

}  // namespace ui_imgui
