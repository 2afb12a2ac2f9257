#pragma once
// The one message bar the document view shows above its pages: the
// file-changed bar, the signature summary or a notice about the document,
// chosen each frame from the document's facts, with the buttons each offers
// and what their clicks ask for.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "desktop-ui/view/doc_view.h"

namespace desktop_ui {

enum class SignatureStatus : std::uint8_t { Valid, Unknown, Invalid };

struct SignedFieldFact {
    SignatureStatus status = SignatureStatus::Unknown;
    bool certifying = false;
    std::string signer;  // name from the certificate
    std::optional<std::string> organisation;
    std::optional<std::string> issuer;  // common name of the issuer
};

enum class XfaKind : std::uint8_t { None, Static, DynamicPlaceholder, DynamicLaidOut };

struct XfaLayout {
    std::uint64_t pages = 0;
    std::uint64_t fields = 0;
    std::vector<std::string> notes;
};

// What the view knows of the tab's document this frame.
struct DocumentBarFacts {
    bool file_changed_on_disk = false;
    bool notice_dismissed = false;
    std::vector<SignedFieldFact> signed_fields;  // in field order
    bool scripts_turned_off = false;
    // Encrypted, restrictions reported as applying, modify (bit 4) withheld.
    bool secured = false;
    // The first security handler state: present, restrictions apply, and its
    // permission flags.
    bool first_handler_restricts = false;
    std::uint32_t permissions = 0xFFFFFFFF;
    XfaKind xfa = XfaKind::None;
    std::optional<XfaLayout> xfa_layout;
    std::uint64_t form_fields = 0;  // push buttons included
    std::uint64_t non_button_fields = 0;
    bool repair_notes = false;
    std::string open_warning;
};

struct FileChangedBar {};

struct SignatureBar {
    std::string message;
    std::string icon;
    std::uint32_t colour = 0;  // 0xRRGGBB
    bool operator==(const SignatureBar&) const = default;
};

struct NoticeBar {
    std::string message;
    std::string icon;
    bool highlight_toggle = false;
    bool script_console = false;
    bool security = false;
    bool unlock = false;
    bool details = false;
    bool operator==(const NoticeBar&) const = default;
};

using DocumentBar = std::variant<std::monostate, FileChangedBar, SignatureBar, NoticeBar>;

DocumentBar choose_document_bar(const DocumentBarFacts& facts);

struct AppDocument;
// The facts the document record and the tab's view give today: the view's
// flags, scripts turned off, the XFA kind and layout, the form fields and
// the repair notes. Signatures and the security state are not read here yet.
DocumentBarFacts document_bar_facts(const AppDocument& document, const DocView& view);

// The clicks of one frame.
struct DocumentBarRequests {
    bool dismiss_file_changed = false;
    bool reload = false;
    bool open_signature_panel = false;
    bool dismiss_notice = false;
    std::optional<bool> toggle_highlight;
    bool open_script_console = false;
    bool open_security = false;
    bool unlock = false;
    bool open_details = false;
};

// What the bar's owner must carry out after the view's own flags changed.
enum class DocumentBarFollowUp : std::uint8_t {
    None,
    Reload,
    OpenDetails,  // properties, Advanced
    OpenScriptConsole,
    Unlock,          // permissions-password prompt
    OpenSecurity,    // properties, Security
    StoreHighlight,  // the setting follows the view's flag
    OpenSignaturePanel,
};

// Applies the dismissals and the highlight toggle to the view and names the
// one further action of the frame, in the bars' order.
DocumentBarFollowUp apply_document_bar_requests(DocView& view, const DocumentBarRequests& requests);

}  // namespace desktop_ui
