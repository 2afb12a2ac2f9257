#include "ui-imgui/menus/menu_bar.h"

#include <algorithm>
#include <string>

#include "desktop-ui/translate.h"
#include "imgui.h"
#include "imgui_internal.h"
#include "ui-imgui/menus/item_node.h"

namespace ui_imgui {

using namespace desktop_ui::menus;

namespace {

constexpr float kTitlePadX = 7.0F;
constexpr float kTitlePadY = 3.0F;
constexpr float kMenuMinWidth = 220.0F;
constexpr float kArrowStrip = 16.0F;

bool key_pressed(ImGuiKey key) {
    const int index = ImGui::GetKeyIndex(key);
    return index >= 0 && ImGui::IsKeyPressed(index, true);
}

Rect item_rect() {
    const ImVec2 a = ImGui::GetItemRectMin();
    const ImVec2 b = ImGui::GetItemRectMax();
    return {a.x, a.y, b.x, b.y};
}

ImU32 weak_text_colour() {
    ImVec4 c = ImGui::GetStyleColorVec4(ImGuiCol_Text);
    c.w *= 0.6F;
    return ImGui::GetColorU32(c);
}

// One frame of drawing the open menu's levels.
class LevelPainter {
  public:
    LevelPainter(MenuBarMemory& m, const MenuContext& ctx, bool rtl,
                 desktop_ui::WidgetTreeBuilder* tree)
        : m_(m), ctx_(ctx), rtl_(rtl), tree_(tree) {
        const ImGuiIO& io = ImGui::GetIO();
        mouse_ = {io.MousePos.x, io.MousePos.y};
        delta_ = {io.MouseDelta.x, io.MouseDelta.y};
        moved_ = (delta_.x != 0 || delta_.y != 0) && ImGui::IsMousePosValid();
        any_click_ =
            ImGui::IsMouseClicked(0) || ImGui::IsMouseClicked(1) || ImGui::IsMouseClicked(2);
        released_ = ImGui::IsMouseReleased(0);
    }

    // Draws level `level` with its top edge at `pos`; `right_edge` aligns
    // the level's right edge to pos.x instead of its left edge.
    void draw(size_t level, const std::vector<MenuEntry>& entries, Vec2 pos, bool right_edge,
              std::optional<Rect> anchor = std::nullopt) {
        auto& nav = m_.nav;
        if (nav.levels.size() < level + 1) nav.levels.resize(level + 1);
        nav.levels.resize(level + 1);
        nav.levels[level].clear();
        if (m_.open_child.size() < level + 1) m_.open_child.resize(level + 1);
        if (m_.level_rects.size() < level + 1)
            m_.level_rects.resize(level + 1, Rect{1e9F, 1e9F, -1e9F, -1e9F});
        if (m_.level_sizes.size() < level + 1) m_.level_sizes.resize(level + 1);
        if (m_.level_content.size() < level + 1) m_.level_content.resize(level + 1, 0.0F);
        if (m_.level_scroll.size() < level + 1) m_.level_scroll.resize(level + 1, 0.0F);

        // Levels taller than the screen scroll between two arrow strips.
        const ImGuiIO& io = ImGui::GetIO();
        LevelCapInput cap_in;
        cap_in.screen_top = 0;
        cap_in.screen_bottom = io.DisplaySize.y;
        cap_in.upper_limit = m_.bar_bottom;
        cap_in.nested_with_anchor = anchor.has_value();
        if (anchor) {
            cap_in.anchor_top = anchor->y0;
            cap_in.anchor_bottom = anchor->y1;
        }
        cap_in.remembered_height = m_.level_content[level];
        cap_in.margins_vertical = 2 * ImGui::GetStyle().WindowPadding.y;
        const LevelCap cap = menu_level_cap(cap_in);

        const float width = level_width(entries);
        ImGui::SetNextWindowPos({pos.x, pos.y}, ImGuiCond_Always, {right_edge ? 1.0F : 0.0F, 0.0F});
        const std::string name = "##mirvel-menu-level-" + std::to_string(level);
        constexpr ImGuiWindowFlags kFlags =
            ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
            ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing |
            ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoMove;
        ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, {ImGui::GetStyle().ItemSpacing.x, 0.0F});
        ImGui::Begin(name.c_str(), nullptr, kFlags);
        ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
        if (nav.level_menu_ids.size() < level + 1) nav.level_menu_ids.resize(level + 1);
        nav.level_menu_ids[level] = ImGui::GetCurrentWindow()->ID;
        if (tree_ != nullptr) {
            desktop_ui::WidgetNode node;
            node.role = "Menu";
            tree_->open(ImGui::GetCurrentWindow()->ID, node);
        }

