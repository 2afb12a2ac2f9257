#pragma once
// The panel of one tool in the tools panel: header with back and close, the
// description card, the tool's own section, and its action list. The bodies
// inside (action lists, stamp list, measure body, editing sections) belong to
// the tool panels and come in as callbacks.

#include <imgui.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "desktop-ui/panels/tool_panel.h"
#include "ui-imgui/chrome/chrome_look.h"
#include "ui-imgui/look/palette.h"

namespace ui_imgui::parts {

struct ToolPanelTheme {
    ImU32 text = IM_COL32(0x22, 0x22, 0x26, 255);
    ImU32 muted_text = IM_COL32(0x6B, 0x6B, 0x73, 255);
    ImU32 accent_tint = IM_COL32(0xE3, 0xEC, 0xFD, 255);
    ImFont* title_font = nullptr;  // the "semibold" family at 15.5 points; none: current
    chrome::IconPainter icons;
};

// The panel's colours from the theme palette.
ToolPanelTheme tool_panel_theme(const look::ThemePalette& palette);

struct ToolHeaderClicks {
    bool back = false;
    bool close = false;
};

// The header row: "Back to all tools" (when `show_back`), the translated
// title, "Close panel"; then a separator.
ToolHeaderClicks tool_panel_header(const ToolPanelTheme& theme, std::string_view english_title,
                                   bool show_back);

// The bodies of the sections, supplied by the tool panels. A body may put a
// command id into the slot it is given; the panel hands it on afterwards.
struct ToolPanelBodies {
    std::function<void(std::string_view description)> description_card;
    std::function<void()> form_preview_toggle;
    std::function<void()> edit_sections;
    std::function<void()> stamp_list;
    std::function<void()> measure_body;
    std::function<void(std::optional<std::string>& command)> action_list;
    std::function<void(std::optional<std::string>& command)> redaction_marks;
    // Runs a chosen catalogue command, or says why it cannot run.
    std::function<void(const std::string& command)> run_command;
};

void tool_panel_content(desktop_ui::AppState& state, const ToolPanelTheme& theme,
                        const desktop_ui::ToolEntry& tool, const ToolPanelBodies& bodies);

}  // namespace ui_imgui::parts
