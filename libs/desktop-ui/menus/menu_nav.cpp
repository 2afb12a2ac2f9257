#include "desktop-ui/menus/menu_nav.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace desktop_ui::menus {

AltTapStep alt_tap_step(AltTapState previous, const AltTapInput& in) {
    if (!in.alt_down) {
        return {{false, false}, previous.held && previous.clean && !in.other_input};
    }
    if (in.other_modifier) return {{true, false}, false};
    const bool spoilt = in.other_input || in.mac_command;
    if (!previous.held) return {{true, !spoilt}, false};
    return {{true, spoilt ? false : previous.clean}, false};
}

MenuKeyEntry keyboard_entry(bool triggered, bool blocked, bool menu_open,
                            std::uint64_t first_popup_id) {
    if (triggered) {
        if (menu_open) return MenuKeyEntry::CloseMenus;
        if (first_popup_id != 0) return MenuKeyEntry::OpenFirstMenu;
        return MenuKeyEntry::Nothing;
    }
    if (blocked && menu_open) return MenuKeyEntry::CloseMenus;
    return MenuKeyEntry::Nothing;
}

bool menu_recently_open(std::optional<std::uint64_t> open_frame, std::uint64_t current_frame) {
    return open_frame && *open_frame + 2 >= current_frame;
}

void sync_open_menu(MenuNavState& state, std::optional<size_t> open_now) {
    auto reset = [&] {
        MenuNavState fresh;
        fresh.top_level_ids = std::move(state.top_level_ids);
        state = std::move(fresh);
    };
    if (open_now) {
        if (state.open_menu != open_now) {
            reset();
            state.open_menu = open_now;
        }
    } else if (state.open_menu) {
        reset();
    }
}

void move_highlight(MenuNavState& state, size_t level, bool forward) {
    if (level >= state.levels.size()) return;
    const auto& items = state.levels[level];
    std::vector<size_t> enabled;
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].enabled) enabled.push_back(i);
    }
    if (enabled.empty()) return;
    std::optional<size_t> current;
    if (level < state.highlights.size()) current = state.highlights[level];
    size_t chosen = 0;
    if (!current) {
        chosen = forward ? enabled.front() : enabled.back();
    } else if (forward) {
        auto it = std::upper_bound(enabled.begin(), enabled.end(), *current);
        chosen = it == enabled.end() ? enabled.front() : *it;
    } else {
        auto it = std::lower_bound(enabled.begin(), enabled.end(), *current);
        chosen = it == enabled.begin() ? enabled.back() : *std::prev(it);
    }
    if (state.highlights.size() <= level) state.highlights.resize(level + 1);
    state.highlights[level] = chosen;
    state.highlights.resize(level + 1);
    state.current_level = level;
    state.scroll_pending = true;
}

size_t switch_top_index(size_t open_menu, size_t step, size_t count) {
    return count == 0 ? 0
                      : static_cast<size_t>((static_cast<std::uint64_t>(open_menu) + step) % count);
}

void open_highlighted_submenu(MenuNavState& state, size_t level) {
    if (level >= state.level_menu_ids.size() && level >= state.levels.size()) return;
    state.current_level = level + 1;
    if (state.highlights.size() > level + 1) state.highlights.resize(level + 1);
    state.pending_first_highlight = level + 1;
}

bool note_item_hover(MenuNavState& state, size_t level, size_t index, bool drawn_highlighted,
                     bool hovered, bool pointer_moved) {
    if (drawn_highlighted) return false;
    bool take = false;
    if (state.hover_rearm_level) {
        const size_t g = *state.hover_rearm_level;
        if (hovered && (pointer_moved || level == g)) {
            if (level == g) state.hover_rearm_level.reset();
            take = true;
        }
    } else {
        take = hovered && pointer_moved;
    }
    if (!take) return false;
    if (state.highlights.size() <= level) state.highlights.resize(level + 1);
    state.highlights[level] = index;
    state.current_level = level;
    return true;
}

