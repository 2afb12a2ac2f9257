#pragma once
// The settings record: everything of the desktop program's state that
// outlives a run, apart from recovery snapshots and the OCR settings. The
// members are plain values the interface reads and changes directly; the
// stored form is produced by settings_to_json and read by load_settings.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "desktop-ui/dock_workspace.h"
#include "desktop-ui/environment.h"
#include "desktop-ui/measurement.h"
#include "desktop-ui/workspace_mode.h"
#include "desktop-ui/workspace_setting_values.h"

namespace desktop_ui {

using Bytes = std::vector<std::uint8_t>;

inline constexpr std::size_t kCombineColumnCount = 5;

enum class CombineView : std::uint8_t { Grid, List };

// Two flags: two pages next to each other, and pages scrolling as one strip.
struct PageLayout {
    bool side_by_side = false;
    bool continuous = true;
    bool operator==(const PageLayout&) const = default;
};

enum class ZoomFit : std::uint8_t { FitWidth, FitPage, Fixed };

struct ZoomChoice {
    ZoomFit fit = ZoomFit::FitWidth;
    float factor = 1.0F;  // 1.0 is 100 %; used when `fit` is Fixed
    bool operator==(const ZoomChoice&) const = default;
};

struct RecentFile {
    std::string name;  // display name
    std::string path;
    std::uint64_t pages = 0;
    std::uint64_t size = 0;  // bytes
    bool operator==(const RecentFile&) const = default;
};

// The application keeps at most this many recent files.
inline constexpr std::size_t kMaxRecentFiles = 12;

struct SessionFile {
    std::string path;        // absolute
    std::uint64_t page = 0;  // counting from 0
    bool operator==(const SessionFile&) const = default;
};

struct LastSession {
    std::vector<SessionFile> files;  // tab order
    std::optional<std::string> active;
    bool operator==(const LastSession&) const = default;
};

// A session restores at most this many tabs: more is a runaway list, not a
// working set of documents.
inline constexpr std::size_t kMaxSessionFiles = 64;

// Colours of comment styles: red, green, blue, each 0..1.
using CommentColor = std::array<double, 3>;

struct CommentStyle {
    std::string tool;  // the comment tool's command id
    CommentColor color{};
    double opacity = 1.0;
    double width = 1.0;  // line width in points
    std::optional<CommentColor> fill;
    bool operator==(const CommentStyle&) const = default;
};

// The comment tool ids, in the order of the tool kinds.
inline constexpr std::array<std::string_view, 19> kCommentToolIds = {
    "comment.note",      "comment.freetext", "comment.highlight", "comment.underline",
    "comment.strikeout", "comment.squiggly", "comment.ink",       "comment.line",
    "comment.arrow",     "comment.square",   "comment.circle",    "comment.polygon",
    "comment.polyline",  "comment.cloud",    "comment.callout",   "comment.caret",
    "comment.replace",   "comment.attach",   "comment.eraser",
};

struct DigitalIdEntry {
    std::string path;  // the identity file; "windows:" and "keychain:" ids are never stored
    std::string name;
    std::string issuer;
    std::string email;
    std::string expires;
    std::optional<std::string> unusable;  // why the ID cannot sign
    bool operator==(const DigitalIdEntry&) const = default;
};

struct CustomStamp {
    std::string category;
    std::string name;
    std::string file;                   // source file path
    std::optional<std::uint64_t> page;  // page of the source file, when known
    Bytes data;                         // the stamp's picture
    bool operator==(const CustomStamp&) const = default;
};

enum class ActionStepKind : std::uint8_t {
    RecognizeText,
    ReduceFileSize,
    RemoveHiddenInformation,
    Sanitize,
    FlattenComments,
    FlattenFields,
    AddWatermark,
    AddFooter,
    AddHeader,
    SetTitle,
    DetectFormFields,
    RunJavascript,
};

struct ActionStep {
    ActionStepKind kind = ActionStepKind::RecognizeText;
    std::string parameter;  // text, title or script; meaningful for five kinds only
    bool operator==(const ActionStep&) const = default;
};

struct ActionEntry {
    std::string name;
    std::string description;
    std::vector<ActionStep> steps;
    bool operator==(const ActionEntry&) const = default;
};

struct CombineColumns {
    std::array<CombineColumn, kCombineColumnCount> order = kDefaultCombineColumns;
    // Widths of name, pages, size, modified, warnings; none: the list's own.
    std::optional<std::array<float, kCombineColumnCount>> widths;
    bool operator==(const CombineColumns&) const = default;
};

// The part of the settings the document engine consults.
struct EngineOptions {
    std::optional<std::string> date_format;    // none: "m/d/yyyy"
    std::optional<std::string> date_language;  // none: not chosen
    std::vector<Bytes> trusted_certificates;   // DER, in trust-list order
    bool javascript_disabled = false;
    bool operator==(const EngineOptions&) const = default;
};

inline constexpr std::string_view kDefaultDateFormat = "m/d/yyyy";

struct PersistedSettings {
    Workspace docking = default_dock_layout();
    DirectionState rtl_docking;
    bool docking_left_open = true;
    std::optional<SidePanel> docking_right;
    std::vector<RecentFile> recent;
    bool reopen_last_session = false;
    std::optional<LastSession> last_session;
    bool reload_changed_files = true;
    bool system_title_bar = false;
    std::vector<std::string> pinned_folders;
    // Set when the pinned-folder list was replaced and the home page must
    // gather the folders' listings again.
    bool pinned_listings_stale = false;
    ThemeChoice theme = ThemeChoice::Light;
    ScrollSpeed scroll_speed = ScrollSpeed::Normal;
    AnimationEffects animation_effects = AnimationEffects::System;
    WorkspaceMode default_mode = WorkspaceMode::All;
    PageLayout default_layout;
    ZoomChoice default_zoom;
    bool highlight_fields = false;
    UnitChoice units = UnitChoice::Inches;
    std::string language = "auto";
    ReadingColors reading_colors;
    std::optional<float> ui_scale;  // none: automatic
    bool flatten_fill_sign = false;
    double fill_text_size = 10.0;
    EngineOptions engine;  // date format, date language, trust list, JavaScript switch
    std::string author;
    std::vector<CommentStyle> comment_styles;
    std::optional<SignatureMark> signature;
    std::optional<SignatureMark> initials;
    SignGraphic sign_graphic;
    std::vector<DigitalIdEntry> digital_ids;
    std::vector<CustomStamp> custom_stamps;
    std::vector<ActionEntry> actions;
    CombineColumns combine_columns;
    CombineView combine_view = CombineView::Grid;
    float combine_zoom = 1.0F;
    bool comments_panel_closed = false;
    bool right_panel_closed = false;
    std::array<float, 2> preferences_size = {960.0F, 668.0F};

    bool operator==(const PersistedSettings&) const = default;
};

// The first of `USER`, `USERNAME`, `LOGNAME` that is valid UTF-8 and not
// empty or white space only, unchanged; else "Guest".
std::string default_comment_author(const EnvLookup& env);

// One style per comment tool: opacity 1, no fill, the tool's colour and width.
std::vector<CommentStyle> default_comment_styles();

// Every member at its default. The units are inches here; the application
// creator puts in the system's units before applying the stored text.
PersistedSettings default_settings(const EnvLookup& env = process_env);

// Names of the enumerations in their stored spelling.
std::string_view unit_choice_name(UnitChoice value);
std::string_view combine_view_name(CombineView value);
std::string_view action_step_kind_name(ActionStepKind value);
std::string_view page_layout_name(PageLayout value);
// Whether a step of this kind carries its parameter.
bool action_step_has_parameter(ActionStepKind kind);

// "fit-width", "fit-page", or the fixed factor as a rounded percentage ("150%").
std::string zoom_choice_text(const ZoomChoice& zoom);

}  // namespace desktop_ui
