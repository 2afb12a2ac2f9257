#include "desktop-ui/settings_write.h"

#include <array>
#include <nlohmann/json.hpp>

#include "desktop-ui/dock_json.h"
#include "desktop-ui/settings_codec.h"
#include "desktop-ui/settings_paths.h"
#include "desktop-ui/workspace_signature_image.h"

namespace desktop_ui {

namespace {

using json = nlohmann::json;

// A 32-bit value is widened before it is written, so 1.1f is written as
// 1.100000023841858; the serializer writes values that are not finite as null.
json number(float value) {
    return json(static_cast<double>(value));
}
json number(double value) {
    return json(value);
}

json optional_string(const std::optional<std::string>& value) {
    return value ? json(*value) : json(nullptr);
}

json session_json(const LastSession& session) {
    json files = json::array();
    for (const auto& f : session.files) files.push_back(json{{"path", f.path}, {"page", f.page}});
    return json{{"files", std::move(files)}, {"active", optional_string(session.active)}};
}

// The open tabs' session with every path made absolute and at most the
// number of files a session restores.
LastSession absolute_session(const LastSession& tabs) {
    LastSession out;
    for (const auto& f : tabs.files) {
        if (out.files.size() >= kMaxSessionFiles) break;
        if (f.path.empty()) continue;
        out.files.push_back(SessionFile{absolute_path_text(f.path), f.page});
    }
    if (tabs.active) out.active = absolute_path_text(*tabs.active);
    return out;
}

json last_session_json(const PersistedSettings& s, const SettingsSaveContext& context) {
    if (!s.reopen_last_session) return nullptr;
    if (context.closing_session && context.close_confirmed)
        return session_json(*context.closing_session);
    return session_json(absolute_session(context.open_tabs));
}

bool starts_with(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

json digital_ids_json(const std::vector<DigitalIdEntry>& ids) {
    json out = json::array();
    for (const auto& id : ids) {
        // System-store identities are found again in their stores each run.
        if (starts_with(id.path, "windows:") || starts_with(id.path, "keychain:")) continue;
        json entry{{"path", id.path},
                   {"name", id.name},
                   {"issuer", id.issuer},
                   {"email", id.email},
                   {"expires", id.expires}};
        if (id.unusable) entry["unusable"] = *id.unusable;
        out.push_back(std::move(entry));
    }
    return out;
}

json actions_json(const std::vector<ActionEntry>& actions) {
    json out = json::array();
    for (const auto& action : actions) {
        json steps = json::array();
        for (const auto& step : action.steps) {
            steps.push_back(json::array(
                {action_step_kind_name(step.kind),
                 action_step_has_parameter(step.kind) ? step.parameter : std::string()}));
        }
        out.push_back(json{{"name", action.name},
                           {"description", action.description},
                           {"steps", std::move(steps)}});
    }
    return out;
}

json combine_columns_json(const CombineColumns& c) {
    json order = to_setting_value(std::vector<CombineColumn>(c.order.begin(), c.order.end()));
    json widths = nullptr;
    if (c.widths) {
        widths = json::array();
        for (float w : *c.widths) widths.push_back(number(w));
    }
    return json{{"order", std::move(order)}, {"widths", std::move(widths)}};
}

// The members the preferences window edits; a pending draft overrides them.
constexpr std::array<std::string_view, 22> kPreferenceKeys = {
    "docking",
    "rtl_docking",
    "docking_left_open",
    "docking_right",
    "default_mode",
    "default_layout",
    "default_zoom",
    "units",
    "reopen_last_session",
    "reload_changed_files",
    "scroll_speed",
    "author",
    "flatten_fill_sign",
    "date_format",
    "date_language",
    "ui_scale",
    "animation_effects",
    "system_title_bar",
    "theme",
    "reading_colors",
    "language",
    "javascript",
};

}  // namespace

std::string settings_to_json(const PersistedSettings& s, const SettingsSaveContext& context) {
    // nlohmann's default object is an ordered map keyed by std::string, so
    // members come out in ascending byte order at every level.
    json out = json::object();
    out["docking"] = write_workspace(s.docking);
    out["docking_left_open"] = s.docking_left_open;
    out["docking_right"] = to_setting_value(s.docking_right);

    json recent = json::array();
    for (const auto& r : s.recent) {
        recent.push_back(
            json{{"name", r.name}, {"path", r.path}, {"pages", r.pages}, {"size", r.size}});
    }
    out["recent"] = std::move(recent);
    out["reopen_last_session"] = s.reopen_last_session;
    out["last_session"] = last_session_json(s, context);
    out["reload_changed_files"] = s.reload_changed_files;
    out["system_title_bar"] = s.system_title_bar;
    out["pinned_folders"] = s.pinned_folders;
    out["theme"] = to_setting_value(s.theme);
    out["scroll_speed"] = to_setting_value(s.scroll_speed);
    out["animation_effects"] = to_setting_value(s.animation_effects);
    out["default_mode"] = to_setting_value(s.default_mode);
    out["default_layout"] = page_layout_name(s.default_layout);
    out["default_zoom"] = zoom_choice_text(s.default_zoom);
    out["highlight_fields"] = s.highlight_fields;
    out["units"] = unit_choice_name(s.units);
    out["language"] = s.language;
    out["reading_colors"] = to_setting_value(s.reading_colors);
    out["ui_scale"] = s.ui_scale ? number(*s.ui_scale) : json(nullptr);
    out["flatten_fill_sign"] = s.flatten_fill_sign;
    out["fill_text_size"] = number(s.fill_text_size);
    out["date_format"] =
        s.engine.date_format ? *s.engine.date_format : std::string(kDefaultDateFormat);
    out["date_language"] = optional_string(s.engine.date_language);
    out["author"] = s.author;

    json styles = json::array();
    for (const auto& style : s.comment_styles) {
        styles.push_back(
            json{{"tool", style.tool},
                 {"color", to_setting_value(style.color)},
                 {"opacity", number(style.opacity)},
                 {"width", number(style.width)},
                 {"fill", style.fill ? to_setting_value(*style.fill) : json(nullptr)}});
    }
    out["comment_styles"] = std::move(styles);

    // The saved signature is spread over three members; the two that do not
    // apply are null.
    const auto* sig = s.signature ? &s.signature->value : nullptr;
    const auto* strokes = sig ? std::get_if<Strokes>(sig) : nullptr;
    const auto* typed = sig ? std::get_if<std::string>(sig) : nullptr;
    const bool image = sig && std::holds_alternative<SignatureImage>(*sig);
    out["signature"] = strokes ? to_setting_value(*strokes) : json(nullptr);
    out["signature_text"] = typed ? json(*typed) : json(nullptr);
    out["signature_image"] = image ? to_setting_value(*s.signature) : json(nullptr);
    out["initials"] = s.initials ? to_setting_value(*s.initials) : json(nullptr);
    out["sign_graphic"] = to_setting_value(s.sign_graphic);
    out["digital_ids"] = digital_ids_json(s.digital_ids);

    json trusted = json::array();
    for (const auto& der : s.engine.trusted_certificates)
        trusted.push_back(certificate_pem_text(der));
    out["trusted"] = std::move(trusted);

    json stamps = json::array();
    for (const auto& stamp : s.custom_stamps) {
        stamps.push_back(json{{"category", stamp.category},
                              {"name", stamp.name},
                              {"file", stamp.file},
                              {"page", stamp.page ? json(*stamp.page) : json(nullptr)},
                              {"data", base64_encode(stamp.data)}});
    }
    out["custom_stamps"] = std::move(stamps);
    out["javascript"] = !s.engine.javascript_disabled;
    out["actions"] = actions_json(s.actions);
    out["combine_columns"] = combine_columns_json(s.combine_columns);
    out["combine_view"] = combine_view_name(s.combine_view);
    out["combine_zoom"] = number(s.combine_zoom);
    out["comments_panel_closed"] = s.comments_panel_closed;
    out["right_panel_closed"] = s.right_panel_closed;
    out["preferences_size"] = to_setting_value(s.preferences_size);
    out["rtl_docking"] = to_setting_value(s.rtl_docking);

    if (context.preferences_draft != nullptr && context.preferences_draft->is_object()) {
        const auto& draft = *context.preferences_draft;
        for (auto key : kPreferenceKeys) {
            const auto it = draft.find(key);
            if (it != draft.end()) out[std::string(key)] = *it;
        }
    }
    // Paths and names that are not UTF-8 cannot be JSON text; their bad bytes
    // become U+FFFD instead of failing the whole save.
    return out.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace desktop_ui
