#include "desktop-ui/view/frame_info_bar.h"

#include <algorithm>

#include "desktop-ui/app/app_state.h"
#include "desktop-ui/translate.h"

namespace desktop_ui::view {
namespace {

constexpr std::uint32_t kMayModify = 0x8;
// Print, modify, copy, annotate, fill, extract, assemble, print high.
constexpr std::uint32_t kUnlockMask = 0xf3c;

std::string certified_by(const BarSignature& signature) {
    if (!signature.certificate) return {};
    const auto& c = *signature.certificate;
    std::string who = c.subject_display_name;
    if (c.subject_organisation) who += ", " + *c.subject_organisation;
    if (c.issuer_common_name) {
        return fill_placeholders(tr("{who}, certificate issued by {issuer}."),
                                 {{"who", who}, {"issuer", *c.issuer_common_name}});
    }
    return fill_placeholders(tr("{who}, certificate issued by an unknown issuer."), {{"who", who}});
}

InfoBar general(std::string icon, std::string message) {
    InfoBar bar;
    bar.kind = InfoBarKind::General;
    bar.icon = std::move(icon);
    bar.message = std::move(message);
    return bar;
}

std::string label_of(InfoBarButton button, const DocView& view) {
    switch (button) {
        case InfoBarButton::Dismiss:
            return std::string(tr("Dismiss"));
        case InfoBarButton::Reload:
            return std::string(tr("Reload"));
        case InfoBarButton::SignaturePanel:
            return std::string(tr("Signature panel"));
        case InfoBarButton::HighlightToggle:
            return std::string(view.highlight_fields ? tr("Hide field highlights")
                                                     : tr("Highlight fields"));
        case InfoBarButton::JavaScriptConsole:
            return std::string(tr("JavaScript Console"));
        case InfoBarButton::SecuritySettings:
            return std::string(tr("Security settings"));
        case InfoBarButton::Unlock:
            return std::string(tr("Unlock…"));
        case InfoBarButton::Details:
            return std::string(tr("Details"));
    }
    return {};
}

}  // namespace

bool document_secured(const std::optional<BarSecurity>& security) {
    return security && !security->all_allowed && !security->owner &&
           (security->permissions & kMayModify) == 0;
}

bool unlock_offered(const InfoBarInputs& inputs) {
    return inputs.engine_open && inputs.restrictions_enforced &&
           (inputs.current_permissions & kUnlockMask) != kUnlockMask;
}

std::optional<SignatureStatus> signature_status(const std::vector<BarSignature>& signatures) {
    bool any = false, invalid = false, problems = false;
    for (const auto& s : signatures) {
        if (!s.signed_field) continue;
        any = true;
        if (s.status == 2) invalid = true;
        if (s.status != 0) problems = true;
    }
    if (!any) return std::nullopt;
    for (const auto& s : signatures) {
        if (s.signed_field && s.certification && s.status == 0) return SignatureStatus::Certified;
    }
    if (invalid) return SignatureStatus::Invalid;
    if (problems) return SignatureStatus::Problems;
    return SignatureStatus::Valid;
}

std::optional<InfoBar> choose_info_bar(const DocView& view, const InfoBarInputs& in) {
    std::optional<InfoBar> bar;
    const bool secured = document_secured(in.security);
    const bool repaired = !in.repair_notes.empty();
    bool toggle = false;

    if (view.file_changed_on_disk) {
        InfoBar b;
        b.kind = InfoBarKind::FileChanged;
        b.icon = "rotate-cw";
        b.message = std::string(
            tr("This file changed on disk. Reload it to see the new version; your unsaved "
               "changes will be lost."));
        b.buttons = {InfoBarButton::Dismiss, InfoBarButton::Reload};
        bar = std::move(b);
    } else if (auto status = signature_status(in.signatures)) {
        InfoBar b;
        b.kind = InfoBarKind::Signature;
        switch (*status) {
            case SignatureStatus::Certified: {
                const BarSignature* cert = nullptr;
                for (const auto& s : in.signatures) {
                    if (s.signed_field && s.certification && s.status == 0) {
                        cert = &s;
                        break;
                    }
                }
                b.icon = "badge-check";
                b.accent = kAccentCertified;
                const std::string by = certified_by(*cert);
                b.message = fill_placeholders(tr("Certified by {by}"), {{"by", by}});
                break;
            }
            case SignatureStatus::Invalid:
                b.icon = "circle-x";
                b.accent = kAccentInvalid;
                b.message = std::string(tr("At least one signature is invalid."));
                break;
            case SignatureStatus::Problems:
                b.icon = "triangle-alert";
                b.accent = kAccentProblems;
                b.message = std::string(tr("At least one signature has problems."));
                break;
            case SignatureStatus::Valid:
                b.icon = "circle-check";
                b.accent = kAccentValid;
                b.message = std::string(tr("Signed and all signatures are valid."));
                break;
        }
        b.buttons = {InfoBarButton::SignaturePanel};
        bar = std::move(b);
    } else if (view.info_bar_dismissed) {
        return std::nullopt;
    } else if (in.scripts_stopped) {
        bar = general("triangle-alert",
                      std::string(tr("This form's scripts are turned off because one ran too "
                                     "long. Reopen the document to run them again.")));
        toggle = true;
    } else if (secured) {
        bar = general("lock", std::string(tr("This document is secured. Some changes are "
                                             "restricted by its security settings.")));
    } else if (in.xfa_report) {
        const std::string pages = plural(in.xfa_report->pages, tr("{n} page"), tr("{n} pages"));
        const std::string fields = plural(in.xfa_report->fields, tr("{n} field"), tr("{n} fields"));
        std::string message =
            fill_placeholders(tr("Dynamic XFA form laid out from its template: {pages}, {fields}."),
                              {{"pages", pages}, {"fields", fields}});
        if (!in.xfa_report->notes.empty()) {
            message += ' ';
            for (std::size_t i = 0; i < in.xfa_report->notes.size(); ++i) {
                if (i) message += "; ";
                message += in.xfa_report->notes[i];
            }
            message += '.';
        }
        bar = general("text-cursor-input", std::move(message));
        toggle = true;
    } else if (in.xfa_kind == XfaKind::DynamicUnshown) {
        bar = general("triangle-alert",
                      std::string(tr("This is a dynamic XFA form, which Kelvora PDF can't "
                                     "display yet. What you see is the file's placeholder page.")));
    } else if (in.xfa_kind == XfaKind::InStep) {
        bar = general("text-cursor-input",
                      std::string(tr("XFA form: its fields and its XFA data are kept in step, so "
                                     "other viewers show what you fill in.")));
        toggle = true;
    } else if (std::any_of(in.field_kinds.begin(), in.field_kinds.end(),
                           [](std::uint8_t k) { return k != kSilentFieldKind; })) {
        const std::string n = std::to_string(in.field_kinds.size());
        bar = general("text-cursor-input",
                      fill_placeholders(tr("This document contains {n} interactive form fields."),
                                        {{"n", n}}));
        toggle = true;
    } else if (repaired) {
        bar = general("bandage", std::string(tr("This file was damaged and has been repaired. "
                                                "Saving keeps the repaired version.")));
    } else if (!in.open_notice.empty()) {
        bar = general("triangle-alert", in.open_notice);
    } else {
        return std::nullopt;
    }

    if (bar->kind == InfoBarKind::General) {
        bar->buttons.push_back(InfoBarButton::Dismiss);
        if (toggle) bar->buttons.push_back(InfoBarButton::HighlightToggle);
        if (in.scripts_stopped) bar->buttons.push_back(InfoBarButton::JavaScriptConsole);
        if (secured) {
            bar->buttons.push_back(InfoBarButton::SecuritySettings);
            if (unlock_offered(in)) bar->buttons.push_back(InfoBarButton::Unlock);
        } else if (repaired && in.field_kinds.empty()) {
            bar->buttons.push_back(InfoBarButton::Details);
        }
    }
    for (auto b : bar->buttons) bar->labels.push_back(label_of(b, view));
    return bar;
}

InfoBarEffect apply_info_bar_click(AppState& state, DocView& view, InfoBarButton button,
                                   const std::string& unlock_name) {
    InfoBarEffect effect;
    switch (button) {
        case InfoBarButton::Dismiss:
            // The file-changed bar's Dismiss forgets the change; the general
            // bar's silences the tab's general messages.
            if (view.file_changed_on_disk) {
                view.file_changed_on_disk = false;
            } else {
                view.info_bar_dismissed = true;
            }
            break;
        case InfoBarButton::Reload:
            effect.reload = view.doc_id;
            break;
        case InfoBarButton::SignaturePanel:
            select_side_panel(state.workspace, SidePanel::Signatures);
            break;
        case InfoBarButton::HighlightToggle:
            view.highlight_fields = !view.highlight_fields;
            effect.highlight_all_fields = view.highlight_fields;
            break;
        case InfoBarButton::JavaScriptConsole:
            state.dialog = DialogKind::JsConsole;
            break;
        case InfoBarButton::SecuritySettings:
            state.dialog = DialogKind::Properties;
            state.dialog_detail = static_cast<std::uint8_t>(PropertiesTab::Security);
            break;
        case InfoBarButton::Unlock: {
            PermissionsPrompt prompt;
            prompt.name = unlock_name;
            prompt.doc = view.doc_id;
            state.permissions_prompt = std::move(prompt);
            break;
        }
        case InfoBarButton::Details:
            state.dialog = DialogKind::Properties;
            state.dialog_detail = static_cast<std::uint8_t>(PropertiesTab::Advanced);
            break;
    }
    return effect;
}

}  // namespace desktop_ui::view
