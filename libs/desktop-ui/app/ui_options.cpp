#include "desktop-ui/app/ui_options.h"

#include <algorithm>
#include <array>

namespace desktop_ui {
namespace {

constexpr std::array<std::string_view, 14> kViewOptionKeys = {
    "page",   "zoom",   "find",     "layout",    "continuous", "cover",   "rotate",
    "fields", "notice", "organize", "grid-zoom", "select",     "comment", "layer",
};

constexpr std::array<std::string_view, 23> kToolIds = {
    "ai",
    "edit",
    "scan",
    "form",
    "stamp",
    "export",
    "create",
    "redact",
    "combine",
    "comment",
    "protect",
    "measure",
    "compare",
    "actions",
    "organize",
    "compress",
    "fill_sign",
    "standards",
    "javascript",
    "certificate",
    "search_index",
    "accessibility",
    "print_production",
};

constexpr std::array<std::string_view, 11> kPanelNames = {
    "comments",   "bookmarks",     "pages", "fields", "layers",  "attachments",
    "signatures", "accessibility", "tags",  "search", "compare",
};

WorkspaceMode parse_mode(std::string_view value) {
    if (value == "read") return WorkspaceMode::Read;
    if (value == "edit") return WorkspaceMode::Edit;
    if (value == "convert") return WorkspaceMode::Convert;
    if (value == "sign") return WorkspaceMode::Sign;
    return WorkspaceMode::All;
}

}  // namespace

std::optional<SidePanel> side_panel_by_option_name(std::string_view name) {
    for (std::size_t i = 0; i < kPanelNames.size(); ++i) {
        if (kPanelNames[i] == name) return static_cast<SidePanel>(i);
    }
    return std::nullopt;
}

void open_tool(AppState& state, std::string_view tool) {
    state.left_panel = LeftPanelView::of_tool(std::string(tool));
    state.left_panel_open = true;
    state.workspace.pending_activations.push_back(PanelId::tools);
    if (state.hooks.view_option && active_view(state)) {
        (void)state.hooks.view_option(state, "organize", tool == "organize" ? "on" : "off");
    }
}

std::optional<std::string> apply_ui_state_option(AppState& state, std::string_view key,
                                                 std::string_view value) {
    if (std::find(kViewOptionKeys.begin(), kViewOptionKeys.end(), key) != kViewOptionKeys.end()) {
        if (!active_view(state)) return "`" + std::string(key) + "` needs an open document";
        if (!state.hooks.view_option) return "unknown option " + std::string(key);
        return state.hooks.view_option(state, key, value);
    }
    if (key == "home") {
        state.active_tab.reset();
        return std::nullopt;
    }
    if (key == "mode") {
        const WorkspaceMode mode = parse_mode(value);
        state.workspace.workspace_mode = mode;
        state.mode_override = mode;
        return std::nullopt;
    }
    if (key == "tool") {
        if (std::find(kToolIds.begin(), kToolIds.end(), value) == kToolIds.end()) {
            return "unknown tool " + std::string(value);
        }
        open_tool(state, value);
        return std::nullopt;
    }
    if (key == "left") {
        state.left_panel_open = value != "closed";
        if (state.left_panel_open) state.workspace.pending_activations.push_back(PanelId::tools);
        return std::nullopt;
    }
    if (key == "tools") {
        state.tools_expanded = value != "collapsed";
        return std::nullopt;
    }
    if (key == "panel") {
        if (value == "none") {
            state.workspace.side_panel.reset();
            return std::nullopt;
        }
        auto panel = side_panel_by_option_name(value);
        if (!panel) return "unknown panel " + std::string(value);
        state.workspace.side_panel = panel;
        state.workspace.pending_activations.push_back(PanelId::inspector);
        return std::nullopt;
    }
    if (key == "palette") {
        state.palette_open = true;
        state.palette_query = std::string(value);
        return std::nullopt;
    }
    return "unknown option " + std::string(key);
}

}  // namespace desktop_ui
