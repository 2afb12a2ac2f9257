#pragma once
// The closed enumerations the interface passes between menus, commands,
// dialogs, views, settings and the control channel. Where one is kept in a
// byte, the byte is the variant's position below; an absent optional value
// is kept as 255. Each has a debug form (the variant name, a carried value in
// parentheses) that the control channel reports and menu entry ids are built
// from.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "desktop-ui/app/doc_id.h"
#include "desktop-ui/dock_panel.h"
#include "desktop-ui/settings_record.h"
#include "desktop-ui/workspace_mode.h"

namespace desktop_ui {

inline constexpr std::uint8_t kNoneByte = 255;

// The open modal dialog. Properties, Marks and Export carry a detail byte
// (PropertiesTab, MarkKind, ExportKind) kept beside the dialog.
enum class DialogKind : std::uint8_t {
    CreateImages,
    Properties,
    About,
    Shortcuts,
    Split,
    NumberPages,
    Protect,
    PageBoxes,
    Marks,
    Export,
    Signature,
    CommentProps,
    ReplacePages,
    FieldProps,
    BulkFieldProps,
    RedactPages,
    RedactSearch,
    RedactProps,
    RedactApply,
    Print,
    Revert,
    LinkProps,
    Extract,
    RotatePages,
    RemoveHidden,
    Sanitize,
    Recovery,
    SummarizeComments,
    Sign,
    Optimize,
    Compression,
    Lineart,
    DuplicateField,
    AccessibilityOptions,
    RecognizeText,
    JsConsole,
    DocumentJs,
    Preferences,
    CompareFiles,
    ActionWizard,
    PdfA,
    CreateStamp,
    AltText,
    AuditSpace,
    CertificateViewer,
};
inline constexpr std::uint8_t kDialogKindCount = 45;

enum class PropertiesTab : std::uint8_t { Description, InitialView, Security, Fonts, Advanced };
enum class MarkKind : std::uint8_t { HeaderFooter, Watermark, Background };
enum class ExportKind : std::uint8_t { Image, Text, Markdown, AllImages };

// Whether the dialog's detail byte selects something (a tab or a kind).
bool dialog_carries_detail(DialogKind kind);

// Properties(Security), Marks(Watermark), About. A detail out of range is
// written as its number.
std::string debug_form(DialogKind kind, std::uint8_t detail);
// No dialog reads as an empty text.
std::string debug_form(std::optional<DialogKind> kind, std::uint8_t detail);
std::optional<DialogKind> dialog_from_byte(std::uint8_t byte);
inline std::uint8_t to_byte(std::optional<DialogKind> kind) {
    return kind ? static_cast<std::uint8_t>(*kind) : kNoneByte;
}

std::string_view debug_form(PropertiesTab tab);
std::string_view debug_form(MarkKind kind);
std::string_view debug_form(ExportKind kind);

// The side panels come from the workspace modes (SidePanel, declared there);
// this is their menu label and debug form.
std::string_view side_panel_label(SidePanel panel);
std::string_view debug_form(SidePanel panel);
inline constexpr std::uint8_t kSidePanelCount = 11;

// What a View or Help menu entry carries instead of a command id.
enum class ViewActionKind : std::uint8_t {
    ActualSize,
    PageLevel,
    FitWidth,
    FitHeight,
    ZoomIn,
    ZoomOut,
    RotateCw,
    RotateCcw,
    PrevView,
    NextView,
    Panel,
    Appearance,
    Licences,
};
struct ViewAction {
    ViewActionKind kind = ViewActionKind::ActualSize;
    SidePanel panel = SidePanel::Comments;  // only for Panel
    bool operator==(const ViewAction& other) const {
        return kind == other.kind && (kind != ViewActionKind::Panel || panel == other.panel);
    }
};
std::string debug_form(ViewAction action);
// The English label before translation; a panel's label for Panel.
std::string_view view_action_label(ViewAction action);
// "kv.menu.hand." followed by the debug form.
std::string view_action_menu_id(ViewAction action);

// How a view places its pages: one or two per row. The settings keep the
// layout paired with the continuous flag (struct PageLayout in the settings
// record); a view keeps this kind and the flag separately.
enum class PageLayoutKind : std::uint8_t { Single, TwoUp };
std::string_view debug_form(PageLayoutKind layout);
PageLayoutKind page_layout_kind(const PageLayout& layout);

enum class FitMode : std::uint8_t { Width, Page, Height, None };
std::string_view debug_form(FitMode mode);

// The mode bar's modes (WorkspaceMode, declared with the workspace modes);
// the debug form calls the first AllTools.
std::string_view debug_form(WorkspaceMode mode);

// What the tools panel shows: the whole catalogue or one tool's options.
struct LeftPanelView {
    std::optional<std::string> tool;  // none: all tools
    static LeftPanelView all_tools() { return {}; }
    static LeftPanelView of_tool(std::string id) { return LeftPanelView{std::move(id)}; }
    bool operator==(const LeftPanelView&) const = default;
};
// AllTools, or Tool("measure") with quotes and backslashes escaped.
std::string debug_form(const LeftPanelView& view);

enum class EffectiveTheme : std::uint8_t { Light, Dark };
std::string_view debug_form(EffectiveTheme theme);
inline EffectiveTheme effective_theme(bool dark_mode) {
    return dark_mode ? EffectiveTheme::Dark : EffectiveTheme::Light;
}

// Docking errors are the docking model's (DockError, with its fixed texts).
std::string dock_error_text(DockError error);
std::string_view debug_form(DockError error);

// DocId(3).
std::string doc_id_debug_form(DocId id);

// A text in double quotes with backslash escapes, as debug forms write texts.
std::string quoted_debug_text(std::string_view text);

}  // namespace desktop_ui
