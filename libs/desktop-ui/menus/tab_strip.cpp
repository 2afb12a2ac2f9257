#include "desktop-ui/menus/tab_strip.h"

#include <algorithm>
#include <cmath>

namespace desktop_ui::menus {

float caption_area_width(size_t n) {
    return n == 0 ? 0.0F : static_cast<float>(n) * 24 + static_cast<float>(n - 1) * 6;
}

float tab_area_width(const TabRoomInput& in) {
    const float captions =
        in.end_caption_buttons == 0 ? 0.0F : caption_area_width(in.end_caption_buttons) + 10;
    const float fixed = 2 * in.icon_size + in.community_width + 50 + captions;
    const float open = in.open_width + 38 + 12;
    return std::max(in.available - fixed - open, 0.0F);
}

bool tabs_overflow(float area, const std::vector<float>& widths, float spacing) {
    if (widths.empty()) return area < 0;
    float need = spacing * static_cast<float>(widths.size() - 1);
    for (float w : widths) need += std::min(w, kTabMinCap);
    return area < need;
}

float area_with_scroll_buttons(float area, float spacing) {
    return std::max(area - 2 * (spacing + 24), 0.0F);
}

TabWidthPlan plan_tab_widths(std::vector<float> natural, float area, float spacing) {
    TabWidthPlan plan;
    plan.natural = std::move(natural);
    const size_t k = plan.natural.size();
    if (k == 0) return plan;
    const float room = area - spacing * static_cast<float>(k - 1);
    float sum = 0;
    for (float w : plan.natural) sum += w;
    if (sum <= room) return plan;
    std::vector<float> sorted = plan.natural;
    std::sort(sorted.begin(), sorted.end());
    float r = room;
    size_t m = k;
    for (float w : sorted) {
        const float share = r / static_cast<float>(m);
        if (share < w) {
            plan.capped = true;
            plan.cap = std::max(share, kTabMinCap);
            return plan;
        }
        r -= w;
        --m;
    }
    return plan;
}

float tab_row_width(const TabWidthPlan& plan, float spacing) {
    float total = 0;
    for (size_t i = 0; i < plan.natural.size(); ++i) total += plan.width_of(i);
    if (plan.natural.size() > 1) total += spacing * static_cast<float>(plan.natural.size() - 1);
    return total;
}

float TabScroll::left_target(float spacing) const {
    return std::max(offset - (spacing + kTabScrollStep), 0.0F);
}

float TabScroll::right_target(float spacing) const {
    return std::min(offset + kTabScrollStep + spacing, max_offset);
}

std::optional<float> edge_scroll_target(const TabScroll& scroll, float pointer_x, float visible_x0,
                                        float visible_x1) {
    if (!(scroll.max_offset > 0)) return std::nullopt;
    float step = 0;
    if (pointer_x < visible_x0 + kTabEdgeZone) {
        step = -kTabEdgeStep;
    } else if (pointer_x > visible_x1 - kTabEdgeZone) {
        step = kTabEdgeStep;
    } else {
        return std::nullopt;
    }
    return std::clamp(scroll.offset + step, 0.0F, scroll.max_offset);
}

bool active_tab_changed(const std::optional<ActiveTabRecord>& previous,
                        const ActiveTabRecord& now) {
    if (!previous) return true;
    const auto& p = *previous;
    if (p.document) {
        if (!(now.document && now.doc_id == p.doc_id && now.tab_count == p.tab_count)) return true;
    } else if (now.document || now.tab_count != p.tab_count) {
        return true;
    }
    return p.combine_active != now.combine_active;
}

size_t tab_insertion_index(const std::vector<Rect>& tabs, size_t dragged, float pointer_x) {
    if (tabs.empty()) return 0;
    const auto centre = [](const Rect& r) { return (r.x0 + r.x1) / 2; };
    const bool rtl = centre(tabs.front()) > centre(tabs.back());
    size_t n = 0;
    for (size_t i = 0; i < tabs.size(); ++i) {
        if (i == dragged) continue;
        const float c = centre(tabs[i]);
        if (rtl ? c > pointer_x : c < pointer_x) ++n;
    }
    return n;
}

std::optional<float> insertion_marker_x(const std::vector<Rect>& tabs, size_t dragged, size_t n,
                                        float spacing) {
    if (n == dragged || tabs.size() < 2) return std::nullopt;
    const auto centre = [](const Rect& r) { return (r.x0 + r.x1) / 2; };
    const bool rtl = centre(tabs.front()) > centre(tabs.back());
    std::vector<const Rect*> others;
    for (size_t i = 0; i < tabs.size(); ++i) {
        if (i != dragged) others.push_back(&tabs[i]);
    }
    const float half = spacing / 2;
    if (n == 0) return rtl ? others.front()->x1 + half : others.front()->x0 - half;
    const Rect& r = *others[std::min(n, others.size()) - 1];
    return rtl ? r.x0 - half : r.x1 + half;
}

void remember_closed_tab(std::vector<std::string>& closed, std::string_view path) {
    if (closed.size() >= kMaxClosedTabs) closed.erase(closed.begin());
    closed.emplace_back(path);
}

std::optional<size_t> selection_after_close(std::optional<size_t> active, size_t index,
                                            size_t remaining) {
    if (remaining == 0 || !active) return std::nullopt;
    if (index < *active) return *active - 1;
    return std::min(*active, remaining - 1);
}

void add_recent_file(std::vector<RecentFileEntry>& recent, RecentFileEntry entry) {
    recent.erase(std::remove_if(recent.begin(), recent.end(),
                                [&](const RecentFileEntry& e) { return e.path == entry.path; }),
                 recent.end());
    recent.insert(recent.begin(), std::move(entry));
    if (recent.size() > kMaxRecentFiles) recent.resize(kMaxRecentFiles);
}

ThemeButton theme_button(std::uint8_t theme_choice) {
    switch (theme_choice) {
        case 1:
            return {"sun", "Light gray", "view.theme.dark"};
        case 2:
            return {"moon", "Dark gray", "view.theme.system"};
        default:
            return {"monitor", "Use system setting", "view.theme.light"};
    }
}

std::optional<std::uint16_t> selected_interface_size(std::optional<float> factor) {
    if (!factor) return std::nullopt;
    const double percent =
        std::clamp(std::round(static_cast<double>(*factor) * 100.0), 0.0, 1000.0);
    const auto s = static_cast<std::uint16_t>(percent);
    for (auto size : kInterfaceSizes) {
        if (size == s) return s;
    }
    return std::nullopt;
}

Rect float_panel_rect(const Rect& panel, const Rect& content) {
    Rect r{panel.x0 + 24, panel.y0 + 24, panel.x1 + 24, panel.y1 + 24};
    const float cw = content.width();
    const float ch = content.height();
    const bool sane = std::isfinite(content.x0) && std::isfinite(content.y0) &&
                      std::isfinite(content.x1) && std::isfinite(content.y1) && cw > 0 && ch > 0 &&
                      cw <= 1e6F && ch <= 1e6F;
    if (!sane) return r;
    const float w = std::clamp(r.width(), 1.0F, cw);
    const float h = std::clamp(r.height(), 1.0F, ch);
    const float x = std::clamp(r.x0, content.x0, content.x1 - w);
    const float y = std::clamp(r.y0, content.y0, content.y1 - h);
    return {x, y, x + w, y + h};
}

}  // namespace desktop_ui::menus
