#pragma once
// Small pieces other parts of the interface borrow: an icon-only button with
// its label as hover text, a small icon-and-text button, and a pair of
// preview panes that scroll together.

#include <imgui.h>
#include <imgui_internal.h>

#include <array>
#include <functional>
#include <string_view>

namespace ui_imgui::panels {

// The named icon (18 points) as a button; `label` (already translated) is its
// hover text and its name in the widget tree. Greyed and inert when disabled.
bool labelled_icon_button(const char* icon, std::string_view label, bool enabled);

// A button with a 15-point icon followed by the label (already translated).
bool icon_text_button_small(std::string_view icon, std::string_view label);

// The least scrolled size of a preview pane, in points.
inline constexpr float kPreviewPaneMinContent = 64;
// How far around the second pane the pointer still makes it the one that
// leads the scrolling.
inline constexpr float kPreviewPaneLeadMargin = 14;

struct PreviewPanes {
    ImVec2 scroll{0, 0};            // the shared offset
    std::array<ImRect, 2> rects{};  // each pane's rectangle, as last drawn
};

// One or two panes side by side, `height` tall, each a scroll area in both
// directions drawing its content through `draw(pane)`. The leading pane (the
// second one while the pointer is over it, else the first) writes its offset
// back as the shared one after drawing, clamped to what can be scrolled; the
// other follows on the next frame. While a zoom gesture runs (`zoom_factor`
// not exactly 1) nothing is written back.
void synced_preview_panes(PreviewPanes& panes, int count, float height, float zoom_factor,
                          const std::function<void(int pane)>& draw);

}  // namespace ui_imgui::panels