        std::optional<Rect> up_strip;
        std::optional<Rect> down_strip;
        if (cap.scrolls) {
            ImGui::Dummy({width, kArrowStrip});
            up_strip = item_rect();
            ImGui::BeginChild("scroll", {width, cap.cap}, false,
                              ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoNav);
            ImGui::SetScrollY(m_.level_scroll[level]);
        }
        const float start_y = ImGui::GetCursorPosY();
        size_t index = 0;
        for (const auto& entry : entries) {
            if (is_separator(entry)) {
                ImGui::Dummy({width, 4});
                ImGui::Separator();
                ImGui::Dummy({width, 4});
                continue;
            }
            if (const auto* item = as_item(entry)) {
                draw_item(level, index, *item, width);
            } else if (const auto* sub = as_submenu(entry)) {
                draw_submenu(level, index, *sub, width);
            }
            ++index;
        }
        const float content = ImGui::GetCursorPosY() - start_y;
        if (cap.scrolls) {
            ImGui::EndChild();
            ImGui::Dummy({width, kArrowStrip});
            down_strip = item_rect();
            scroll_strips(level, *up_strip, *down_strip, content, cap.cap);
        } else {
            m_.level_scroll[level] = 0;
        }
        m_.level_content[level] = content;
        if (tree_ != nullptr) tree_->close();
        const ImVec2 wp = ImGui::GetWindowPos();
        const ImVec2 ws = ImGui::GetWindowSize();
        ImGui::End();
        ImGui::PopStyleVar();
        m_.level_rects[level] = {wp.x, wp.y, wp.x + ws.x, wp.y + ws.y};
        m_.level_sizes[level] = {ws.x, ws.y};
        if (nav.level_rects.size() < level + 1) nav.level_rects.resize(level + 1);
        nav.level_rects[level] = m_.level_rects[level];
        if (nav.pending_first_highlight == level) {
            nav.pending_first_highlight.reset();
            move_highlight(nav, level, true);
        }
    }

    std::optional<MenuAction> chosen;
    bool close_all = false;

  private:
    // The arrow strips of a scrolling level: drawn pale when there is no
    // more content their way; resting over an active one scrolls at a
    // steady speed, the wheel over either scrolls by its distance.
    void scroll_strips(size_t level, const Rect& up, const Rect& down, float content, float shown) {
        const ImGuiIO& io = ImGui::GetIO();
        float& offset = m_.level_scroll[level];
        const float max_offset = std::max(content - shown, 0.0F);
        const bool up_active = offset > 0;
        const bool down_active = offset < max_offset;
        auto* dl = ImGui::GetWindowDrawList();
        ImVec4 text = ImGui::GetStyleColorVec4(ImGuiCol_Text);
        const ImU32 active = ImGui::GetColorU32(text);
        const ImVec4 pale{(text.x + 1) / 2, (text.y + 1) / 2, (text.z + 1) / 2, text.w};
        const ImU32 inactive = ImGui::GetColorU32(pale);
        const float cx = (up.x0 + up.x1) / 2;
        const float uy = (up.y0 + up.y1) / 2;
        const float dy = (down.y0 + down.y1) / 2;
        dl->AddTriangleFilled({cx - 6, uy + 2.25F}, {cx + 6, uy + 2.25F}, {cx, uy - 2.25F},
                              up_active ? active : inactive);
        dl->AddTriangleFilled({cx - 6, dy - 2.25F}, {cx + 6, dy - 2.25F}, {cx, dy + 2.25F},
                              down_active ? active : inactive);
        const bool hovered = ImGui::IsWindowHovered(ImGuiHoveredFlags_ChildWindows);
        const bool over_up = hovered && up.contains(mouse_);
        const bool over_down = hovered && down.contains(mouse_);
        int direction = 0;
        if (over_up && up_active) direction = -1;
        if (over_down && down_active) direction = 1;
        const float wheel =
            (over_up || over_down) ? io.MouseWheel * ImGui::GetTextLineHeightWithSpacing() * 3 : 0;
        if (direction != 0 || wheel != 0) {
            offset = menu_scroll_offset(offset, content, shown, direction, io.DeltaTime, wheel);
        }
        offset = std::clamp(offset, 0.0F, max_offset);
    }

