#include "desktop-ui/panels/message_bar_model.h"

#include "desktop-ui/app/app_state.h"
#include "desktop-ui/translate.h"

namespace desktop_ui {

namespace {

constexpr std::uint32_t kRestrictablePermissions = 0xF3C;

SignatureBar signature_bar_for(const std::vector<SignedFieldFact>& fields) {
    for (const auto& field : fields) {
        if (!field.certifying) continue;
        if (field.status != SignatureStatus::Valid) break;
        std::string who = field.signer;
        if (field.organisation) who += ", " + *field.organisation;
        const std::string by =
            field.issuer ? fill_placeholders(tr("{who}, certificate issued by {issuer}."),
                                             {{"who", who}, {"issuer", *field.issuer}})
                         : fill_placeholders(tr("{who}, certificate issued by an unknown issuer."),
                                             {{"who", who}});
        return {fill_placeholders(tr("Certified by {by}"), {{"by", by}}), "badge-check", 0x1473e6};
    }
    bool invalid = false;
    bool problems = false;
    for (const auto& field : fields) {
        invalid |= field.status == SignatureStatus::Invalid;
        problems |= field.status != SignatureStatus::Valid;
    }
    if (invalid)
        return {std::string(tr("At least one signature is invalid.")), "circle-x", 0xd7373f};
    if (problems)
        return {std::string(tr("At least one signature has problems.")), "triangle-alert",
                0xe68619};
    return {std::string(tr("Signed and all signatures are valid.")), "circle-check", 0x2d9d78};
}

std::optional<NoticeBar> notice_for(const DocumentBarFacts& f) {
    NoticeBar n;
    const auto pick = [&n](std::string message, const char* icon, bool toggle) {
        n.message = std::move(message);
        n.icon = icon;
        n.highlight_toggle = toggle;
    };
    if (f.scripts_turned_off) {
        pick(std::string(tr("This form's scripts are turned off because one ran too long. Reopen "
                            "the document to "
                            "run them again.")),
             "triangle-alert", true);
    } else if (f.secured) {
        pick(
            std::string(tr(
                "This document is secured. Some changes are restricted by its security settings.")),
            "lock", false);
    } else if (f.xfa_layout) {
        const std::string pages = plural(f.xfa_layout->pages, "{n} page", "{n} pages");
        const std::string fields = plural(f.xfa_layout->fields, "{n} field", "{n} fields");
        std::string message =
            fill_placeholders(tr("Dynamic XFA form laid out from its template: {pages}, {fields}."),
                              {{"pages", pages}, {"fields", fields}});
        if (!f.xfa_layout->notes.empty()) {
            message += ' ';
            for (std::size_t i = 0; i < f.xfa_layout->notes.size(); ++i) {
                if (i > 0) message += "; ";
                message += f.xfa_layout->notes[i];
            }
            message += '.';
        }
        pick(std::move(message), "text-cursor-input", true);
    } else if (f.xfa == XfaKind::DynamicPlaceholder) {
        pick(std::string(tr("This is a dynamic XFA form, which Kelvora PDF can't display yet. What "
                            "you see is the "
                            "file's placeholder page.")),
             "triangle-alert", false);
    } else if (f.xfa == XfaKind::Static) {
        pick(std::string(tr("XFA form: its fields and its XFA data are kept in step, so other "
                            "viewers show what you "
                            "fill in.")),
             "text-cursor-input", true);
    } else if (f.non_button_fields > 0) {
        const std::string count = std::to_string(f.form_fields);
        pick(fill_placeholders(tr("This document contains {n} interactive form fields."),
                               {{"n", count}}),
             "text-cursor-input", true);
    } else if (f.repair_notes) {
        pick(
            std::string(tr(
                "This file was damaged and has been repaired. Saving keeps the repaired version.")),
            "bandage", false);
    } else if (!f.open_warning.empty()) {
        pick(f.open_warning, "triangle-alert", false);
    } else {
        return std::nullopt;
    }
    n.script_console = f.scripts_turned_off;
    n.security = f.secured;
    n.unlock = f.secured && f.first_handler_restricts &&
               (f.permissions & kRestrictablePermissions) != kRestrictablePermissions;
    n.details = f.repair_notes && !f.secured && f.form_fields == 0;
    return n;
}

}  // namespace

DocumentBar choose_document_bar(const DocumentBarFacts& facts) {
    if (facts.file_changed_on_disk) return FileChangedBar{};
    if (!facts.signed_fields.empty()) return signature_bar_for(facts.signed_fields);
    if (facts.notice_dismissed) return std::monostate{};
    if (auto notice = notice_for(facts)) return *notice;
    return std::monostate{};
}

DocumentBarFacts document_bar_facts(const AppDocument& document, const DocView& view) {
    const auto& doc = document.doc;
    DocumentBarFacts f;
    f.file_changed_on_disk = view.file_changed_on_disk;
    f.notice_dismissed = view.info_bar_dismissed;
    f.scripts_turned_off = doc.scripts_off;
    if (doc.xfa_layout) {
        f.xfa = XfaKind::DynamicLaidOut;
        f.xfa_layout = XfaLayout{doc.xfa_layout->page_count, doc.xfa_layout->field_count,
                                 doc.xfa_layout->warnings};
    } else if (doc.inspection.xfa_dynamic) {
        f.xfa = *doc.inspection.xfa_dynamic ? XfaKind::DynamicPlaceholder : XfaKind::Static;
    }
    f.form_fields = doc.inspection.fields.size();
    for (const auto& field : doc.inspection.fields) {
        if (field.kind != kv::render::FieldKind::PushButton) ++f.non_button_fields;
    }
    f.repair_notes = !doc.notes.empty();
    return f;
}

DocumentBarFollowUp apply_document_bar_requests(DocView& view, const DocumentBarRequests& r) {
    if (r.dismiss_file_changed) view.file_changed_on_disk = false;
    if (r.dismiss_notice) view.info_bar_dismissed = true;
    if (r.toggle_highlight) view.highlight_fields = *r.toggle_highlight;
    if (r.reload) return DocumentBarFollowUp::Reload;
    if (r.open_details) return DocumentBarFollowUp::OpenDetails;
    if (r.open_script_console) return DocumentBarFollowUp::OpenScriptConsole;
    if (r.unlock) return DocumentBarFollowUp::Unlock;
    if (r.open_security) return DocumentBarFollowUp::OpenSecurity;
    if (r.toggle_highlight) return DocumentBarFollowUp::StoreHighlight;
    if (r.open_signature_panel) return DocumentBarFollowUp::OpenSignaturePanel;
    return DocumentBarFollowUp::None;
}

}  // namespace desktop_ui