MenuKeyResult menu_bar_key(MenuNavState& state, MenuKey key) {
    using Kind = MenuKeyResult::Kind;
    MenuKeyResult result;
    const size_t levels = state.levels.size();
    state.current_level = std::min(state.current_level, levels == 0 ? 0 : levels - 1);
    const size_t cur = state.current_level;
    const LevelItem* highlighted = nullptr;
    if (cur < state.highlights.size() && state.highlights[cur] && cur < levels &&
        *state.highlights[cur] < state.levels[cur].size()) {
        highlighted = &state.levels[cur][*state.highlights[cur]];
    }
    const size_t count = state.top_level_ids.size();
    const size_t next_step = state.right_to_left ? count - 1 : 1;
    const size_t prev_step = state.right_to_left ? 1 : count - 1;
    auto switch_to = [&](size_t step) {
        if (count == 0 || !state.open_menu) return;
        result.kind = Kind::SwitchTop;
        result.index = switch_top_index(*state.open_menu, step, count);
    };
    auto open_submenu = [&] {
        result.kind = Kind::OpenSubmenu;
        result.level = cur;
        result.widget_id = highlighted->widget_id;
        open_highlighted_submenu(state, cur);
    };
    const MenuKey forward = state.right_to_left ? MenuKey::Left : MenuKey::Right;
    const MenuKey back = state.right_to_left ? MenuKey::Right : MenuKey::Left;
    if (key == MenuKey::Escape) {
        result.kind = Kind::CloseAll;
    } else if (key == MenuKey::Down || key == MenuKey::Up) {
        move_highlight(state, cur, key == MenuKey::Down);
        result.kind = Kind::Highlighted;
    } else if (key == forward) {
        if (highlighted != nullptr && highlighted->enabled && !highlighted->command) {
            open_submenu();
        } else {
            switch_to(next_step);
        }
    } else if (key == back) {
        if (cur == 0) {
            switch_to(prev_step);
        } else {
            result.kind = Kind::CloseSubmenu;
            result.level = cur - 1;
            if (cur - 1 < state.level_menu_ids.size())
                result.menu_id = state.level_menu_ids[cur - 1];
            if (state.highlights.size() > cur) state.highlights.resize(cur);
            state.current_level = cur - 1;
        }
    } else if (key == MenuKey::Enter || key == MenuKey::Space) {
        if (highlighted != nullptr && highlighted->enabled) {
            if (highlighted->command) {
                result.kind = Kind::Choose;
                result.command = *highlighted->command;
            } else {
                open_submenu();
            }
        }
    }
    return result;
}

size_t visible_title_count(const std::vector<float>& widths, float more_width, float space) {
    float total = 0;
    for (float w : widths) total += w;
    if (total <= space) return widths.size();
    size_t k = 0;
    float used = more_width;
    while (k < widths.size() && used + widths[k] <= space) used += widths[k++];
    return std::min(k, widths.empty() ? size_t{0} : widths.size() - 1);
}

PopupCommand title_popup_command(const TitlePress& p, bool popup_open, bool& press_gesture) {
    if (p.pressed && (p.synthetic_clicked || p.held || p.pointer_clicked)) {
        if (popup_open) return PopupCommand::Close;
        press_gesture = true;
        return PopupCommand::Open;
    }
    if (p.synthetic_clicked && !p.pointer_clicked) {
        return popup_open ? PopupCommand::Close : PopupCommand::Open;
    }
    return PopupCommand::Keep;
}

bool entry_activated(bool synthetic_click, bool primary_click, bool enabled, bool pointer_over,
                     bool released, bool press_gesture) {
    return synthetic_click || primary_click ||
           (enabled && pointer_over && released && press_gesture);
}

std::string check_mark_label(std::string_view label, CheckState check, bool right_to_left) {
    if (check == CheckState::None) return std::string(label);
    const std::string_view mark = check == CheckState::Checked ? "\u2714" : "  ";
    std::string out;
    if (right_to_left) {
        out.append(label).append(" ").append(mark);
    } else {
        out.append(mark).append(" ").append(label);
    }
    return out;
}

MenuOpenState normalise_open_state(std::optional<MenuOpenState> stored,
                                   std::optional<std::uint64_t> child_last_shown,
                                   std::uint64_t current_pass) {
    MenuOpenState s = stored.value_or(MenuOpenState{std::nullopt, current_pass});
    if (s.last_shown + 1 < current_pass) s.open_child.reset();
    if (s.open_child && (!child_last_shown || *child_last_shown + 1 < current_pass)) {
        s.open_child.reset();
    }
    return s;
}

SubmenuDecision submenu_open_decision(const SubmenuOpenInput& in) {
    if (!in.parent_enabled) return SubmenuDecision::Keep;
    if (in.activated && in.is_open && !in.pointer_click) return SubmenuDecision::Close;
    if ((in.activated && !in.is_open) || (in.over_entry && !in.any_open)) {
        return SubmenuDecision::Open;
    }
    return SubmenuDecision::Keep;
}

SubmenuAfter submenu_after_popup(const SubmenuAfterInput& in) {
    SubmenuAfter out;
    const bool outside = in.deepest && in.click_elsewhere;
    const bool inside = in.deepest && !in.entry_activated && in.any_click && in.pointer_in_popup;
    bool click_close = false;
    switch (in.behaviour) {
        case CloseBehaviour::CloseOnAnyClick:
            click_close = outside || inside;
            break;
        case CloseBehaviour::CloseOnClickOutside:
            click_close = outside;
            break;
        case CloseBehaviour::IgnoreClicks:
            break;
    }
    if (click_close) {
        out.close_submenu = true;
        out.close_chain = true;
    }
    out.repaint = in.moving_towards;
    if (in.close_requested) out.close_chain = true;
    if (in.is_open && !in.over_entry && !in.pointer_in_popup && !in.moving_towards &&
        in.over_holding_menu) {
        out.close_submenu = true;
    }
    return out;
}

