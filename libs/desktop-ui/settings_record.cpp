#include "desktop-ui/settings_record.h"

#include <fmt/format.h>

#include <cmath>

#include "platform/environment.h"

namespace desktop_ui {

namespace {

bool is_blank(std::string_view text) {
    for (char c : text) {
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != '\v') return false;
    }
    return true;
}

constexpr CommentColor kRed{0.89, 0.13, 0.13};
constexpr CommentColor kBlue{0.0, 0.47, 0.84};
constexpr CommentColor kInkBlue{0.0, 0.4, 0.87};
constexpr CommentColor kBlack{0.0, 0.0, 0.0};

struct StyleSeed {
    std::string_view tool;
    CommentColor color;
    double width;
};

// The order the comment tools list their styles in.
constexpr StyleSeed kDefaultStyles[] = {
    {"comment.eraser", kInkBlue, 2.0},
    {"comment.replace", kRed, 1.0},
    {"comment.attach", kBlue, 1.0},
    {"comment.polygon", kRed, 2.0},
    {"comment.polyline", kRed, 2.0},
    {"comment.cloud", kRed, 2.0},
    {"comment.callout", kBlack, 1.0},
    {"comment.caret", kBlue, 1.0},
    {"comment.note", {{1.0, 0.82, 0.0}}, 1.0},
    {"comment.freetext", kBlack, 0.0},
    {"comment.highlight", {{1.0, 0.94, 0.0}}, 1.0},
    {"comment.underline", kBlue, 1.0},
    {"comment.strikeout", kRed, 1.0},
    {"comment.squiggly", {{0.18, 0.62, 0.36}}, 1.0},
    {"comment.ink", kInkBlue, 2.0},
    {"comment.line", kRed, 2.0},
    {"comment.arrow", kRed, 2.0},
    {"comment.square", kRed, 2.0},
    {"comment.circle", kRed, 2.0},
};

}  // namespace

std::string default_comment_author(const EnvLookup& env) {
    for (const char* name : {"USER", "USERNAME", "LOGNAME"}) {
        const auto value = env(name);
        if (value && platform::is_valid_utf8(*value) && !is_blank(*value)) return *value;
    }
    return "Guest";
}

std::vector<CommentStyle> default_comment_styles() {
    std::vector<CommentStyle> styles;
    styles.reserve(std::size(kDefaultStyles));
    for (const auto& seed : kDefaultStyles) {
        styles.push_back(
            CommentStyle{std::string(seed.tool), seed.color, 1.0, seed.width, std::nullopt});
    }
    return styles;
}

PersistedSettings default_settings(const EnvLookup& env) {
    PersistedSettings settings;
    settings.author = default_comment_author(env);
    settings.comment_styles = default_comment_styles();
    return settings;
}

std::string_view unit_choice_name(UnitChoice value) {
    constexpr std::string_view kNames[] = {"inches", "millimetres", "centimetres", "points"};
    return kNames[static_cast<std::size_t>(value)];
}

std::string_view combine_view_name(CombineView value) {
    return value == CombineView::Grid ? "grid" : "list";
}

std::string_view action_step_kind_name(ActionStepKind value) {
    constexpr std::string_view kNames[] = {
        "recognize_text", "reduce_file_size",   "remove_hidden_information",
        "sanitize",       "flatten_comments",   "flatten_fields",
        "add_watermark",  "add_footer",         "add_header",
        "set_title",      "detect_form_fields", "run_javascript"};
    return kNames[static_cast<std::size_t>(value)];
}

bool action_step_has_parameter(ActionStepKind kind) {
    switch (kind) {
        case ActionStepKind::AddWatermark:
        case ActionStepKind::AddFooter:
        case ActionStepKind::AddHeader:
        case ActionStepKind::SetTitle:
        case ActionStepKind::RunJavascript:
            return true;
        default:
            return false;
    }
}

std::string_view page_layout_name(PageLayout value) {
    if (value.side_by_side) return value.continuous ? "two-up" : "two-page";
    return value.continuous ? "continuous" : "single";
}

std::string zoom_choice_text(const ZoomChoice& zoom) {
    switch (zoom.fit) {
        case ZoomFit::FitPage:
            return "fit-page";
        case ZoomFit::Fixed: {
            // std::round rounds halves away from zero, so 12.5 % shows as 13 %.
            const double percent = std::round(static_cast<double>(zoom.factor) * 100.0);
            if (!std::isfinite(percent)) return "fit-width";
            return fmt::format("{:.0f}%", percent);
        }
        case ZoomFit::FitWidth:
            break;
    }
    return "fit-width";
}

}  // namespace desktop_ui
