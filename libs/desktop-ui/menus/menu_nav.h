#pragma once
// The state machines behind the main window's menus, free of the toolkit:
// the keyboard entry (Alt tap, F10), the navigation record of the open menu
// (levels, highlights, the level that has the keyboard), the keys that walk
// the menus, the menu bar's overflow into "More", the title press rules, the
// submenu open/close decisions with their "moving towards" test, and the
// height and scrolling of long menu levels.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "desktop-ui/menus/menu_geometry.h"
#include "desktop-ui/menus/menu_model.h"

namespace desktop_ui::menus {

// ---- Keyboard entry -------------------------------------------------------

struct AltTapState {
    bool held = false;
    bool clean = false;
    bool operator==(const AltTapState&) const = default;
};

struct AltTapInput {
    bool alt_down = false;
    bool other_modifier = false;  // Ctrl, Shift or the command modifier with Alt
    bool other_input = false;     // key, text, pointer press or focus change this frame
    bool mac_command = false;
};

struct AltTapStep {
    AltTapState next;
    bool tap = false;
};

// One frame of the Alt-tap detector: a tap fires when Alt comes up after
// being held alone with no other input in between.
AltTapStep alt_tap_step(AltTapState previous, const AltTapInput& input);

// What the keyboard entry does when a tap fired or F10 was taken.
enum class MenuKeyEntry : std::uint8_t { Nothing, CloseMenus, OpenFirstMenu };
MenuKeyEntry keyboard_entry(bool triggered, bool blocked, bool menu_open,
                            std::uint64_t first_popup_id);

// A menu counts as open for two frames after it was last drawn open.
bool menu_recently_open(std::optional<std::uint64_t> open_frame, std::uint64_t current_frame);

// ---- Navigation record ----------------------------------------------------

struct LevelItem {
    std::optional<std::string> command;  // action text; none for a submenu entry
    std::uint64_t widget_id = 0;
    bool enabled = false;
};

struct MenuNavState {
    std::optional<size_t> open_menu;
    std::optional<size_t> pending_first_highlight;
    std::optional<size_t> hover_rearm_level;
    std::vector<std::uint64_t> top_level_ids;  // screen order, left to right
    std::vector<std::optional<size_t>> highlights;
    std::vector<std::vector<LevelItem>> levels;
    std::vector<std::uint64_t> level_menu_ids;
    std::vector<Rect> level_rects;
    std::vector<std::optional<Rect>> anchors;
    std::optional<float> bar_edge;
    size_t current_level = 0;
    bool scroll_pending = false;
    bool right_to_left = false;
};

// Start of a frame: the record follows the top-level menu that is open now
// (a change of menu, or all closed, resets it keeping the top-level ids).
void sync_open_menu(MenuNavState& state, std::optional<size_t> open_now);

// Moves a level's highlight to the next or previous enabled entry, wrapping.
void move_highlight(MenuNavState& state, size_t level, bool forward);

// The index that opening the neighbouring top-level menu gives.
size_t switch_top_index(size_t open_menu, size_t step, size_t count);

// Records that a level's highlighted submenu was opened from the keys.
void open_highlighted_submenu(MenuNavState& state, size_t level);

// An entry was drawn: the pointer takes the highlight only when it moved
// over the entry (or re-arms a level). Returns whether it took it.
bool note_item_hover(MenuNavState& state, size_t level, size_t index, bool drawn_highlighted,
                     bool hovered, bool pointer_moved);

enum class MenuKey : std::uint8_t { Escape, Down, Up, Right, Left, Enter, Space };

struct MenuKeyResult {
    enum class Kind : std::uint8_t {
        CloseAll,      // close every open popup
        Highlighted,   // highlight moved
        OpenSubmenu,   // open `widget_id`'s submenu at `level`
        SwitchTop,     // open top-level menu `index`
        CloseSubmenu,  // close the submenu open in menu `menu_id`
        Choose,        // run `command` and close every popup
        Nothing,       // key taken, nothing to do
    };
    Kind kind = Kind::Nothing;
    size_t level = 0;
    size_t index = 0;
    std::uint64_t widget_id = 0;
    std::uint64_t menu_id = 0;
    std::string command;
};

// One navigation key while a menu of the bar is open.
MenuKeyResult menu_bar_key(MenuNavState& state, MenuKey key);

// ---- Menu bar titles ------------------------------------------------------

// How many titles fit before "More": 8 when all fit, else the largest k
// with More plus the first k titles within the space.
size_t visible_title_count(const std::vector<float>& title_widths, float more_width, float space);

struct TitlePress {
    bool pressed = false;  // the primary button went down this frame
    bool held = false;
    bool pointer_clicked = false;
    bool synthetic_clicked = false;
};
enum class PopupCommand : std::uint8_t { Keep, Open, Close };
// A title's popup opens when the button goes down on it; a synthetic click
// toggles it. `press_gesture` tells whether the opening came from a press.
PopupCommand title_popup_command(const TitlePress& press, bool popup_open, bool& press_gesture);

// An entry is chosen by a synthetic click, a completed primary click, or
// the release of the press that opened the menu over an enabled entry.
bool entry_activated(bool synthetic_click, bool primary_click, bool enabled, bool pointer_over,
                     bool released, bool press_gesture);

// The label with its check mark: "✔" or two blanks, before the label (after
// it right to left); unchanged without a check state.
std::string check_mark_label(std::string_view label, CheckState check, bool right_to_left);

// ---- Submenus -------------------------------------------------------------

enum class CloseBehaviour : std::uint8_t { CloseOnAnyClick, CloseOnClickOutside, IgnoreClicks };

// The per-menu record of which submenu is open.
struct MenuOpenState {
    std::optional<std::uint64_t> open_child;
    std::uint64_t last_shown = 0;
    bool operator==(const MenuOpenState&) const = default;
};

// Normalises a record at a read: a menu not shown in this or the previous
// pass, or whose open child was not, has no open child. `child_last_shown`
// is the child's record's last shown pass, if it has a record.
MenuOpenState normalise_open_state(std::optional<MenuOpenState> stored,
                                   std::optional<std::uint64_t> child_last_shown,
                                   std::uint64_t current_pass);

struct SubmenuOpenInput {
    bool parent_enabled = true;
    bool activated = false;      // clicked or keyboard/accessibility activation
    bool pointer_click = false;  // a primary click completed this pass
    bool is_open = false;        // the holding menu's open child is this submenu
    bool any_open = false;       // the holding menu has an open child
    bool over_entry = false;     // pointer over the entry (grown by half the spacing)
};
enum class SubmenuDecision : std::uint8_t { Keep, Open, Close };
SubmenuDecision submenu_open_decision(const SubmenuOpenInput& in);

struct SubmenuAfterInput {
    bool deepest = true;           // no deeper submenu displayed
    bool click_elsewhere = false;  // a click off the popup and off the holding menu
    bool entry_activated = false;
    bool any_click = false;  // some pointer button clicked this pass
    bool pointer_in_popup = false;
    CloseBehaviour behaviour = CloseBehaviour::CloseOnAnyClick;
    bool moving_towards = false;
    bool close_requested = false;  // Escape, or an entry asked its menu to close
    bool is_open = true;
    bool over_entry = false;
    bool over_holding_menu = false;
};
struct SubmenuAfter {
    bool close_submenu = false;  // clear the holding menu's open child
    bool close_chain = false;    // ask the nearest closable scope to close
    bool repaint = false;        // the pointer travels towards the popup
};
SubmenuAfter submenu_after_popup(const SubmenuAfterInput& in);

// The popup travelled towards: the ray from the pointer along its movement
// direction meets the rectangle at a distance of zero or more.
bool ray_meets_rect(Vec2 p, Vec2 direction, const Rect& r);

// The menu-aim triangle: from the previous pointer position to the near
// edge of the submenu, extended 24 points above and below.
bool pointer_toward_submenu(const Rect& submenu, Vec2 now, Vec2 before);

// Where a submenu opens: beside the anchor on the requested side, else its
// mirrors, whichever first fits in the screen at the popup's last size.
enum class Side : std::uint8_t { Left, Right };
struct SubmenuFrame {
    float margin_left = 6, margin_right = 6, margin_top = 6, margin_bottom = 6;
    float stroke = 1;
};
Rect submenu_rect(const Rect& entry, Vec2 size, Side side, const SubmenuFrame& frame,
                  const Rect& screen);

// ---- Long menu levels -----------------------------------------------------

struct LevelCapInput {
    float screen_top = 0, screen_bottom = 0;
    std::optional<float> upper_limit;
    bool nested_with_anchor = false;
    float anchor_top = 0, anchor_bottom = 0;
    float remembered_height = 0;  // content height in the last frame
    float margins_vertical = 12;  // the style's top plus bottom menu margins
};
struct LevelCap {
    float cap = 0;         // scroll area height
    bool scrolls = false;  // arrow strips shown
};
LevelCap menu_level_cap(const LevelCapInput& in);

inline constexpr float kMenuScrollSpeed = 600.0F;  // points per second over an arrow
float menu_scroll_offset(float offset, float content_height, float shown_height, int direction,
                         float frame_seconds, float wheel);

}  // namespace desktop_ui::menus