    float level_width(const std::vector<MenuEntry>& entries) const {
        float w = kMenuMinWidth;
        for (const auto& e : entries) {
            if (const auto* item = as_item(e)) {
                float t =
                    ImGui::CalcTextSize(check_mark_label(item->label, item->check, rtl_).c_str()).x;
                if (item->shortcut) t += 32 + ImGui::CalcTextSize(item->shortcut->c_str()).x;
                w = std::max(w, t + 16);
            } else if (const auto* sub = as_submenu(e)) {
                w = std::max(w, ImGui::CalcTextSize(sub->label.c_str()).x + 40);
            }
        }
        return w;
    }

    bool highlighted(size_t level, size_t index) const {
        const auto& h = m_.nav.highlights;
        return level < h.size() && h[level] == index;
    }

    // A full-width row; returns whether it was clicked and its rectangle.
    bool row(const char* id, bool enabled, bool lit, float width) {
        ImGui::PushID(id);
        if (lit)
            ImGui::PushStyleColor(ImGuiCol_Header,
                                  ImGui::GetStyleColorVec4(ImGuiCol_HeaderHovered));
        const ImGuiSelectableFlags flags = enabled ? 0 : ImGuiSelectableFlags_Disabled;
        const bool clicked = ImGui::Selectable(
            "##row", lit && enabled, flags, {width, ImGui::GetTextLineHeight() + 2 * kTitlePadY});
        if (lit) ImGui::PopStyleColor();
        ImGui::PopID();
        return clicked;
    }

    void draw_texts(const Rect& r, const std::string& label,
                    const std::optional<std::string>& trailing, bool enabled) {
        auto* dl = ImGui::GetWindowDrawList();
        const ImU32 text = ImGui::GetColorU32(enabled ? ImGuiCol_Text : ImGuiCol_TextDisabled);
        const float y = r.y0 + kTitlePadY;
        const float lw = ImGui::CalcTextSize(label.c_str()).x;
        const float label_x = rtl_ ? r.x1 - 8 - lw : r.x0 + 8;
        dl->AddText({label_x, y}, text, label.c_str());
        if (trailing) {
            const float tw = ImGui::CalcTextSize(trailing->c_str()).x;
            const float tx = rtl_ ? r.x0 + 8 : r.x1 - 8 - tw;
            dl->AddText({tx, y}, enabled ? weak_text_colour() : text, trailing->c_str());
        }
    }

    void record(size_t level, std::optional<std::string> command, bool enabled) {
        m_.nav.levels[level].push_back({std::move(command), ImGui::GetItemID(), enabled});
    }

    void draw_item(size_t level, size_t index, const MenuItem& item, float width) {
        const bool lit = highlighted(level, index) && item.enabled;
        const std::string id = std::to_string(index);
        const bool clicked = row(id.c_str(), item.enabled, lit, width);
        const Rect r = item_rect();
        const bool hovered = ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled);
        draw_texts(r, check_mark_label(item.label, item.check, rtl_), item.shortcut, item.enabled);
        if (item.detail && hovered) ImGui::SetTooltip("%s", item.detail->c_str());
        record(level, menu_action_text(item.action), item.enabled);
        add_menu_entry_node(tree_, item.label, item.enabled, item.check);
        note_item_hover(m_.nav, level, index, lit, hovered, moved_);
        const bool activated = entry_activated(false, clicked && item.enabled, item.enabled,
                                               hovered, released_, m_.press_gesture);
        if (activated && item.enabled) {
            chosen = item.action;
            close_all = true;
        }
    }

