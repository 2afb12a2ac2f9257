#pragma once
// The arithmetic of the custom title bar and its document tab strip: room
// for the tabs, the tab width plan, scrolling, bringing the selected tab
// into view, reordering by drag, the list of closed tabs, the recent-files
// list, and the small choices of the strip's trailing controls. Also the
// geometry of the docked panels' tab menus.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "desktop-ui/menus/menu_geometry.h"

namespace desktop_ui::menus {

inline constexpr float kTabMinCap = 180.0F;      // a cap never squeezes tabs below this
inline constexpr float kTabScrollStep = 180.0F;  // a scroll button click, plus the spacing
inline constexpr float kTabEdgeZone = 24.0F;     // drag near an edge scrolls
inline constexpr float kTabEdgeStep = 8.0F;      // points per frame
inline constexpr size_t kMaxClosedTabs = 10;
inline constexpr size_t kMaxRecentFiles = 12;

// Width of the caption-button area for n buttons (0 for none).
float caption_area_width(size_t buttons);

struct TabRoomInput {
    float available = 0;        // the row's width after the Home tab
    float community_width = 0;  // "Community" in the medium 13-point font
    float open_width = 0;       // "Open" in the same font
    float icon_size = 28;
    size_t end_caption_buttons = 0;
};
// The tab area's width before scroll buttons are accounted for.
float tab_area_width(const TabRoomInput& in);

// The tabs overflow when they do not fit with every tab limited to 180.
bool tabs_overflow(float area, const std::vector<float>& natural_widths, float spacing);
// The area left once two scroll buttons are placed.
float area_with_scroll_buttons(float area, float spacing);

struct TabWidthPlan {
    std::vector<float> natural;
    bool capped = false;
    float cap = 0;
    float width_of(size_t i) const { return capped ? std::min(natural[i], cap) : natural[i]; }
};
TabWidthPlan plan_tab_widths(std::vector<float> natural, float area, float spacing);
// Total width of the row of tabs under the plan.
float tab_row_width(const TabWidthPlan& plan, float spacing);

struct TabScroll {
    float offset = 0;
    float max_offset = 0;
    bool can_scroll_left() const { return offset > 0.5F; }
    bool can_scroll_right() const { return offset < max_offset - 0.5F; }
    float left_target(float spacing) const;
    float right_target(float spacing) const;
};
// While a tab is dragged near an edge of the visible area, the next offset.
std::optional<float> edge_scroll_target(const TabScroll& scroll, float pointer_x, float visible_x0,
                                        float visible_x1);

// What was selected in the previous frame.
struct ActiveTabRecord {
    bool document = false;
    std::uint64_t doc_id = 0;
    std::uint64_t tab_count = 0;
    bool combine_active = false;
    bool operator==(const ActiveTabRecord&) const = default;
};
bool active_tab_changed(const std::optional<ActiveTabRecord>& previous, const ActiveTabRecord& now);

// Reordering by drag: the index among the other tabs before which the
// dragged one goes, from the tabs' centres in drawing order.
size_t tab_insertion_index(const std::vector<Rect>& tabs, size_t dragged, float pointer_x);
// Where the insertion marker stands; none when the tab would not move.
std::optional<float> insertion_marker_x(const std::vector<Rect>& tabs, size_t dragged, size_t n,
                                        float spacing);

// Moves a tab from one place to another; the selection follows its document.
template <class T>
void move_tab(std::vector<T>& tabs, std::optional<size_t>& active, size_t from, size_t to) {
    if (from >= tabs.size() || to >= tabs.size() || from == to) return;
    T moved = std::move(tabs[from]);
    tabs.erase(tabs.begin() + static_cast<std::ptrdiff_t>(from));
    tabs.insert(tabs.begin() + static_cast<std::ptrdiff_t>(to), std::move(moved));
    if (!active) return;
    size_t a = *active;
    if (a == from) {
        a = to;
    } else {
        if (from < a) --a;
        if (to <= a) ++a;
    }
    active = a;
}

// Remembers the path of a closed tab: oldest dropped past ten.
void remember_closed_tab(std::vector<std::string>& closed, std::string_view path);
// The selected tab after the tab at `index` was removed, `remaining` left.
std::optional<size_t> selection_after_close(std::optional<size_t> active, size_t index,
                                            size_t remaining);

struct RecentFileEntry {
    std::string name;
    std::string path;
    bool operator==(const RecentFileEntry&) const = default;
};
// Puts a file first in the recent list: one entry per path, at most twelve.
void add_recent_file(std::vector<RecentFileEntry>& recent, RecentFileEntry entry);

// The theme button of the tab strip: icon, label and the command a click runs.
struct ThemeButton {
    std::string_view icon;
    std::string_view label;
    std::string_view command;
};
ThemeButton theme_button(std::uint8_t theme_choice);

// Interface sizes offered besides automatic, in percent.
inline constexpr std::uint16_t kInterfaceSizes[12] = {75,  80,  85,  90,  95,  100,
                                                      125, 150, 175, 200, 250, 300};
// The fixed size a stored factor selects; none for automatic or another factor.
std::optional<std::uint16_t> selected_interface_size(std::optional<float> factor);

// A docked panel floated from its tab menu: its rectangle moved by (24, 24)
// and fitted into the window's usable content rectangle when that is sane.
Rect float_panel_rect(const Rect& panel, const Rect& content);

}  // namespace desktop_ui::menus
