#include "desktop-ui/app/ui_options.h"

#include <algorithm>
#include <array>
#include <string>

#include "desktop-ui/locale.h"
#include "desktop-ui/settings_checks.h"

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

std::optional<WorkspaceMode> parse_mode(std::string_view value) {
    if (value == "all") return WorkspaceMode::All;
    if (value == "read") return WorkspaceMode::Read;
    if (value == "edit") return WorkspaceMode::Edit;
    if (value == "convert") return WorkspaceMode::Convert;
    if (value == "sign") return WorkspaceMode::Sign;
    return std::nullopt;
}

struct DialogName {
    std::string_view name;
    DialogKind kind;
    std::uint8_t detail;
};

constexpr DialogName kDialogNames[] = {
    {"properties", DialogKind::Properties, 0},
    {"security", DialogKind::Properties, 2},
    {"fonts", DialogKind::Properties, 3},
    {"advanced", DialogKind::Properties, 4},
    {"shortcuts", DialogKind::Shortcuts, 0},
    {"split", DialogKind::Split, 0},
    {"number-pages", DialogKind::NumberPages, 0},
    {"protect", DialogKind::Protect, 0},
    {"page-boxes", DialogKind::PageBoxes, 0},
    {"header-footer", DialogKind::Marks, 0},
    {"watermark", DialogKind::Marks, 1},
    {"background", DialogKind::Marks, 2},
    {"export-image", DialogKind::Export, 0},
    {"export-text", DialogKind::Export, 1},
    {"export-markdown", DialogKind::Export, 2},
    {"export-all-images", DialogKind::Export, 3},
    {"signature", DialogKind::Signature, 0},
    {"sign", DialogKind::Sign, 0},
    {"certify", DialogKind::Sign, 1},
    {"optimize", DialogKind::Optimize, 0},
    {"lineart", DialogKind::Lineart, 0},
    {"accessibility-options", DialogKind::AccessibilityOptions, 0},
    {"recognize-text", DialogKind::RecognizeText, 0},
    {"js-console", DialogKind::JsConsole, 0},
    {"document-js", DialogKind::DocumentJs, 0},
    {"preferences", DialogKind::Preferences, 0},
    {"compare-files", DialogKind::CompareFiles, 0},
    {"action-wizard", DialogKind::ActionWizard, 0},
    {"pdfa", DialogKind::PdfA, 0},
    {"about", DialogKind::About, 0},
};

std::string ascii_lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

std::optional<std::string> apply_dialog_option(AppState& state, std::string_view value) {
    if (value == "none") {
        state.dialog.reset();
        state.dialog_detail = 0;
        return std::nullopt;
    }
    for (const auto& entry : kDialogNames) {
        if (entry.name != value) continue;
        if (entry.kind == DialogKind::NumberPages && state.hooks.run_command) {
            state.hooks.run_command(state, "page.number");
        }
        // The line-art dialog needs a document.
        if (entry.kind == DialogKind::Lineart && !active_view(state)) return std::nullopt;
        state.dialog = entry.kind;
        state.dialog_detail = entry.detail;
        return std::nullopt;
    }
    std::string names = "none";
    for (const auto& entry : kDialogNames) names += ", " + std::string(entry.name);
    return "unknown dialog " + std::string(value) + " (" + names + ")";
}

std::optional<std::string> apply_preference_option(AppState& state, std::string_view key,
                                                   std::string_view value, bool& handled) {
    handled = true;
    auto& settings = state.settings;
    const std::string lower = ascii_lower(value);
    if (key == "theme") {
        if (lower == "light") {
            settings.theme = ThemeChoice::Light;
        } else if (lower == "dark") {
            settings.theme = ThemeChoice::Dark;
        } else if (lower == "system") {
            settings.theme = ThemeChoice::System;
        } else {
            return std::string("theme must be light, dark, or system");
        }
        return std::nullopt;
    }
    if (key == "language") {
        auto code = normalize_language_setting(value);
        if (!code) return language_setting_refusal();
        settings.language = *code;
        return std::nullopt;
    }
    if (key == "author") {
        settings.author = std::string(value);
        return std::nullopt;
    }
    if (key == "scroll_speed") {
        if (lower == "slow") {
            settings.scroll_speed = ScrollSpeed::Slow;
        } else if (lower == "normal") {
            settings.scroll_speed = ScrollSpeed::Normal;
        } else if (lower == "fast") {
            settings.scroll_speed = ScrollSpeed::Fast;
        } else {
            return std::string("scroll_speed must be slow, normal, or fast");
        }
        return std::nullopt;
    }
    if (key == "animation_effects") {
        if (lower == "system") {
            settings.animation_effects = AnimationEffects::System;
        } else if (lower == "on") {
            settings.animation_effects = AnimationEffects::On;
        } else if (lower == "off") {
            settings.animation_effects = AnimationEffects::Off;
        } else {
            return std::string("animation_effects must be system, on, or off");
        }
        return std::nullopt;
    }
    if (key == "system-title-bar" || key == "flatten-fill-sign") {
        if (value != "true" && value != "false") return std::string(key) + " must be true or false";
        (key == "system-title-bar" ? settings.system_title_bar : settings.flatten_fill_sign) =
            value == "true";
        return std::nullopt;
    }
    if (key == "default-mode") {
        auto mode = parse_mode(value);
        if (!mode) return std::string("default-mode must be all, read, edit, convert or sign");
        settings.default_mode = *mode;
        return std::nullopt;
    }
    if (key == "default-layout") {
        auto layout = parse_page_layout(value);
        if (!layout)
            return std::string("default-layout must be single, continuous, two-up or two-page");
        settings.default_layout = *layout;
        return std::nullopt;
    }
    if (key == "default-continuous") {
        if (value != "on" && value != "off")
            return std::string("default-continuous must be on or off");
        settings.default_layout.continuous = value == "on";
        return std::nullopt;
    }
    if (key == "combine-view") {
        if (value == "grid") {
            settings.combine_view = CombineView::Grid;
        } else if (value == "list") {
            settings.combine_view = CombineView::List;
        } else {
            return std::string("combine-view must be grid or list");
        }
        return std::nullopt;
    }
    handled = false;
    return std::nullopt;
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
        // An unknown mode is refused rather than taken as All tools.
        const auto mode = parse_mode(value);
        if (!mode) return "mode must be all, read, edit, convert or sign";
        state.workspace.workspace_mode = *mode;
        state.mode_override = *mode;
        return std::nullopt;
    }
    if (key == "dialog") return apply_dialog_option(state, value);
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
    bool handled = false;
    auto refused = apply_preference_option(state, key, value, handled);
    if (handled) return refused;
    return "unknown option " + std::string(key);
}

}  // namespace desktop_ui