    void draw_submenu(size_t level, size_t index, const MenuSubmenu& sub, float width) {
        auto& open_child = m_.open_child;
        const bool is_open = open_child[level] == index;
        const bool lit = (highlighted(level, index) || is_open) && sub.enabled;
        const std::string id = std::to_string(index);
        const bool clicked = row(id.c_str(), sub.enabled, lit, width);
        const Rect r = item_rect();
        const bool hovered = ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled);
        draw_texts(r, sub.label, std::nullopt, sub.enabled);
        // The arrow towards the side the submenu opens on.
        auto* dl = ImGui::GetWindowDrawList();
        const float cy = (r.y0 + r.y1) / 2;
        const ImU32 colour =
            ImGui::GetColorU32(sub.enabled ? ImGuiCol_Text : ImGuiCol_TextDisabled);
        if (rtl_) {
            dl->AddTriangleFilled({r.x0 + 8, cy}, {r.x0 + 13, cy - 4}, {r.x0 + 13, cy + 4}, colour);
        } else {
            dl->AddTriangleFilled({r.x1 - 8, cy}, {r.x1 - 13, cy - 4}, {r.x1 - 13, cy + 4}, colour);
        }
        record(level, std::nullopt, sub.enabled);
        add_menu_entry_node(tree_, sub.label, sub.enabled, CheckState::None, "submenu");
        note_item_hover(m_.nav, level, index, lit, hovered, moved_);

        SubmenuOpenInput in;
        in.parent_enabled = sub.enabled;
        in.activated = clicked;
        in.pointer_click = clicked;
        in.is_open = is_open;
        in.any_open = open_child[level].has_value();
        in.over_entry = hovered;
        switch (submenu_open_decision(in)) {
            case SubmenuDecision::Open:
                open_child[level] = index;
                open_child.resize(level + 1);
                break;
            case SubmenuDecision::Close:
                open_child[level].reset();
                break;
            case SubmenuDecision::Keep:
                break;
        }
        if (open_child[level] != index) return;

        const ImGuiIO& io = ImGui::GetIO();
        const Rect screen{0, 0, io.DisplaySize.x, io.DisplaySize.y};
        const Vec2 size = m_.level_sizes.size() > level + 1 ? m_.level_sizes[level + 1] : Vec2{};
        const Rect placed = submenu_rect(r, size, rtl_ ? Side::Left : Side::Right, {}, screen);
        draw(level + 1, sub.children, {placed.x0, placed.y0}, false, r);
        if (close_all) return;

        const Rect child = m_.level_rects[level + 1];
        SubmenuAfterInput after;
        after.deepest = open_child.size() <= level + 1 || !open_child[level + 1];
        after.entry_activated = clicked;
        after.any_click = any_click_;
        after.pointer_in_popup = child.contains(mouse_);
        after.behaviour = CloseBehaviour::IgnoreClicks;  // clicks outside close the whole bar
        after.moving_towards = moved_ && ray_meets_rect(mouse_, delta_, child);
        after.is_open = true;
        after.over_entry = hovered;
        after.over_holding_menu = ImGui::IsWindowHovered();
        const auto result = submenu_after_popup(after);
        if (result.close_submenu && open_child.size() > level) open_child[level].reset();
        if (result.close_chain) close_all = true;
    }

    MenuBarMemory& m_;
    const MenuContext& ctx_;
    bool rtl_;
    desktop_ui::WidgetTreeBuilder* tree_;
    Vec2 mouse_;
    Vec2 delta_;
    bool moved_ = false;
    bool any_click_ = false;
    bool released_ = false;
};

void close_menus(MenuBarMemory& m) {
    m.open.reset();
    m.open_child.clear();
}

}  // namespace

void menu_keyboard_entry(MenuBarMemory& memory, const MenuEntryKeys& keys) {
    if (!memory.visible) return;
    AltTapInput in;
    in.alt_down = keys.alt_down;
    in.other_modifier = keys.other_modifier;
    in.other_input = keys.other_input || keys.blocked || !keys.focused;
    const auto step = alt_tap_step(memory.alt, in);
    memory.alt = step.next;
    const bool triggered = !keys.blocked && (step.tap || keys.f10);
    switch (keyboard_entry(triggered, keys.blocked, menu_recently_open(memory), 1)) {
        case MenuKeyEntry::CloseMenus:
            close_menus(memory);
            break;
        case MenuKeyEntry::OpenFirstMenu:
            memory.open = 0;
            memory.open_child.clear();
            memory.keyboard = true;
            break;
        case MenuKeyEntry::Nothing:
            break;
    }
}

