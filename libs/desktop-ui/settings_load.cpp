#include "desktop-ui/settings_load.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <nlohmann/json.hpp>
#include <span>

#include "desktop-ui/dock_json.h"
#include "desktop-ui/locale.h"
#include "desktop-ui/settings_checks.h"
#include "desktop-ui/settings_codec.h"
#include "desktop-ui/workspace_signature_image.h"

namespace desktop_ui {

static_assert(kMaxSettingsJsonDepth >= kMaxDockJsonDepth + 8,
              "the record must fit the docking layout's depth");

namespace {

using json = nlohmann::json;

// Bounds of the clamped members, each the range the interface can lay out.
constexpr float kMinPreferencesWidth = 600, kMinPreferencesHeight = 340, kMaxPreferencesSide = 4096;
constexpr float kMinCombineZoom = 0.6F, kMaxCombineZoom = 2.0F;
constexpr std::array<float, kCombineColumnCount> kMinCombineWidths = {120, 110, 60, 80, 100};
constexpr float kMaxCombineWidth = 4000;
constexpr float kMinUiScale = 0.5F, kMaxUiScale = 3.0F;
constexpr double kMinFillTextSize = 4, kMaxFillTextSize = 300;
constexpr std::size_t kMaxAuthorChars = 200;
constexpr double kMinOpacity = 0.1, kMaxOpacity = 1.0, kMinLineWidth = 0.5, kMaxLineWidth = 12;
// The home page shows this many pinned folders.
constexpr std::size_t kMaxPinnedFolders = 8;

const json* member(const json& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

std::optional<bool> as_bool(const json* v) {
    if (v == nullptr || !v->is_boolean()) return std::nullopt;
    return v->get<bool>();
}

const std::string* as_string(const json* v) {
    if (v == nullptr || !v->is_string()) return nullptr;
    return v->get_ptr<const std::string*>();
}

std::optional<double> as_f64(const json* v) {
    if (v == nullptr || !v->is_number()) return std::nullopt;
    return v->get<double>();
}

// The nearest 32-bit float; a value beyond the float range becomes infinite
// (so every finiteness check refuses it) instead of being cast undefined.
std::optional<float> as_f32(const json* v) {
    const auto d = as_f64(v);
    if (!d) return std::nullopt;
    if (std::fabs(*d) > static_cast<double>(FLT_MAX)) return *d > 0 ? INFINITY : -INFINITY;
    return static_cast<float>(*d);
}

std::optional<std::uint64_t> as_u64(const json* v) {
    if (v == nullptr) return std::nullopt;
    if (v->is_number_unsigned()) return v->get<std::uint64_t>();
    if (v->is_number_integer() && v->get<std::int64_t>() >= 0)
        return static_cast<std::uint64_t>(v->get<std::int64_t>());
    return std::nullopt;
}

// An enumeration: a string naming a value exactly, or a one-member object
// with that name and a null value.
template <class E, std::size_t N>
std::optional<E> as_enum(const json* v, const std::array<std::string_view, N>& names) {
    if (v == nullptr) return std::nullopt;
    const std::string* name = nullptr;
    if (v->is_string()) {
        name = v->get_ptr<const std::string*>();
    } else if (v->is_object() && v->size() == 1 && v->begin().value().is_null()) {
        name = &v->begin().key();
    }
    if (name == nullptr) return std::nullopt;
    for (std::size_t i = 0; i < N; ++i) {
        if (names[i] == *name) return static_cast<E>(i);
    }
    return std::nullopt;
}

// A value through its shared reader; its failure text is never shown.
template <class T>
std::optional<T> read_value(const json* v) {
    if (v == nullptr) return std::nullopt;
    auto read = from_setting_value<T>(*v);
    if (!read) return std::nullopt;
    return std::move(*read);
}

constexpr std::array<std::string_view, 4> kUnitNames = {"inches", "millimetres", "centimetres",
                                                        "points"};
constexpr std::array<std::string_view, 12> kStepNames = {
    "recognize_text", "reduce_file_size",   "remove_hidden_information",
    "sanitize",       "flatten_comments",   "flatten_fields",
    "add_watermark",  "add_footer",         "add_header",
    "set_title",      "detect_form_fields", "run_javascript"};

// Fields of a record written as an object or as an array in field order.
const json* field(const json& v, std::size_t index, std::string_view key) {
    if (v.is_object()) return member(v, key);
    if (v.is_array() && index < v.size()) return &v[index];
    return nullptr;
}

std::optional<RecentFile> read_recent_file(const json& v) {
    const std::string* name = as_string(field(v, 0, "name"));
    const std::string* path = as_string(field(v, 1, "path"));
    const auto pages = as_u64(field(v, 2, "pages"));
    const auto size = as_u64(field(v, 3, "size"));
    if (name == nullptr || path == nullptr || !pages || !size) return std::nullopt;
    if (v.is_array() && v.size() != 4) return std::nullopt;
    return RecentFile{*name, *path, *pages, *size};
}

std::optional<CommentColor> colour_from_json(const json* v) {
    if (v == nullptr || !v->is_array() || v->size() != 3) return std::nullopt;
    std::array<double, 3> c{};
    for (std::size_t i = 0; i < 3; ++i) {
        const auto d = as_f64(&(*v)[i]);
        if (!d || !std::isfinite(*d)) return std::nullopt;
        c[i] = std::clamp(*d, 0.0, 1.0);
    }
    return c;
}

std::optional<DigitalIdEntry> read_digital_id(const json& v) {
    if (!v.is_object()) return std::nullopt;
    DigitalIdEntry id;
    for (auto [key, out] : {std::pair<std::string_view, std::string*>{"path", &id.path},
                            {"name", &id.name},
                            {"issuer", &id.issuer},
                            {"email", &id.email},
                            {"expires", &id.expires}}) {
        const std::string* s = as_string(member(v, key));
        if (s == nullptr) return std::nullopt;
        *out = *s;
    }
    if (const json* unusable = member(v, "unusable"); unusable != nullptr && !unusable->is_null()) {
        const std::string* s = as_string(unusable);
        if (s == nullptr) return std::nullopt;
        id.unusable = *s;
    }
    return id;
}

std::optional<CustomStamp> read_custom_stamp(const json& v) {
    // The array form lists the members in stored order: category, name,
    // file, data, page.
    if (v.is_array() && v.size() != 5) return std::nullopt;
    if (!v.is_array() && !v.is_object()) return std::nullopt;
    const std::string* category = as_string(field(v, 0, "category"));
    const std::string* name = as_string(field(v, 1, "name"));
    const std::string* file = as_string(field(v, 2, "file"));
    const std::string* data = as_string(field(v, 3, "data"));
    if (category == nullptr || name == nullptr || file == nullptr || data == nullptr)
        return std::nullopt;
    std::optional<std::uint64_t> page;
    if (const json* p = field(v, 4, "page"); p != nullptr && !p->is_null()) {
        page = as_u64(p);
        if (!page) return std::nullopt;
    }
    auto bytes = base64_decode(*data);
    if (!bytes || bytes->size() > kMaxCustomStampBytes) return std::nullopt;
    return CustomStamp{*category, *name, *file, page, std::move(*bytes)};
}

// Steps whose text argument means something; the others keep an empty text.
bool step_takes_text(ActionStepKind kind) {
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

std::optional<ActionEntry> read_action(const json& v) {
    if (!v.is_object() || v.empty()) return std::nullopt;
    const std::string* name = as_string(member(v, "name"));
    if (name == nullptr) return std::nullopt;
    const json* steps = member(v, "steps");
    if (steps == nullptr || !steps->is_array()) return std::nullopt;
    ActionEntry action;
    action.name = *name;
    if (const std::string* description = as_string(member(v, "description")))
        action.description = *description;
    for (const auto& step : *steps) {
        if (!step.is_array() || step.empty() || !step[0].is_string()) continue;
        const auto kind = as_enum<ActionStepKind>(&step[0], kStepNames);
        if (!kind) continue;
        std::string text;
        if (step_takes_text(*kind) && step.size() >= 2 && step[1].is_string())
            text = step[1].get<std::string>();
        action.steps.push_back(ActionStep{*kind, std::move(text)});
    }
    return action;
}

void read_docking(PersistedSettings& s, const json& root) {
    const json* docking = member(root, "docking");
    if (docking == nullptr) return;
    auto workspace = read_workspace(*docking);
    if (!workspace || !validate_dock_layout(*workspace)) return;
    s.docking = std::move(*workspace);

    s.rtl_docking = direction_state_from_settings(member(root, "rtl_docking"));

    const auto left_open = as_bool(member(root, "docking_left_open"));
    s.docking_left_open =
        left_open ? *left_open : mardel_ui::layout_contains(s.docking.layout, PanelId::tools);
    s.docking_right = read_value<SidePanel>(member(root, "docking_right"));
}

void read_preferences_size(PersistedSettings& s, const json& root) {
    s.preferences_size = {960.0F, 668.0F};
    const json* v = member(root, "preferences_size");
    if (v == nullptr || !v->is_array() || v->size() != 2) return;
    const auto w = as_f32(&(*v)[0]);
    const auto h = as_f32(&(*v)[1]);
    if (!w || !h || !std::isfinite(*w) || !std::isfinite(*h) || *w <= 0 || *h <= 0) return;
    s.preferences_size = {std::clamp(*w, kMinPreferencesWidth, kMaxPreferencesSide),
                          std::clamp(*h, kMinPreferencesHeight, kMaxPreferencesSide)};
}

void read_combine_columns(PersistedSettings& s, const json& root) {
    s.combine_columns = CombineColumns{};
    const json* v = member(root, "combine_columns");
    if (v == nullptr) return;
    s.combine_columns.order = combine_columns_from_settings(member(*v, "order"));
    if (const json* widths = member(*v, "widths");
        widths != nullptr && widths->is_array() && widths->size() == kCombineColumnCount) {
        std::array<float, kCombineColumnCount> out{};
        for (std::size_t i = 0; i < kCombineColumnCount; ++i) {
            const auto w = as_f32(&(*widths)[i]);
            if (!w || !std::isfinite(*w)) return;
            out[i] = std::clamp(*w, kMinCombineWidths[i], kMaxCombineWidth);
        }
        s.combine_columns.widths = out;
    }
}

void read_recent(PersistedSettings& s, const json& root, const PathProbe& probe) {
    const json* v = member(root, "recent");
    if (v == nullptr || !v->is_array()) return;
    std::vector<RecentFile> recent;
    for (const auto& element : *v) {
        // One damaged entry costs that entry, not the whole list.
        auto file = read_recent_file(element);
        if (!file) continue;
        // A file on a disk that is not mounted right now comes back later.
        if (probe(file->path) == PathPresence::Missing) continue;
        recent.push_back(std::move(*file));
    }
    s.recent = std::move(recent);
}

void read_last_session(PersistedSettings& s, const json& root) {
    s.last_session.reset();
    const json* v = member(root, "last_session");
    if (v == nullptr || !v->is_object()) return;
    LastSession session;
    if (const json* files = member(*v, "files"); files != nullptr && files->is_array()) {
        for (const auto& f : *files) {
            if (session.files.size() >= kMaxSessionFiles) break;
            const std::string* path = as_string(member(f, "path"));
            if (path == nullptr || path->empty()) continue;
            session.files.push_back(SessionFile{*path, as_u64(member(f, "page")).value_or(0)});
        }
    }
    if (const std::string* active = as_string(member(*v, "active"))) session.active = *active;
    s.last_session = std::move(session);
}

void read_pinned_folders(PersistedSettings& s, const json& root) {
    const json* v = member(root, "pinned_folders");
    if (v == nullptr || !v->is_array()) return;
    std::vector<std::string> folders;
    for (const auto& element : *v) {
        const std::string* text = as_string(&element);
        if (text == nullptr) continue;
        auto folder = normalize_pinned_folder(*text);
        if (!folder || std::find(folders.begin(), folders.end(), *folder) != folders.end())
            continue;
        if (folders.size() >= kMaxPinnedFolders) break;
        folders.push_back(std::move(*folder));
    }
    s.pinned_folders = std::move(folders);
    s.pinned_listings_stale = true;
}

void read_appearance(PersistedSettings& s, const json& root) {
    if (auto v = read_value<ThemeChoice>(member(root, "theme"))) s.theme = *v;
    if (auto v = read_value<ScrollSpeed>(member(root, "scroll_speed"))) s.scroll_speed = *v;
    if (auto v = read_value<AnimationEffects>(member(root, "animation_effects")))
        s.animation_effects = *v;
    if (auto v = read_value<WorkspaceMode>(member(root, "default_mode"))) s.default_mode = *v;
    if (const std::string* text = as_string(member(root, "default_layout"))) {
        if (auto layout = parse_page_layout(*text)) s.default_layout = *layout;
    }
    if (auto v = as_enum<UnitChoice>(member(root, "units"), kUnitNames)) s.units = *v;
    if (auto v = as_bool(member(root, "highlight_fields"))) s.highlight_fields = *v;
    if (auto v = as_bool(member(root, "comments_panel_closed"))) s.comments_panel_closed = *v;
    if (auto v = as_bool(member(root, "right_panel_closed"))) s.right_panel_closed = *v;
    if (const std::string* text = as_string(member(root, "default_zoom"))) {
        if (auto zoom = parse_default_zoom(*text)) s.default_zoom = *zoom;
    }
    if (const std::string* text = as_string(member(root, "language"))) {
        if (auto language = normalize_language_setting(*text)) s.language = std::move(*language);
    }
    if (auto v = as_bool(member(root, "flatten_fill_sign"))) s.flatten_fill_sign = *v;
    if (auto v = as_f64(member(root, "fill_text_size"));
        v && std::isfinite(*v) && *v >= kMinFillTextSize && *v <= kMaxFillTextSize) {
        s.fill_text_size = *v;
    }
    if (auto colors = read_value<ReadingColors>(member(root, "reading_colors")))
        s.reading_colors = *colors;
    s.ui_scale.reset();
    if (auto v = as_f32(member(root, "ui_scale"));
        v && std::isfinite(*v) && *v >= kMinUiScale && *v <= kMaxUiScale) {
        s.ui_scale = *v;
    }
}

void read_authoring(PersistedSettings& s, const json& root) {
    if (const std::string* text = as_string(member(root, "date_format"))) {
        (void)validate_date_format(s.engine, *text);
    }
    if (const std::string* text = as_string(member(root, "date_language"))) {
        (void)ui_language_for_locale(s.engine, std::string_view(*text));
    }
    if (const std::string* text = as_string(member(root, "author"))) {
        const std::string_view trimmed = trim_blanks(*text);
        if (!trimmed.empty()) s.author = utf8_prefix(trimmed, kMaxAuthorChars);
    }
    const json* styles = member(root, "comment_styles");
    if (styles == nullptr || !styles->is_array()) return;
    for (const auto& element : *styles) {
        const std::string* tool = as_string(member(element, "tool"));
        if (tool == nullptr) continue;
        const auto it =
            std::find_if(s.comment_styles.begin(), s.comment_styles.end(),
                         [&](const CommentStyle& style) { return style.tool == *tool; });
        if (it == s.comment_styles.end()) continue;
        if (auto c = colour_from_json(member(element, "color"))) it->color = *c;
        if (auto o = as_f64(member(element, "opacity")); o && std::isfinite(*o)) {
            it->opacity = std::clamp(*o, kMinOpacity, kMaxOpacity);
        }
        if (auto w = as_f64(member(element, "width")); w && std::isfinite(*w)) {
            // Width 0 is "no border" (the text box's default); clamping it
            // would draw a border the user never chose after every restart.
            it->width = *w == 0 ? 0.0 : std::clamp(*w, kMinLineWidth, kMaxLineWidth);
        }
        if (const json* fill = member(element, "fill")) {
            if (fill->is_null()) {
                it->fill.reset();
            } else if (auto c = colour_from_json(fill)) {
                it->fill = *c;
            }
        }
    }
}

void read_signatures(PersistedSettings& s, const json& root) {
    // The three signature members share one slot: the last one accepted wins.
    s.signature = saved_signature_from_settings(std::move(s.signature), member(root, "signature"),
                                                member(root, "signature_text"),
                                                member(root, "signature_image"));
    if (auto initials = read_value<SignatureMark>(member(root, "initials")))
        s.initials = std::move(*initials);
    s.sign_graphic = read_value<SignGraphic>(member(root, "sign_graphic")).value_or(SignGraphic{});
}

void read_identities(PersistedSettings& s, const json& root) {
    if (const json* v = member(root, "digital_ids"); v != nullptr && v->is_array()) {
        std::vector<DigitalIdEntry> ids;
        for (const auto& element : *v) {
            // A damaged entry must not cost the user every other identity.
            if (auto id = read_digital_id(element)) ids.push_back(std::move(*id));
        }
        s.digital_ids = std::move(ids);
    }

    s.custom_stamps.clear();
    if (const json* v = member(root, "custom_stamps"); v != nullptr && v->is_array()) {
        for (const auto& element : *v) {
            if (auto stamp = read_custom_stamp(element))
                s.custom_stamps.push_back(std::move(*stamp));
        }
    }
    s.actions.clear();
    if (const json* v = member(root, "actions"); v != nullptr && v->is_array()) {
        for (const auto& element : *v) {
            if (auto action = read_action(element)) s.actions.push_back(std::move(*action));
        }
    }
    if (auto v = as_bool(member(root, "javascript"))) s.engine.javascript_disabled = !*v;

    if (const json* v = member(root, "trusted"); v != nullptr && v->is_array()) {
        // Elements that are not text are skipped, as unreadable certificate
        // texts are: the others stay trusted.
        std::vector<Bytes> certificates;
        for (const auto& element : *v) {
            const std::string* text = as_string(&element);
            if (text == nullptr) continue;
            for (auto& der : certificates_from_text(*text)) certificates.push_back(std::move(der));
        }
        s.engine.trusted_certificates = std::move(certificates);
    }
}

}  // namespace

PathPresence probe_path(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) return PathPresence::Present;
    if (errno != ENOENT) return PathPresence::Unreachable;
    // Missing only when the folder that should hold it is there to say so;
    // a folder that is gone as a whole may be a disk that is not mounted.
    const auto parent = std::filesystem::path(path).parent_path();
    if (parent.empty()) return PathPresence::Unreachable;
    struct stat parent_st {};
    if (::stat(parent.c_str(), &parent_st) == 0 && S_ISDIR(parent_st.st_mode))
        return PathPresence::Missing;
    return PathPresence::Unreachable;
}

SettingsTextKind load_settings(PersistedSettings& s, std::string_view text,
                               const PathProbe& probe) {
    auto parsed = parse_json_bounded(text, kMaxSettingsJsonDepth);
    if (!parsed) return SettingsTextKind::Unreadable;
    const json& root = *parsed;
    const json empty = json::object();
    const bool is_object = root.is_object();
    // A value that is not an object still resets the members that are
    // always written.
    const json& r = is_object ? root : empty;

    read_docking(s, r);
    read_preferences_size(s, r);
    read_combine_columns(s, r);
    if (auto v = as_enum<CombineView>(member(r, "combine_view"),
                                      std::array<std::string_view, 2>{"grid", "list"})) {
        s.combine_view = *v;
    }
    if (auto v = as_f32(member(r, "combine_zoom")); v && std::isfinite(*v)) {
        s.combine_zoom = std::clamp(*v, kMinCombineZoom, kMaxCombineZoom);
    }
    read_recent(s, r, probe);
    if (auto v = as_bool(member(r, "reopen_last_session"))) s.reopen_last_session = *v;
    read_last_session(s, r);
    if (auto v = as_bool(member(r, "system_title_bar"))) s.system_title_bar = *v;
    if (auto v = as_bool(member(r, "reload_changed_files"))) s.reload_changed_files = *v;
    read_pinned_folders(s, r);
    read_appearance(s, r);
    read_authoring(s, r);
    read_signatures(s, r);
    read_identities(s, r);
    return is_object ? SettingsTextKind::Object : SettingsTextKind::NotAnObject;
}

}  // namespace desktop_ui
