#pragma once
// One document tab of the title bar's tab strip: its title shortened and
// fitted, its size, its painting in the idle, hovered, pressed, active and
// focused states, the close button with the unsaved-changes dot that stands
// in for it, and its tooltip. The strip (which tabs, their order, scrolling,
// what closing does) belongs to the caller.

#include <imgui.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "desktop-ui/control/widget_tree.h"
#include "ui-imgui/chrome/chrome_look.h"
#include "ui-imgui/look/palette.h"

namespace ui_imgui::chrome {

inline constexpr std::size_t kTabTitleKeep = 27;  // characters kept before "…"
inline constexpr std::size_t kTabFitPrefix = 64;  // characters tried when fitting
inline constexpr float kDocumentTabPadding = 64;  // icon, gaps and close button
inline constexpr float kTabTitleSize = 13;

// Titles of 29 characters or more become their first 27 characters and "…";
// characters are Unicode scalar values.
std::string shorten_tab_title(std::string_view title);

// The longest prefix of the (shortened) title that fits `budget` as laid out
// by `measure`, ending in "…" when cut; "…" alone when nothing fits.
std::string fit_tab_title(std::string_view shortened, float budget,
                          const std::function<float(std::string_view)>& measure);

// Colours a tab uses, as the theme gives them.
struct TabPalette {
    ImU32 panel_background = IM_COL32(255, 255, 255, 255);
    ImU32 text = IM_COL32(34, 34, 38, 255);
    ImU32 secondary_text = IM_COL32(94, 94, 102, 255);
    ImU32 hover_fill = IM_COL32(240, 240, 243, 255);
    ImU32 pressed_fill = IM_COL32(228, 228, 233, 255);
    ImU32 accent = IM_COL32(27, 99, 224, 255);
};

// The tab colours of the theme palette.
TabPalette tab_palette(const look::ThemePalette& palette);

// The tab's background for hover amount h and pressed amount p.
ImU32 tab_background(const TabPalette& palette, bool active, float h, float p);

struct DocumentTabInput {
    ImGuiID id = 0;
    TabPalette palette;
    std::string icon;
    std::string title;
    std::optional<std::string> path;  // second tooltip line
    bool modified = false;
    bool active = false;
    std::optional<std::size_t>* close_slot = nullptr;
    std::size_t close_value = 0;
    bool constrained = false;
    float max_width = 0;
    float min_height = 0;
    bool draggable = false;
    ImFont* font = nullptr;  // the proportional interface font; none: current
    IconPainter icons;
    bool right_to_left = false;
    desktop_ui::WidgetTreeBuilder* widgets = nullptr;
};

struct TabResponse {
    bool clicked = false;
    bool hovered = false;
    bool held = false;
    bool drag_started = false;
    bool dragging = false;
    bool drag_stopped = false;
    ImVec2 min;
    ImVec2 max;
};

// The width the strip plans for a title before drawing: the shortened title
// in display order at 13 points plus the padding.
float measure_tab_width(std::string_view title, ImFont* font = nullptr);

TabResponse document_tab(const DocumentTabInput& input);

}  // namespace ui_imgui::chrome
