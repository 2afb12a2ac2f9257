#include "desktop-ui/app/ui_options.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "desktop-ui/locale.h"
#include "desktop-ui/page_list.h"
#include "desktop-ui/settings_checks.h"
#include "desktop-ui/view/view_navigation.h"
#include "desktop-ui/view/view_selection.h"
#include "desktop-ui/view/view_zoom.h"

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

// Number parsing with the standard texts of a failed conversion.
tl::expected<std::uint64_t, std::string> parse_unsigned(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return tl::unexpected(std::string("cannot parse integer from empty string"));
    std::uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return tl::unexpected(std::string("invalid digit found in string"));
        const auto digit = static_cast<std::uint64_t>(c - '0');
        if (value > (UINT64_MAX - digit) / 10) {
            return tl::unexpected(std::string("number too large to fit in target type"));
        }
        value = value * 10 + digit;
    }
    return value;
}

tl::expected<double, std::string> parse_decimal(std::string_view text) {
    if (text.empty()) return tl::unexpected(std::string("cannot parse float from empty string"));
    const std::string copy(text);
    char* end = nullptr;
    const double value = std::strtod(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size())
        return tl::unexpected(std::string("invalid float literal"));
    return value;
}

std::string_view without_trailing_percent(std::string_view text) {
    while (!text.empty() && text.back() == '%') text.remove_suffix(1);
    return text;
}

std::optional<std::string> apply_view_option(AppState& state, view::DocView& v,
                                             std::string_view key, std::string_view value) {
    if (key == "page") {
        auto page = parse_unsigned(value);
        if (!page) return page.error();
        view::go_to_page(v, *page == 0 ? 0 : *page - 1);
        return std::nullopt;
    }
    if (key == "zoom") {
        auto percent = parse_decimal(without_trailing_percent(value));
        if (!percent) return percent.error();
        view::set_zoom_centered(v, static_cast<float>(*percent / 100.0));
        return std::nullopt;
    }
    if (key == "find") {
        v.find_open = true;
        v.find_query = std::string(value);
        view::find_in_view(v);
        return std::nullopt;
    }
    if (key == "layout") {
        auto layout = parse_page_layout(value);
        if (!layout) return std::string("layout must be single, continuous, two-up or two-page");
        view::set_page_layout(v, page_layout_kind(*layout), layout->continuous);
        return std::nullopt;
    }
    if (key == "continuous") {
        if (value != "on" && value != "off") return std::string("continuous must be on or off");
        const bool on = value == "on";
        if (v.continuous != on) {
            v.continuous = on;
            v.scroll_request = view::ScrollRequest{v.current_page, 0.0F};
        }
        return std::nullopt;
    }
    if (key == "cover") {
        if (value != "on" && value != "off") return std::string("cover must be on or off");
        const bool on = value == "on";
        if (on && v.layout != PageLayoutKind::TwoUp) {
            return std::string("switch to two-page view first to show the cover page");
        }
        if (v.two_up_cover != on) {
            v.two_up_cover = on;
            v.scroll_request = view::ScrollRequest{v.current_page, 0.0F};
        }
        return std::nullopt;
    }
    if (key == "rotate") {
        auto degrees = parse_unsigned(value);
        if (!degrees || *degrees > 65535 || *degrees % 90 != 0)
            return std::string("rotate: 0, 90, 180 or 270");
        v.rotation = static_cast<std::uint16_t>(*degrees % 360);
        return std::nullopt;
    }
    if (key == "fields") {
        v.highlight_fields = value != "off";
        return std::nullopt;
    }
    if (key == "notice") {
        v.info_bar_dismissed = value == "off";
        return std::nullopt;
    }
    if (key == "organize") {
        v.organize = value != "off";
        return std::nullopt;
    }
    if (key == "grid-zoom") {
        auto percent = parse_decimal(without_trailing_percent(value));
        if (!percent) return percent.error();
        const double factor = *percent / 100.0;
        if (!std::isfinite(factor) || factor < 0.5 || factor > 3.0) {
            return std::string("grid-zoom must be between 50 and 300");
        }
        v.grid_zoom = static_cast<float>(factor);
        return std::nullopt;
    }
    if (key == "select") {
        auto pages = parse_page_list(value, v.page_count);
        if (!pages) return pages.error().message();
        view::select_pages(v, std::vector<std::uint64_t>(pages->begin(), pages->end()));
        return std::nullopt;
    }
    if (key == "comment") {
        const auto colon = value.find(':');
        if (colon == std::string_view::npos) return std::string("comment: PAGE:INDEX");
        auto trim = [](std::string_view t) {
            while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
            while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
            return t;
        };
        auto page = parse_unsigned(trim(value.substr(0, colon)));
        auto index = parse_unsigned(trim(value.substr(colon + 1)));
        if (!page || !index) return std::string("comment: PAGE:INDEX");
        v.selected_comment =
            view::SelectedComment{*page == 0 ? 0 : *page - 1, *index == 0 ? 0 : *index - 1};
        v.scroll_request = view::ScrollRequest{v.selected_comment->page, 0.0F};
        return std::nullopt;
    }
    // Layers need the document session's layer switch.
    if (state.hooks.view_option) return state.hooks.view_option(state, key, value);
    if (key == "layer") {
        const auto eq = value.find('=');
        if (eq == std::string_view::npos) return std::string("expected NAME=on|off");
        return "no layer named " + std::string(value.substr(0, eq));
    }
    return "unknown option " + std::string(key);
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
    if (auto* v = active_view(state)) v->organize = tool == "organize";
}

std::optional<std::string> apply_ui_state_option(AppState& state, std::string_view key,
                                                 std::string_view value) {
    if (std::find(kViewOptionKeys.begin(), kViewOptionKeys.end(), key) != kViewOptionKeys.end()) {
        auto* v = active_view(state);
        if (!v) return "`" + std::string(key) + "` needs an open document";
        return apply_view_option(state, *v, key, value);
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
