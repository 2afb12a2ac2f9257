#pragma once
// The one information bar at the top of a document tab: which message it
// shows about the document as a whole (file changed on disk, signatures,
// stopped scripts, security, XFA, form fields, repairs), with which icon,
// colour and buttons, and what a click on each button changes. Chosen afresh
// every frame from the document's status; drawing is the bar widgets' job.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "desktop-ui/view/doc_view.h"

namespace desktop_ui {
struct AppState;
}

namespace desktop_ui::view {

// One signature field's validation, reduced to what the bar reads.
struct BarSignature {
    bool signed_field = false;
    bool certification = false;
    // 0 valid, 2 invalid, anything else: has problems.
    std::uint8_t status = 0;
    // Of a certification signature: the signer's display name and
    // organisation, and the issuer's common name; none without certificate
    // details.
    struct Certificate {
        std::string subject_display_name;
        std::optional<std::string> subject_organisation;
        std::optional<std::string> issuer_common_name;
    };
    std::optional<Certificate> certificate;
};

// The document's security summary, absent for an unencrypted document.
struct BarSecurity {
    std::uint32_t permissions = 0xFFFFFFFF;
    bool all_allowed = false;
    bool owner = false;
};

struct XfaLayoutReport {
    std::uint64_t pages = 0;
    std::uint64_t fields = 0;
    std::vector<std::string> notes;
};

enum class XfaKind : std::uint8_t { InStep = 0, DynamicUnshown = 1, None = 2 };

// Form-field entries of this kind code do not make the field message appear.
inline constexpr std::uint8_t kSilentFieldKind = 3;

// The document's status as the bar reads it, gathered once per frame.
struct InfoBarInputs {
    std::vector<BarSignature> signatures;
    bool scripts_stopped = false;
    std::optional<XfaLayoutReport> xfa_report;
    XfaKind xfa_kind = XfaKind::None;
    std::vector<std::uint8_t> field_kinds;
    std::string open_notice;
    std::optional<BarSecurity> security;
    std::vector<std::string> repair_notes;
    // The engine document is open and its current security state enforces
    // restrictions with these permission bits (for the unlock offer).
    bool engine_open = false;
    bool restrictions_enforced = false;
    std::uint32_t current_permissions = 0xFFFFFFFF;
};

enum class SignatureStatus : std::uint8_t { Certified, Invalid, Problems, Valid };
enum class InfoBarKind : std::uint8_t { FileChanged, Signature, General };

enum class InfoBarButton : std::uint8_t {
    Dismiss,
    Reload,
    SignaturePanel,
    HighlightToggle,
    JavaScriptConsole,
    SecuritySettings,
    Unlock,
    Details,
};

struct InfoBar {
    InfoBarKind kind = InfoBarKind::General;
    std::string icon;
    std::string message;  // translated and filled
    // Opaque accent of the signature bar (RGBA).
    std::optional<std::uint32_t> accent;
    // In the order they show.
    std::vector<InfoBarButton> buttons;
    // The label of each button (the toggle's depends on the view).
    std::vector<std::string> labels;
};

// Signature bar accents.
inline constexpr std::uint32_t kAccentInvalid = 0xd7373fff;
inline constexpr std::uint32_t kAccentProblems = 0xe68619ff;
inline constexpr std::uint32_t kAccentValid = 0x2d9d78ff;
inline constexpr std::uint32_t kAccentCertified = 0x1473e6ff;

// Inner margins of the bar's frame, in points.
inline constexpr float kInfoBarMarginX = 14;
inline constexpr float kInfoBarMarginY = 7;

bool document_secured(const std::optional<BarSecurity>& security);
bool unlock_offered(const InfoBarInputs& inputs);
std::optional<SignatureStatus> signature_status(const std::vector<BarSignature>& signatures);

// The bar to show, or none.
std::optional<InfoBar> choose_info_bar(const DocView& view, const InfoBarInputs& inputs);

// What a click asks of the application beyond its own state record: reload
// the document, or set the application-wide field-highlight flag.
struct InfoBarEffect {
    std::optional<DocId> reload;
    std::optional<bool> highlight_all_fields;
};

// Applies a clicked button of the tab's bar: changes the tab's view and the
// application state (open dialog, side panel, unlock prompt). `unlock_name`
// names the document in the unlock prompt.
InfoBarEffect apply_info_bar_click(AppState& state, DocView& view, InfoBarButton button,
                                   const std::string& unlock_name);

}  // namespace desktop_ui::view
