#include "mardel-ui-imgui/dock_panel_area.h"

#include <imgui_internal.h>

#include <string>

#include "desktop-ui/dock/dock_host.h"
#include "desktop-ui/dock/panel_sizes.h"
#include "desktop-ui/translate.h"

namespace mardel_ui_imgui {

DockTheme DockTheme::light() {
    return {IM_COL32(0xE8, 0xE8, 0xEB, 255), IM_COL32(0xFF, 0xFF, 0xFF, 255),
            IM_COL32(0xFF, 0xFF, 0xFF, 255), IM_COL32(0xE6, 0xEE, 0xFD, 255),
            IM_COL32(0x22, 0x22, 0x26, 255), IM_COL32(0x5E, 0x5E, 0x66, 255),
            IM_COL32(0x1B, 0x63, 0xE0, 255)};
}

DockTheme DockTheme::dark() {
    return {IM_COL32(0x33, 0x33, 0x39, 255), IM_COL32(0x26, 0x26, 0x2A, 255),
            IM_COL32(0x26, 0x26, 0x2A, 255), IM_COL32(0x23, 0x3A, 0x63, 255),
            IM_COL32(0xEC, 0xEC, 0xEF, 255), IM_COL32(0xAE, 0xAE, 0xB6, 255),
            IM_COL32(0x4B, 0x8B, 0xF5, 255)};
}

DockStyle application_dock_style(const DockTheme& theme, ImFont* label_font) {
    DockStyle s;
    s.font = label_font;
    s.font_size = 12;
    s.float_label = std::string(desktop_ui::tr("Float panel"));
    s.close_label = std::string(desktop_ui::tr("Close panel"));
    s.move_label = std::string(desktop_ui::tr("Move to group"));
    s.overflow_label = std::string(desktop_ui::tr("Panels"));
    s.resize_label = std::string(desktop_ui::tr("Resize panels"));
    s.resize_window_label = std::string(desktop_ui::tr("Resize panel window"));
    s.min_panel_extent = desktop_ui::kAppMinPanelExtent;
    s.separator_width = 1.0f;
    s.separator_colour = theme.stroke;
    s.tab_idle = theme.background;
    s.body_background = theme.body_background;
    s.tab_active = theme.selected;
    s.text_active = theme.text;
    s.text_inactive = theme.secondary_text;
    s.accent = theme.accent;
    return s;
}

ImGuiID application_dock_id() {
    return ImHashStr("orvane-docking");
}

void dock_panel_area(desktop_ui::AppState& state, const DockPanelAreaParams& params,
                     const DockTheme& theme, PanelViewer& viewer, DockMemory& memory) {
    const desktop_ui::Layout view = desktop_ui::dock_host_begin(state);
    const DockStyle style = application_dock_style(theme, params.label_font);
    PanelProviders providers;
    providers.title = [](Panel p) {
        return std::string(desktop_ui::tr(desktop_ui::panel_title_source(p)));
    };
    providers.policy = desktop_ui::application_panel_policy;
    providers.size_limits = desktop_ui::panel_size_limits;
    providers.viewer = &viewer;
    DockAreaParams area;
    area.dock_id = application_dock_id();
    area.area = params.area;
    area.screen = params.screen;
    area.focus_panel = params.focus_panel;
    area.window_focused = params.window_focused;
    area.widgets = params.widgets;
    const DockAreaResult result = show_dock_area(area, view, style, providers, memory);
    desktop_ui::dock_host_finish(state, view, result.operations);
}

}  // namespace mardel_ui_imgui
