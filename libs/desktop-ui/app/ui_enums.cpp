#include "desktop-ui/app/ui_enums.h"

#include <fmt/format.h>

#include <array>

#include "desktop-ui/catalog.h"

namespace desktop_ui {
namespace {

constexpr std::array<std::string_view, kDialogKindCount> kDialogNames = {
    "CreateImages",
    "Properties",
    "About",
    "Shortcuts",
    "Split",
    "NumberPages",
    "Protect",
    "PageBoxes",
    "Marks",
    "Export",
    "Signature",
    "CommentProps",
    "ReplacePages",
    "FieldProps",
    "BulkFieldProps",
    "RedactPages",
    "RedactSearch",
    "RedactProps",
    "RedactApply",
    "Print",
    "Revert",
    "LinkProps",
    "Extract",
    "RotatePages",
    "RemoveHidden",
    "Sanitize",
    "Recovery",
    "SummarizeComments",
    "Sign",
    "Optimize",
    "Compression",
    "Lineart",
    "DuplicateField",
    "AccessibilityOptions",
    "RecognizeText",
    "JsConsole",
    "DocumentJs",
    "Preferences",
    "CompareFiles",
    "ActionWizard",
    "PdfA",
    "CreateStamp",
    "AltText",
    "AuditSpace",
    "CertificateViewer",
};

constexpr std::array<std::string_view, 5> kPropertiesTabs = {"Description", "InitialView",
                                                             "Security", "Fonts", "Advanced"};
constexpr std::array<std::string_view, 3> kMarkKinds = {"HeaderFooter", "Watermark", "Background"};
constexpr std::array<std::string_view, 4> kExportKinds = {"Image", "Text", "Markdown", "AllImages"};

constexpr std::array<std::string_view, kSidePanelCount> kSidePanelNames = {
    "Comments",   "Bookmarks",     "Pages", "Fields", "Layers",  "Attachments",
    "Signatures", "Accessibility", "Tags",  "Search", "Compare",
};
constexpr std::array<std::string_view, kSidePanelCount> kSidePanelLabels = {
    "Comments", "Bookmarks",   "Pages",      "Fields",
    "Layers",   "Attachments", "Signatures", "Accessibility Checker",
    "Tags",     "Search",      "Compare",
};

constexpr std::array<std::string_view, 13> kViewActionNames = {
    "ActualSize", "PageLevel", "FitWidth", "FitHeight", "ZoomIn",     "ZoomOut",  "RotateCw",
    "RotateCcw",  "PrevView",  "NextView", "Panel",     "Appearance", "Licences",
};
constexpr std::array<std::string_view, 13> kViewActionLabels = {
    "Actual size",
    "Zoom to page level",
    "Fit to width",
    "Fit to height",
    "Zoom in",
    "Zoom out",
    "Rotate view clockwise",
    "Rotate view counterclockwise",
    "Previous view",
    "Next view",
    "",
    "Appearance settings\xE2\x80\xA6",
    "Open-source licences",
};

template <std::size_t N>
std::string_view name_at(const std::array<std::string_view, N>& names, std::size_t index) {
    return index < N ? names[index] : std::string_view{"?"};
}

}  // namespace

bool dialog_carries_detail(DialogKind kind) {
    return kind == DialogKind::Properties || kind == DialogKind::Marks ||
           kind == DialogKind::Export;
}

std::string debug_form(DialogKind kind, std::uint8_t detail) {
    const auto name = name_at(kDialogNames, static_cast<std::size_t>(kind));
    const auto carried = [&]() -> std::string {
        switch (kind) {
            case DialogKind::Properties:
                return detail < kPropertiesTabs.size() ? std::string(kPropertiesTabs[detail])
                                                       : std::to_string(detail);
            case DialogKind::Marks:
                return detail < kMarkKinds.size() ? std::string(kMarkKinds[detail])
                                                  : std::to_string(detail);
            case DialogKind::Export:
                return detail < kExportKinds.size() ? std::string(kExportKinds[detail])
                                                    : std::to_string(detail);
            default:
                return {};
        }
    }();
    if (!dialog_carries_detail(kind)) return std::string(name);
    return fmt::format("{}({})", name, carried);
}

std::string debug_form(std::optional<DialogKind> kind, std::uint8_t detail) {
    return kind ? debug_form(*kind, detail) : std::string();
}

std::optional<DialogKind> dialog_from_byte(std::uint8_t byte) {
    if (byte >= kDialogKindCount) return std::nullopt;
    return static_cast<DialogKind>(byte);
}

std::string_view debug_form(PropertiesTab tab) {
    return name_at(kPropertiesTabs, static_cast<std::size_t>(tab));
}
std::string_view debug_form(MarkKind kind) {
    return name_at(kMarkKinds, static_cast<std::size_t>(kind));
}
std::string_view debug_form(ExportKind kind) {
    return name_at(kExportKinds, static_cast<std::size_t>(kind));
}

std::string_view side_panel_label(SidePanel panel) {
    return name_at(kSidePanelLabels, static_cast<std::size_t>(panel));
}
std::string_view debug_form(SidePanel panel) {
    return name_at(kSidePanelNames, static_cast<std::size_t>(panel));
}

std::string debug_form(ViewAction action) {
    const auto name = name_at(kViewActionNames, static_cast<std::size_t>(action.kind));
    if (action.kind == ViewActionKind::Panel)
        return fmt::format("{}({})", name, debug_form(action.panel));
    return std::string(name);
}

std::string_view view_action_label(ViewAction action) {
    if (action.kind == ViewActionKind::Panel) return side_panel_label(action.panel);
    return name_at(kViewActionLabels, static_cast<std::size_t>(action.kind));
}

std::string view_action_menu_id(ViewAction action) {
    return "kv.menu.hand." + debug_form(action);
}

std::string_view debug_form(PageLayoutKind layout) {
    return layout == PageLayoutKind::TwoUp ? "TwoUp" : "Single";
}

PageLayoutKind page_layout_kind(const PageLayout& layout) {
    return layout.side_by_side ? PageLayoutKind::TwoUp : PageLayoutKind::Single;
}

std::string_view debug_form(FitMode mode) {
    switch (mode) {
        case FitMode::Width:
            return "Width";
        case FitMode::Page:
            return "Page";
        case FitMode::Height:
            return "Height";
        case FitMode::None:
            return "None";
    }
    return "?";
}

std::string_view debug_form(WorkspaceMode mode) {
    switch (mode) {
        case WorkspaceMode::All:
            return "AllTools";
        case WorkspaceMode::Read:
            return "Read";
        case WorkspaceMode::Edit:
            return "Edit";
        case WorkspaceMode::Convert:
            return "Convert";
        case WorkspaceMode::Sign:
            return "Sign";
    }
    return "?";
}

std::string quoted_debug_text(std::string_view text) {
    return quote_text(text);
}

std::string debug_form(const LeftPanelView& view) {
    if (!view.tool) return "AllTools";
    return "Tool(" + quoted_debug_text(*view.tool) + ")";
}

std::string_view debug_form(EffectiveTheme theme) {
    return theme == EffectiveTheme::Dark ? "Dark" : "Light";
}

std::string dock_error_text(DockError error) {
    return std::string(mardel_ui::message(error));
}

std::string_view debug_form(DockError error) {
    switch (error) {
        case DockError::LimitExceeded:
            return "LimitExceeded";
        case DockError::DuplicatePanel:
            return "DuplicatePanel";
        case DockError::MissingSource:
            return "MissingSource";
        case DockError::MissingDestination:
            return "MissingDestination";
        case DockError::ActiveOutOfBounds:
            return "ActiveOutOfBounds";
        case DockError::InvalidGeometry:
            return "InvalidGeometry";
        case DockError::UnsupportedPlacement:
            return "UnsupportedPlacement";
        case DockError::NotAllowed:
            return "NotAllowed";
    }
    return "?";
}

std::string doc_id_debug_form(DocId id) {
    return fmt::format("DocId({})", id);
}

}  // namespace desktop_ui
