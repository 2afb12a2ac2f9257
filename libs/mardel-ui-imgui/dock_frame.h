#pragma once
// The records the dock area's drawing shares within one frame (the frame
// context with its drop targets, requested operations and owned widget ids),
// the host's panel viewer, the drag records that live from frame to frame, and
// the dock style. The drawing never changes the layout: gestures become
// docking operations in the frame's list, which the host applies.

#include <imgui.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "desktop-ui/control/widget_tree.h"
#include "desktop-ui/dock_panel.h"
#include "mardel-ui/dock_geometry.h"
#include "mardel-ui/dock_size_limits.h"
#include "ui-imgui/chrome/chrome_look.h"

namespace mardel_ui_imgui {

using Panel = desktop_ui::PanelId;
using mardel_ui::DockBox;
using mardel_ui::SizeLimits;
using Operation = desktop_ui::DockOperation;
using ui_imgui::chrome::IconPainter;
using ui_imgui::chrome::look_icons_or;
using ui_imgui::chrome::mix_colour;
using ui_imgui::chrome::premultiplied;
using ui_imgui::chrome::record_into;
using ui_imgui::chrome::scale_colour;

// The dock area's look and its label texts (the host puts translations in).
struct DockStyle {
    ImFont* font = nullptr;  // none: the toolkit's current font
    float font_size = 12;
    std::string float_label = "Float panel";
    std::string close_label = "Close panel";
    std::string move_label = "Move to group";
    std::string overflow_label = "Panels";
    std::string resize_label = "Resize panels";
    std::string resize_window_label = "Resize panel window";
    float separator_width = 1;
    ImU32 separator_colour = IM_COL32(232, 232, 235, 255);
    float header_height = 26;
    float gap = 4;
    float min_panel_extent = 40;
    ImU32 tab_idle = IM_COL32(255, 255, 255, 255);
    ImU32 tab_active = IM_COL32(230, 238, 253, 255);
    ImU32 body_background = IM_COL32(255, 255, 255, 255);
    ImU32 text_active = IM_COL32(34, 34, 38, 255);
    ImU32 text_inactive = IM_COL32(94, 94, 102, 255);
    ImU32 accent = IM_COL32(27, 99, 224, 255);

    mardel_ui::SizeLimitStyle size_style() const { return {header_height, gap, min_panel_extent}; }
};

// The host's side of the dock area: what a panel shows and what the host adds
// to tabs, menus and group headers. Only `show_body` must be supplied.
class PanelViewer {
  public:
    virtual ~PanelViewer() = default;
    // Draws the panel's content into the current (child) window.
    virtual void show_body(Panel panel) = 0;
    virtual std::string tab_text(Panel, std::string_view title) { return std::string(title); }
    virtual std::string menu_text(std::string_view text) { return std::string(text); }
    // Rows added at the top of a tab's context menu.
    virtual void context_menu(Panel) {}
    virtual float header_actions_width(std::span<const Panel>, Panel, bool) { return 0; }
    virtual void header_actions(std::span<const Panel>, Panel, bool) {}
};

struct PanelProviders {
    std::function<std::string(Panel)> title;
    std::function<mardel_ui::PanelPolicy(Panel)> policy;
    std::function<SizeLimits(Panel)> size_limits;
    PanelViewer* viewer = nullptr;
};

struct DropTarget {
    std::vector<std::pair<Panel, DockBox>>
        tabs;  // in tab order; hidden tabs have DockBox::nothing()
    DockBox rect;
    std::optional<DockBox> tab_strip;
    bool splittable = false;
    bool accepts_tabs = false;
    Panel panel{};
};

// A tab being dragged, from its press until release, Escape or lost focus.
struct TabDrag {
    ImVec2 press;
    DockBox source;
    ImVec2 grab_offset;
    Panel panel{};
};

// A floating group being moved by its grip.
struct GroupDrag {
    mardel_ui::DockRect start;
    Panel panel{};
};

// What the dock area keeps between frames; the host owns one per dock area.
struct DockMemory {
    std::optional<TabDrag> drag;
    std::optional<GroupDrag> group_drag;
    std::vector<ImGuiID> owned_interactions;
};

// Upper bound of the owned-interaction list; a frame never comes close.
inline constexpr std::size_t kMaxOwnedInteractions = 32768;

struct DockFrame {
    std::vector<DockBox> exclusions;
    std::vector<DropTarget> drop_targets;
    std::vector<ImGuiID> owned_interactions;
    std::vector<Operation> operations;
    std::optional<Panel> activated_panel;
    ImGuiID dock_id = 0;
    const DockStyle* style = nullptr;
    const PanelProviders* providers = nullptr;
    const desktop_ui::Layout* layout = nullptr;
    std::optional<Panel> focus_panel;
    DockMemory* memory = nullptr;
    DockBox screen;
    bool window_focused = true;
    // When present, every interactive widget of the dock area is recorded here.
    desktop_ui::WidgetTreeBuilder* widgets = nullptr;

    std::string title(Panel p) const { return providers->title(p); }
    mardel_ui::PanelPolicy policy(Panel p) const { return providers->policy(p); }
    SizeLimits limits(Panel p) const { return providers->size_limits(p); }
    PanelViewer& viewer() const { return *providers->viewer; }
};

// Ids derived from the dock area's id.
ImGuiID dock_child_id(ImGuiID dock_id, std::string_view tag);
ImGuiID dock_child_id(ImGuiID dock_id, std::string_view tag, Panel panel);

void register_owned_interaction(DockFrame& frame, ImGuiID id);

}  // namespace mardel_ui_imgui