bool menu_recently_open(const MenuBarMemory& memory) {
    return memory.open.has_value() ||
           desktop_ui::menus::menu_recently_open(
               memory.open_frame, static_cast<std::uint64_t>(ImGui::GetFrameCount()));
}

MenuBarResult draw_menu_bar(MenuBarMemory& m, const MenuContext& ctx, bool rtl,
                            desktop_ui::WidgetTreeBuilder* tree) {
    MenuBarResult result;
    const auto& menus = top_menus();
    auto& nav = m.nav;
    nav.right_to_left = rtl;

    // Titles and the overflow split, measured anew every frame.
    std::vector<std::string> titles;
    std::vector<float> widths;
    for (const auto& menu : menus) {
        titles.emplace_back(ctx.tr->tr(menu.title));
        widths.push_back(ImGui::CalcTextSize(titles.back().c_str()).x + 2 * kTitlePadX);
    }
    const std::string more(ctx.tr->tr("More"));
    const float more_width = ImGui::CalcTextSize(more.c_str()).x + 2 * kTitlePadX;
    const float space = ImGui::GetContentRegionAvail().x - 2;
    const size_t k = visible_title_count(widths, more_width, space);
    struct BarEntry {
        std::string label;
        float width;
        bool more;
        size_t title;
    };
    std::vector<BarEntry> entries;
    for (size_t i = 0; i < k; ++i) entries.push_back({titles[i], widths[i], false, i});
    if (k < menus.size()) entries.push_back({more, more_width, true, 0});
    const size_t n = entries.size();
    if (m.open && *m.open >= n) close_menus(m);
    auto screen_pos = [&](size_t e) { return rtl ? n - 1 - e : e; };

    std::optional<size_t> open_screen;
    if (m.open) open_screen = screen_pos(*m.open);
    sync_open_menu(nav, open_screen);
    if (m.open && m.keyboard) {
        nav.pending_first_highlight = 0;
        nav.current_level = 0;
    }
    m.keyboard = false;

    // Titles, laid out from the reading side.
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    const float bar_right = origin.x + ImGui::GetContentRegionAvail().x;
    const ImGuiIO& io = ImGui::GetIO();
    const bool moved = (io.MouseDelta.x != 0 || io.MouseDelta.y != 0) && ImGui::IsMousePosValid();
    m.title_rects.assign(n, Rect{});
    nav.top_level_ids.assign(n, 0);
    float x = rtl ? bar_right : origin.x;
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, {kTitlePadX, kTitlePadY});
    for (size_t e = 0; e < n; ++e) {
        const auto& entry = entries[e];
        if (rtl) x -= entry.width;
        ImGui::SetCursorScreenPos({x, origin.y});
        ImGui::PushID(static_cast<int>(e));
        const bool is_open = m.open == e;
        if (is_open)
            ImGui::PushStyleColor(ImGuiCol_Button, ImGui::GetStyleColorVec4(ImGuiCol_ButtonActive));
        ImGui::Button(entry.label.c_str(), {entry.width, 0});
        if (is_open) ImGui::PopStyleColor();
        const Rect r = item_rect();
        m.title_rects[e] = r;
        nav.top_level_ids[screen_pos(e)] = ImGui::GetItemID();
        add_menu_entry_node(tree, entry.label, true, CheckState::None, "menu");
        if (ImGui::IsItemActivated()) {
            if (is_open) {
                close_menus(m);
            } else {
                m.open = e;
                m.open_child.clear();
                m.press_gesture = true;
            }
        } else if (m.open && !is_open && moved && ImGui::IsItemHovered()) {
            m.open = e;
            m.open_child.clear();
        }
        ImGui::PopID();
        if (!rtl) x += entry.width;
    }
    ImGui::PopStyleVar();
    if (!m.title_rects.empty()) {
        m.bar_bottom = m.title_rects.front().y1;
        nav.bar_edge = m.bar_bottom;
    }
    ImGui::SetCursorScreenPos({origin.x, origin.y});
    ImGui::Dummy({std::max(bar_right - origin.x, 1.0F), ImGui::GetFrameHeight()});

    // The open menu.
    if (m.open) {
        const auto& entry = entries[*m.open];
        const auto items = entry.more ? more_menu_entries(ctx, k)
                                      : menu_entries_for(ctx, menus[entry.title].title);
        const Rect t = m.title_rects[*m.open];
        LevelPainter painter(m, ctx, rtl, tree);
        painter.draw(0, items, {rtl ? t.x1 : t.x0, t.y1}, rtl);
        if (painter.chosen) result.action = painter.chosen;
        if (painter.close_all) close_menus(m);
    }

    // The keys that walk the open menu.
    if (m.open && !result.action) {
        struct KeyMap {
            ImGuiKey imgui;
            MenuKey key;
        };
        const KeyMap keys[] = {
            {ImGuiKey_Escape, MenuKey::Escape},     {ImGuiKey_DownArrow, MenuKey::Down},
            {ImGuiKey_UpArrow, MenuKey::Up},        {ImGuiKey_RightArrow, MenuKey::Right},
            {ImGuiKey_LeftArrow, MenuKey::Left},    {ImGuiKey_Enter, MenuKey::Enter},
            {ImGuiKey_KeyPadEnter, MenuKey::Enter}, {ImGuiKey_Space, MenuKey::Space}};
        for (const auto& km : keys) {
            if (!key_pressed(km.imgui)) continue;
            const auto r = menu_bar_key(nav, km.key);
            using Kind = MenuKeyResult::Kind;
            switch (r.kind) {
                case Kind::CloseAll:
                    close_menus(m);
                    break;
                case Kind::SwitchTop:
                    m.open = rtl ? n - 1 - r.index : r.index;
                    m.open_child.clear();
                    break;
                case Kind::OpenSubmenu:
                    if (m.open_child.size() < r.level + 1) m.open_child.resize(r.level + 1);
                    m.open_child[r.level] =
                        nav.highlights.size() > r.level ? nav.highlights[r.level] : std::nullopt;
                    m.open_child.resize(r.level + 1);
                    break;
                case Kind::CloseSubmenu:
                    if (m.open_child.size() > r.level) m.open_child[r.level].reset();
                    m.open_child.resize(r.level + 1);
                    break;
                case Kind::Choose: {
                    // The action of the chosen entry, found among the entries shown this frame.
                    const auto& entry = entries[*m.open];
                    const auto items = entry.more ? more_menu_entries(ctx, k)
                                                  : menu_entries_for(ctx, menus[entry.title].title);
                    std::vector<const std::vector<MenuEntry>*> stack{&items};
                    while (!stack.empty() && !result.action) {
                        const auto* list = stack.back();
                        stack.pop_back();
                        for (const auto& e : *list) {
                            if (const auto* item = as_item(e);
                                item != nullptr && menu_action_text(item->action) == r.command) {
                                result.action = item->action;
                                break;
                            }
                            if (const auto* sub = as_submenu(e)) stack.push_back(&sub->children);
                        }
                    }
                    close_menus(m);
                    break;
                }
                case Kind::Highlighted:
                case Kind::Nothing:
                    break;
            }
            break;  // at most one key per frame
        }
    }

    // A press outside the titles and the open levels closes the menus.
    if (m.open && ImGui::IsMouseClicked(0)) {
        const Vec2 p{io.MousePos.x, io.MousePos.y};
        bool inside = std::any_of(m.title_rects.begin(), m.title_rects.end(),
                                  [&](const Rect& r) { return r.contains(p); });
        for (size_t l = 0; l < m.level_rects.size() && l <= m.open_child.size(); ++l) {
            inside = inside || m.level_rects[l].contains(p);
        }
        if (!inside) close_menus(m);
    }
    if (!ImGui::IsMouseDown(0) || ImGui::IsMouseReleased(0)) m.press_gesture = false;
    if (!m.open) m.level_rects.clear();
    if (m.open) m.open_frame = static_cast<std::uint64_t>(ImGui::GetFrameCount());
    result.menu_open = m.open.has_value();
    return result;
}

}  // namespace ui_imgui