bool ray_meets_rect(Vec2 p, Vec2 d, const Rect& r) {
    if (d.x == 0 && d.y == 0) return false;
    float enter = -std::numeric_limits<float>::infinity();
    float leave = std::numeric_limits<float>::infinity();
    auto axis = [&](float pos, float dir, float lo, float hi) {
        if (dir == 0) return;
        const float t1 = (lo - pos) / dir;
        const float t2 = (hi - pos) / dir;
        enter = std::max(enter, std::min(t1, t2));
        leave = std::min(leave, std::max(t1, t2));
    };
    axis(p.x, d.x, r.x0, r.x1);
    axis(p.y, d.y, r.y0, r.y1);
    // An axis without movement must already hold the point inside its range.
    if (d.x == 0 && (p.x < r.x0 || p.x > r.x1)) return false;
    if (d.y == 0 && (p.y < r.y0 || p.y > r.y1)) return false;
    return enter <= leave && leave >= 0;
}

bool pointer_toward_submenu(const Rect& r, Vec2 now, Vec2 before) {
    if (!(r.width() > 0) || !(r.height() > 0)) return false;
    const float edge_x = before.x < (r.x0 + r.x1) / 2 ? r.x0 : r.x1;
    const Vec2 a = before;
    const Vec2 b{edge_x, r.y0 - 24};
    const Vec2 c{edge_x, r.y1 + 24};
    auto cross = [](Vec2 o, Vec2 p, Vec2 q) {
        return (p.x - o.x) * (q.y - o.y) - (p.y - o.y) * (q.x - o.x);
    };
    const float d1 = cross(a, b, now);
    const float d2 = cross(b, c, now);
    const float d3 = cross(c, a, now);
    const bool has_neg = d1 < 0 || d2 < 0 || d3 < 0;
    const bool has_pos = d1 > 0 || d2 > 0 || d3 > 0;
    return !(has_neg && has_pos);
}

Rect submenu_rect(const Rect& entry, Vec2 size, Side side, const SubmenuFrame& f,
                  const Rect& screen) {
    const float grow = (f.margin_top + f.margin_bottom + 2 * f.stroke) / 2;
    const float gap = (f.margin_left + f.margin_right + 2 * f.stroke) / 2 + 2;
    const Rect anchor{entry.x0, entry.y0 - grow, entry.x1, entry.y1 + grow};
    auto place = [&](Side s, bool up) {
        Rect r;
        if (s == Side::Left) {
            r.x1 = anchor.x0 - gap;
            r.x0 = r.x1 - size.x;
        } else {
            r.x0 = anchor.x1 + gap;
            r.x1 = r.x0 + size.x;
        }
        if (up) {
            r.y1 = anchor.y1;
            r.y0 = r.y1 - size.y;
        } else {
            r.y0 = anchor.y0;
            r.y1 = r.y0 + size.y;
        }
        return r;
    };
    auto fits = [&](const Rect& r) {
        return r.x0 >= screen.x0 && r.x1 <= screen.x1 && r.y0 >= screen.y0 && r.y1 <= screen.y1;
    };
    const Side other = side == Side::Left ? Side::Right : Side::Left;
    for (auto [s, up] : {std::pair{side, false}, std::pair{other, false}, std::pair{side, true},
                         std::pair{other, true}}) {
        const Rect r = place(s, up);
        if (fits(r)) return r;
    }
    return place(side, false);
}

LevelCap menu_level_cap(const LevelCapInput& in) {
    const float top = std::max(in.screen_top, in.upper_limit.value_or(in.screen_top)) + 6;
    const float bottom = in.screen_bottom - 6;
    const float available = bottom - top;
    float room = available;
    if (in.nested_with_anchor) {
        const float a = in.anchor_top;
        const float b = in.anchor_bottom;
        const float below = bottom - a;
        room = below;
        if (in.remembered_height > below && b - top > below) {
            const float m = std::min(in.remembered_height, b - top);
            const bool passes =
                a - in.margins_vertical / 2 + m + in.margins_vertical + 2 > in.screen_bottom;
            room = passes ? b - top : below;
        }
        room = std::min(room, available);
    }
    LevelCap cap;
    cap.cap = std::max(room - (in.margins_vertical + 2), 64.0F);
    if (in.remembered_height > cap.cap + 0.5F) {
        cap.scrolls = true;
        cap.cap -= 32;
    }
    return cap;
}

float menu_scroll_offset(float offset, float content_height, float shown_height, int direction,
                         float frame_seconds, float wheel) {
    const float dt = std::clamp(frame_seconds, 1.0F / 120.0F, 0.1F);
    offset += static_cast<float>(direction) * kMenuScrollSpeed * dt - wheel;
    return std::clamp(offset, 0.0F, std::max(content_height - shown_height, 0.0F));
}

}  // namespace desktop_ui::menus
