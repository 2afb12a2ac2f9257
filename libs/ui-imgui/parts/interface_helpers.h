#pragma once
// Small pieces of the interface several callers share: the side-panel host
// and its empty-panel placeholder, the shared look of prompt dialogs, a one-
// line text cut with "…", a card's hover shadow and the home page's frame.

#include <imgui.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "mardel-ui/dock_geometry.h"

namespace ui_imgui::parts {

// Draws the side panels' content; in a right-to-left interface inside a child
// area of its own, marked for right alignment (`right_aligned_layout`).
void side_panel_host(const std::function<void()>& content, bool right_to_left);

// The inspector's content: its rectangle is kept in the toolkit's memory
// under "orvane-inspector-body" (for placing popups beside it), then the
// side-panel host draws the side panels.
void inspector_body(const std::function<void()>& side_panels, bool right_to_left);
// The rectangle the inspector's content had in the last frame that drew it.
std::optional<mardel_ui::DockBox> inspector_body_rect();

// True inside an area the side-panel host (or another mirrored host) opened
// for a right-to-left interface; widgets that can align right do so there.
bool right_aligned_layout();

// Draws a named interface icon (at the size and colour given) into a rectangle;
// the icon set draws "square" for a name it does not know.
using IconDrawer =
    std::function<void(ImDrawList*, ImVec2 min, ImVec2 max, std::string_view name, ImU32 colour)>;

// 40 points of space, then centred: the icon at 36 x 36 in `muted`, 8 points of
// space and the translated message.
void empty_panel_placeholder(const IconDrawer& icons, ImU32 muted, std::string_view icon,
                             std::string_view english_message);

// The look of a prompt dialog: a dimmed backdrop and a framed, rounded box
// whose content aligns right in a right-to-left interface.
struct DialogModal {
    std::string name;
    ImGuiID id = 0;
    ImU32 backdrop = IM_COL32(0, 0, 0, 100);
    ImVec2 inner_margin{20, 16};
    ImU32 fill = IM_COL32(255, 255, 255, 255);
    ImU32 border = IM_COL32(218, 218, 222, 255);
    float border_width = 1;
    float corner_radius = 10;
    bool right_aligned = false;
};
DialogModal dialog_modal(std::string_view name, ImU32 fill, ImU32 border, bool right_to_left);
// Shows the dialog (opening it on first use) centred over the window; when
// it returns true the caller draws its content and calls `end_dialog_modal`.
bool begin_dialog_modal(const DialogModal& modal);
void end_dialog_modal();

// The text cut to `max_width` (negative counts as 0) with "…" at any
// character; empty when not even "…" fits.
std::string truncate_with_ellipsis(std::string_view text, float max_width,
                                   const std::function<float(std::string_view)>& width_of);

// Paints `text` (already in display order) on one line centred vertically on
// y, cut with "…" (anywhere, not only between words) to `max_width`; its
// leading edge at x, mirrored across the window's content area in a
// right-to-left interface. Paints only.
void paint_truncated_text(ImDrawList* dl, float x, float y, std::string_view text, ImFont* font,
                          float size, ImU32 colour, float max_width, bool right_to_left,
                          float area_left, float area_right);

// The soft shadow under a hovered card: strength (1 - pressed) x hover; none
// up to 0.04.
void card_hover_shadow(ImDrawList* dl, ImU32 shadow, const mardel_ui::DockBox& card, float hover,
                       float pressed);

// The home page inside a scroll area with margins of 36 points at the sides
// and 28 at the top and bottom.
void home_page_host(const std::function<void()>& home_page, bool right_to_left);

}  // namespace ui_imgui::parts
