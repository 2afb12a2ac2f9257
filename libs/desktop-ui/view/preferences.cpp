#include "desktop-ui/view/preferences.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "desktop-ui/dock_json.h"
#include "desktop-ui/view/interface_ops.h"
#include "desktop-ui/view/render_cache.h"
#include "desktop-ui/workspace_setting_values.h"
#include "engine/dates_languages.h"
#include "engine/dates_settings.h"
#include "engine/document_commit.h"
#include "render/reading_colour.h"

namespace desktop_ui::view {

using nlohmann::json;

namespace {

constexpr std::string_view kDefaultDatePattern = "m/d/yyyy";

std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\n\r\f\v");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\n\r\f\v");
    return std::string(text.substr(first, last - first + 1));
}

std::string ascii_lower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    }
    return text;
}

const json& member(const json& object, const char* name) {
    static const json null_value;
    if (!object.is_object()) return null_value;
    const auto it = object.find(name);
    return it == object.end() ? null_value : *it;
}

// Stores the member when it converts; leaves the value alone otherwise.
template <class T>
void take(const json& object, const char* name, T& target) {
    if (auto value = from_setting_value<T>(member(object, name))) target = std::move(*value);
}

void take_bool(const json& object, const char* name, bool& target) {
    const json& value = member(object, name);
    if (value.is_boolean()) target = value.get<bool>();
}

std::string layout_name(const desktop_ui::PageLayout& layout) {
    if (layout.side_by_side) return layout.continuous ? "two-up" : "two-page";
    return layout.continuous ? "continuous" : "single";
}

std::string zoom_name(const ZoomChoice& zoom) {
    switch (zoom.fit) {
        case ZoomFit::FitPage:
            return "fit-page";
        case ZoomFit::Fixed:
            return fmt::format("{}%", std::lround(zoom.factor * 100.0));
        case ZoomFit::FitWidth:
            break;
    }
    return "fit-width";
}

std::optional<desktop_ui::PageLayout> parse_layout(const json& value) {
    if (!value.is_string()) return std::nullopt;
    const std::string text = ascii_lower(trimmed(value.get<std::string>()));
    if (text == "single") return desktop_ui::PageLayout{false, false};
    if (text == "continuous") return desktop_ui::PageLayout{false, true};
    if (text == "two-page" || text == "two-up-single") return desktop_ui::PageLayout{true, false};
    if (text == "two-up") return desktop_ui::PageLayout{true, true};
    return std::nullopt;
}

std::optional<ZoomChoice> parse_zoom(const json& value) {
    if (!value.is_string()) return std::nullopt;
    std::string text = trimmed(value.get<std::string>());
    const std::string lower = ascii_lower(text);
    if (lower == "fit-page") return ZoomChoice{ZoomFit::FitPage, 1.0f};
    if (lower == "fit-width") return ZoomChoice{ZoomFit::FitWidth, 1.0f};
    if (!text.empty() && text.back() == '%') text.pop_back();
    text = trimmed(text);
    if (text.empty()) return std::nullopt;
    std::size_t used = 0;
    double number = 0;
    try {
        number = std::stod(text, &used);
    } catch (...) {
        return std::nullopt;
    }
    if (used != text.size() || !(number >= 8 && number <= 6400)) return std::nullopt;
    return ZoomChoice{ZoomFit::Fixed, static_cast<float>(number / 100.0)};
}

kv::render::ReadingColors render_colours(const ReadingColors& colours) {
    kv::render::ReadingColors out;
    if (colours.params) {
        out.params =
            kv::render::ReadingParams{colours.params->text, colours.params->background,
                                      colours.params->only_black, colours.params->line_art};
    }
    return out;
}

}  // namespace

bool set_document_reading_colours(AppDocument& document, const ReadingColors& colours) {
    auto& doc = document.doc;
    const std::uint64_t packed = kv::render::pack_colour_setting(render_colours(colours));
    if (doc.render_options.colour_setting == packed) return false;
    doc.render_options.colour_setting = packed;
    if (doc.render_pool) kv::engine::respawn_render_pool(doc);
    doc.generation += 1;
    return true;
}

