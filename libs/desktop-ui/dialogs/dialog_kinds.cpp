#include "desktop-ui/dialogs/dialog_kinds.h"

#include <array>

namespace desktop_ui::dialogs {
namespace {

constexpr DialogSpec kHidden{0.0F, {}, false};

constexpr std::array<DialogSpec, kDialogKindCount> kSpecs = {{
    {520, "Create PDF from images"},         // CreateImages
    {640, "Document Properties"},            // Properties
    kHidden,                                 // About
    {520, "Keyboard shortcuts"},             // Shortcuts
    {520, "Split document"},                 // Split
    {520, "Number pages"},                   // NumberPages
    {520, "Protect Using Password"},         // Protect
    {520, "Set Page Boxes"},                 // PageBoxes
    {720, {}},                               // Marks (by payload)
    {520, {}},                               // Export (by payload)
    {520, {}},                               // Signature
    {520, "{kind} Properties"},              // CommentProps
    {520, "Replace Pages"},                  // ReplacePages
    {600, {}},                               // FieldProps
    {600, {}},                               // BulkFieldProps
    {520, "Mark Page Range"},                // RedactPages
    {420, "Find text and redact"},           // RedactSearch
    {380, "Redaction Tool Properties"},      // RedactProps
    {420, "Apply redactions"},               // RedactApply
    {820, "Print"},                          // Print
    {520, "Revert"},                         // Revert
    {520, {}},                               // LinkProps
    {520, "Extract pages"},                  // Extract
    {520, "Rotate Pages"},                   // RotatePages
    {440, "Remove hidden information"},      // RemoveHidden
    {440, "Sanitize document"},              // Sanitize
    {520, {}},                               // Recovery
    {520, "Summarize Options"},              // SummarizeComments
    {520, {}},                               // Sign
    {520, "PDF Optimizer"},                  // Optimize
    kHidden,                                 // Compression
    kHidden,                                 // Lineart
    {520, {}},                               // DuplicateField
    {520, "Accessibility Checker Options"},  // AccessibilityOptions
    {520, "Recognize Text"},                 // RecognizeText
    {640, "JavaScript Console"},             // JsConsole
    {640, "Document JavaScripts"},           // DocumentJs
    kHidden,                                 // Preferences
    {520, "Compare Files"},                  // CompareFiles
    {620, "Action Wizard"},                  // ActionWizard
    {520, {}},                               // PdfA
    {520, "Create Custom Stamp"},            // CreateStamp
    {520, "Set Alternate Text"},             // AltText
    {520, "Space Audit"},                    // AuditSpace
    {700, {}},                               // CertificateViewer
}};

}  // namespace

DialogSpec dialog_spec(DialogKind kind) {
    const auto index = static_cast<std::size_t>(kind);
    return index < kSpecs.size() ? kSpecs[index] : kHidden;
}

std::string_view dialog_heading(DialogKind kind, std::uint8_t detail) {
    switch (kind) {
        case DialogKind::Marks:
            switch (detail) {
                case 1:
                    return "Watermark";
                case 2:
                    return "Background";
                default:
                    return "Header & Footer";
            }
        case DialogKind::Export:
            switch (detail) {
                case 1:
                    return "Export to Text";
                case 2:
                    return "Export to Markdown";
                case 3:
                    return "Export All Images";
                default:
                    return "Export to Image";
            }
        default:
            return dialog_spec(kind).heading;
    }
}

}  // namespace desktop_ui::dialogs
