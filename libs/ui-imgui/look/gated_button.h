#pragma once
// Buttons of toolbars and dialog footers that are live only while a condition
// of their owner holds. Every one follows the same rule: a disabled region
// when the owner's flag is false (greyed, no clicks, bound values untouched),
// English texts looked up in the catalogue, the caller's own texts used as
// given. What a click does stays with the owner, which gets the response.

#include <array>
#include <cstdint>
#include <string_view>

namespace ui_imgui::look {

enum class GatedKind : std::uint8_t {
    TextButton,        // accent_button; `flag`: filled accent colouring
    IconButton,        // icon_button of `size` points, never selected
    IconTextRow,       // icon_text_selectable; `flag`: highlighted
    CheckBox,          // edits the bound boolean
    WrappingCheckBox,  // the same, its label wrapping at the region's edge
    RadioRow,          // chosen while the bound choice equals `choice`
    ColourButton,      // shows the bound colour, writes back a picked one
};

// One instance: empty `text` or `icon` means the caller supplies it.
struct GatedButton {
    GatedKind kind = GatedKind::TextButton;
    std::string_view text;
    std::string_view icon;
    float size = 0;
    bool flag = false;
    std::uint8_t choice = 0;
};

using GatedColour = std::array<float, 3>;  // red, green, blue in 0..1

// The caller's values for this frame.
struct GatedBinding {
    bool* checked = nullptr;         // check boxes
    std::uint8_t* choice = nullptr;  // radio rows
    GatedColour* colour = nullptr;   // colour buttons
    std::string_view caller_text;    // label or hover text when the instance has none
    std::string_view caller_icon;    // icon when the instance has none
    std::uint64_t count = 0;         // fills "{n}" of a radio row's label
};

struct GatedResponse {
    bool clicked = false;
    bool changed = false;  // the bound value was written
};

GatedResponse gated_button(const GatedButton& button, bool enabled,
                           const GatedBinding& binding = {});

// The English label, translated, on an accent (filled) or plain text button;
// true on a click. The two buttons of a two-choice row.
bool accent_label_callback(std::string_view english);
bool plain_label_callback(std::string_view english);

// The instances of the interface, for their owners.
namespace gated {
inline constexpr GatedButton text(std::string_view label, bool accent) {
    return {GatedKind::TextButton, label, {}, 0, accent, 0};
}
inline constexpr GatedButton icon(std::string_view hover, std::string_view name, float size) {
    return {GatedKind::IconButton, hover, name, size, false, 0};
}
inline constexpr GatedButton icon_text(std::string_view label, std::string_view name,
                                       bool highlighted) {
    return {GatedKind::IconTextRow, label, name, 0, highlighted, 0};
}
inline constexpr GatedButton check(std::string_view label) {
    return {GatedKind::CheckBox, label, {}, 0, false, 0};
}

inline constexpr GatedButton kUnlock = text("Unlock", true);
inline constexpr GatedButton kCombine = icon_text("Combine", "files", true);
inline constexpr GatedButton kDeletePageTile = icon({}, "trash-2", 26);
inline constexpr GatedButton kDeletePages = icon("Delete pages (Delete)", "trash-2", 30);
inline constexpr GatedButton kMoveEarlier = icon("Move earlier", "chevron-left", 30);
inline constexpr GatedButton kMoveLater = icon("Move later", "chevron-right", 30);
inline constexpr GatedButton kSavePages = text("Save pages", true);
inline constexpr GatedButton kSmallerPages = icon("Smaller pages", "zoom-out", 30);
inline constexpr GatedButton kLargerPages = icon("Larger pages", "zoom-in", 30);
inline constexpr GatedButton kFitToPage = check("Fit to page");
inline constexpr GatedButton kEnhancePage = text("Enhance page", true);
inline constexpr GatedButton kSave = text("Save", true);
inline constexpr GatedButton kExpandAll = icon("Expand all", "maximize-2", 30);
inline constexpr GatedButton kAddOpenDocuments =
    icon_text("Add open documents", "file-plus", false);
inline constexpr GatedButton kCollapseAll = icon("Collapse all", "minimize-2", 30);
inline constexpr GatedButton kCompare = text("Compare", true);
inline constexpr GatedButton kPreviousPage = icon("Previous page", "chevron-left", 30);
inline constexpr GatedButton kNextPage = icon("Next page", "chevron-right", 30);
inline constexpr GatedButton kRecognizeText = text("Recognize text", true);
inline constexpr GatedButton kRedactAll = text("Redact all", true);
inline constexpr GatedButton kClearAll = text("Clear all", false);
inline constexpr GatedButton kSplit = text("Split", true);
inline constexpr GatedButton kOk = text("OK", true);
inline constexpr GatedButton kContinue = text("Continue", true);
inline constexpr GatedButton kApply = text("Apply", true);
inline constexpr GatedButton kPreviousFigure = icon("Previous figure", "chevron-left", 28);
inline constexpr GatedButton kNextFigure = icon("Next figure", "chevron-right", 28);
inline constexpr GatedButton kTopLevelBookmarks = {
    GatedKind::RadioRow, "Top-level bookmarks ({n})", {}, 0, false, 3};
inline constexpr GatedButton kBookmarksBeforeSelected = {
    GatedKind::WrappingCheckBox,
    "Before each selected page (select pages in Organize)",
    {},
    0,
    false,
    0};
inline constexpr GatedButton kRemoveDigitalId = text("Remove", false);
inline constexpr GatedButton kPrinterSettings = text({}, true);
inline constexpr GatedButton kRemoveRange = text("Remove", true);
inline constexpr GatedButton kCombineDialogIcon = icon({}, {}, 30);
inline constexpr GatedButton kChromeIcon = icon({}, {}, 24);
inline constexpr GatedButton kIncludeImages = check("Include images");
inline constexpr GatedButton kExport = text("Export", true);
inline constexpr GatedButton kColour = {GatedKind::ColourButton, {}, {}, 0, false, 0};

struct Instance {
    GatedButton button;
    std::string_view where;
};

inline constexpr std::array<Instance, 37> kInstances = {{
    {kUnlock, "unlocking protected documents"},
    {kCombine, "combining files"},
    {kDeletePageTile, "page tiles of the page organiser"},
    {kDeletePages, "page organiser toolbar"},
    {kMoveEarlier, "page organiser toolbar"},
    {kMoveLater, "page organiser toolbar"},
    {kSavePages, "saving extracted pages"},
    {kSmallerPages, "page grids of the organiser and of combining"},
    {kLargerPages, "page grids of the organiser and of combining"},
    {kFitToPage, "document-tool dialogs"},
    {kEnhancePage, "page clean-up of scans"},
    {kSave, "a document-tool dialog"},
    {kExpandAll, "combine-files toolbar"},
    {kAddOpenDocuments, "combine-files toolbar"},
    {kCollapseAll, "combine-files toolbar"},
    {kCompare, "a file-choice dialog of the organise-pages interface"},
    {kPreviousPage, "page navigation of the organiser views"},
    {kNextPage, "page navigation of the organiser views"},
    {kRecognizeText, "the OCR dialog"},
    {kRedactAll, "the redaction panel"},
    {kClearAll, "the redaction panel"},
    {kSplit, "a dialog footer of the modal dialogs"},
    {kOk, "replace-pages, link and document-tool dialog footers"},
    {kContinue, "a security settings dialog"},
    {kApply, "resolution settings and link dialog footers"},
    {kPreviousFigure, "the accessibility results"},
    {kNextFigure, "the accessibility results"},
    {kTopLevelBookmarks, "bookmark options of the modal dialogs"},
    {kBookmarksBeforeSelected, "bookmark options of the modal dialogs"},
    {kRemoveDigitalId, "digital-ID settings"},
    {kPrinterSettings, "the print dialog's printer settings"},
    {kRemoveRange, "page-range lists of document-tool dialogs"},
    {kCombineDialogIcon, "the combine-files dialog"},
    {kChromeIcon, "window chrome and side panels"},
    {kIncludeImages, "export options of the modal dialogs"},
    {kExport, "page-image export"},
    {kColour, "field properties and redaction appearance"},
}};
}  // namespace gated

}  // namespace ui_imgui::look
