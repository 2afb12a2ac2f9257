#include "desktop-ui/view/frame_document_facts.h"

#include "desktop-ui/app/app_state.h"
#include "desktop-ui/canvas/link_hover.h"
#include "desktop-ui/view/app_view.h"

namespace desktop_ui::view {

FrameDocumentFacts frame_document_facts(const AppDocument& document) {
    FrameDocumentFacts facts;
    const auto& doc = document.doc;
    facts.pages = view_pages(document);
    facts.name = doc.name;
    facts.path = doc.path;
    facts.engine_open = doc.document.has_value();
    const auto& inspection = doc.inspection;
    for (const auto& field : inspection.fields)
        facts.status.field_kinds.push_back(static_cast<std::uint8_t>(field.kind));
    if (inspection.xfa_dynamic)
        facts.status.xfa_kind = *inspection.xfa_dynamic ? XfaKind::DynamicUnshown : XfaKind::InStep;
    if (doc.read_only_reason) facts.status.open_notice = *doc.read_only_reason;
    if (doc.document) {
        facts.status.repair_notes = doc.document->warnings();
        // The security in force now: a protection changed in this session
        // replaces the one the file was read with.
        const auto& security = doc.document->security_changed() ? doc.document->write_security()
                                                                : doc.document->read_security();
        if (security) {
            const auto p = static_cast<std::uint32_t>(security->dictionary.p);
            facts.restrictions_in_force = security->restricted;
            facts.permissions = p;
            facts.status.security = BarSecurity{p, false, !security->restricted};
        }
        facts.status.engine_open = true;
        facts.status.restrictions_enforced = facts.restrictions_in_force;
        facts.status.current_permissions = facts.permissions;
    }
    return facts;
}

LinkServices document_link_services(const AppDocument& document) {
    LinkServices services;
    services.document_path = document.doc.path;
    services.address_refusal = [](const std::string& address) {
        return page_tools::address_refusal(address);
    };
    services.resolve_linked_file = [](const std::string& spec,
                                      const std::optional<std::string>& source)
        -> tl::expected<std::filesystem::path, std::string> {
        std::string error;
        auto path = page_tools::resolve_linked_file(spec, source, &error);
        if (!path) return tl::unexpected(error);
        return *path;
    };
    return services;
}

}  // namespace desktop_ui::view