json preferences_state_save(const AppState& state, bool ocr_text_pages) {
    const PersistedSettings& s = state.settings;
    json out = json::object();
    out["docking"] = write_workspace(s.docking);
    out["rtl_docking"] = to_setting_value(s.rtl_docking);
    out["docking_left_open"] = s.docking_left_open;
    out["docking_right"] = to_setting_value(s.docking_right);
    out["default_mode"] = to_setting_value(s.default_mode);
    out["default_layout"] = layout_name(s.default_layout);
    out["default_zoom"] = zoom_name(s.default_zoom);
    out["units"] = to_setting_value(s.units);
    out["reopen_last_session"] = s.reopen_last_session;
    out["reload_changed_files"] = s.reload_changed_files;
    out["scroll_speed"] = to_setting_value(s.scroll_speed);
    out["author"] = s.author;
    out["flatten_fill_sign"] = s.flatten_fill_sign;
    out["date_format"] = s.engine.date_format.value_or(std::string(kDefaultDatePattern));
    out["date_language"] = s.engine.date_language ? json(*s.engine.date_language) : json(nullptr);
    out["ui_scale"] = s.ui_scale && std::isfinite(*s.ui_scale) ? json(*s.ui_scale) : json(nullptr);
    out["animation_effects"] = to_setting_value(s.animation_effects);
    out["system_title_bar"] = s.system_title_bar;
    out["theme"] = to_setting_value(s.theme);
    out["reading_colors"] = to_setting_value(s.reading_colors);
    out["language"] = s.language;
    out["javascript"] = !s.engine.javascript_disabled;
    out["ocr_text_pages"] = ocr_text_pages;
    return out;
}

void apply_preference_values(AppState& state, const json& values, const PreferenceHooks& hooks,
                             bool& ocr_text_pages) {
    static const json empty = json::object();
    const json& v = values.is_object() ? values : empty;
    PersistedSettings& s = state.settings;

    if (auto docking = read_workspace(member(v, "docking"))) s.docking = std::move(*docking);
    take(v, "rtl_docking", s.rtl_docking);
    take_bool(v, "docking_left_open", s.docking_left_open);
    take(v, "docking_right", s.docking_right);
    take(v, "default_mode", s.default_mode);
    take(v, "units", s.units);
    take_bool(v, "reopen_last_session", s.reopen_last_session);
    take_bool(v, "reload_changed_files", s.reload_changed_files);
    take(v, "scroll_speed", s.scroll_speed);
    if (const json& author = member(v, "author"); author.is_string())
        s.author = author.get<std::string>();
    take_bool(v, "flatten_fill_sign", s.flatten_fill_sign);

    // A scale outside the range would make the interface unusable (at 0 or
    // below nothing can be drawn), so such a value is ignored like any other
    // value of the wrong kind.
    if (const json& scale = member(v, "ui_scale"); scale.is_null()) {
        s.ui_scale.reset();
    } else if (scale.is_number()) {
        const double factor = scale.get<double>();
        if (valid_interface_scale(static_cast<float>(factor)))
            s.ui_scale = static_cast<float>(factor);
    }

    take(v, "animation_effects", s.animation_effects);
    take_bool(v, "system_title_bar", s.system_title_bar);
    if (const json& language = member(v, "language"); language.is_string()) {
        s.language = language.get<std::string>();
    }
    take_bool(v, "ocr_text_pages", ocr_text_pages);
    if (auto layout = parse_layout(member(v, "default_layout"))) s.default_layout = *layout;
    if (auto zoom = parse_zoom(member(v, "default_zoom"))) s.default_zoom = *zoom;

    if (const json& pattern = member(v, "date_format"); pattern.is_string()) {
        kv::engine::DateSettings check;
        const std::string text = pattern.get<std::string>();
        if (kv::engine::set_date_format(check, text)) {
            s.engine.date_format =
                text == kDefaultDatePattern ? std::nullopt : std::optional<std::string>(text);
        }
    }
    if (const json& code = member(v, "date_language"); code.is_string()) {
        if (const auto* language =
                kv::engine::find_date_language(trimmed(code.get<std::string>()))) {
            s.engine.date_language = std::string(language->code);
        }
    } else {
        s.engine.date_language.reset();
    }
    if (const json& javascript = member(v, "javascript"); javascript.is_boolean()) {
        s.engine.javascript_disabled = !javascript.get<bool>();
    }

    if (auto colours = from_setting_value<ReadingColors>(member(v, "reading_colors"))) {
        s.reading_colors = *colours;
        for (auto& tab : state.tabs) {
            AppDocument* document = find_app_document(state, tab.doc_id);
            if (document && set_document_reading_colours(*document, s.reading_colors)) {
                reset_render_cache(tab);
            }
        }
    }
    if (auto theme = from_setting_value<ThemeChoice>(member(v, "theme"))) {
        s.theme = *theme;
        if (hooks.apply_theme) hooks.apply_theme(*theme);
    }
    const LocaleInfo* locale = locale_by_code(s.language);
    if (hooks.set_language) hooks.set_language(locale ? *locale : english_locale());
}

}  // namespace desktop_ui::view
