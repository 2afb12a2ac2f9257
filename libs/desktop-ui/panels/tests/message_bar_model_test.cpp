#include "desktop-ui/panels/message_bar_model.h"

#include <gtest/gtest.h>

#include "desktop-ui/app/app_state.h"

namespace desktop_ui {
namespace {

TEST(MessageBars, FileChangedThenSignaturesThenNotices) {
    DocumentBarFacts f;
    f.non_button_fields = 1;
    f.form_fields = 3;
    f.file_changed_on_disk = true;
    f.signed_fields = {{SignatureStatus::Valid, false, "Ann", std::nullopt, std::nullopt}};
    EXPECT_TRUE(std::holds_alternative<FileChangedBar>(choose_document_bar(f)));
    f.file_changed_on_disk = false;
    f.notice_dismissed = true;  // the signature bar ignores it
    EXPECT_EQ(std::get<SignatureBar>(choose_document_bar(f)).message,
              "Signed and all signatures are valid.");
    f.signed_fields.clear();
    EXPECT_TRUE(std::holds_alternative<std::monostate>(choose_document_bar(f)));
    f.notice_dismissed = false;
    const auto notice = std::get<NoticeBar>(choose_document_bar(f));
    EXPECT_EQ(notice.message,
              "This document contains 3 interactive form fields.");  // push buttons counted
    EXPECT_TRUE(notice.highlight_toggle);
}

TEST(MessageBars, SignatureSummaries) {
    using S = SignatureStatus;
    struct Case {
        std::vector<SignedFieldFact> fields;
        std::string message, icon;
    };
    const Case cases[] = {
        {{{S::Valid, true, "Ann", std::string("Acme"), std::string("Root CA")}},
         "Certified by Ann, Acme, certificate issued by Root CA.",
         "badge-check"},
        {{{S::Valid, true, "Ann", std::nullopt, std::nullopt}},
         "Certified by Ann, certificate issued by an unknown issuer.",
         "badge-check"},
        {{{S::Valid, false, "A", {}, {}}, {S::Invalid, false, "B", {}, {}}},
         "At least one signature is invalid.",
         "circle-x"},
        {{{S::Unknown, true, "A", {}, {}}},
         "At least one signature has problems.",
         "triangle-alert"},
    };
    for (const auto& c : cases) {
        DocumentBarFacts f;
        f.signed_fields = c.fields;
        const auto bar = std::get<SignatureBar>(choose_document_bar(f));
        EXPECT_EQ(bar.message, c.message);
        EXPECT_EQ(bar.icon, c.icon);
    }
}

TEST(MessageBars, NoticeOrderAndButtons) {
    DocumentBarFacts f;
    f.secured = true;
    f.first_handler_restricts = true;
    f.permissions = 0xFFFFFFFF & ~8u;  // modify withheld
    f.non_button_fields = 2;
    f.form_fields = 2;
    auto n = std::get<NoticeBar>(choose_document_bar(f));
    EXPECT_EQ(n.icon, "lock");
    EXPECT_TRUE(n.security);
    EXPECT_TRUE(n.unlock);
    EXPECT_FALSE(n.highlight_toggle);

    f.scripts_turned_off = true;
    n = std::get<NoticeBar>(choose_document_bar(f));
    EXPECT_EQ(n.icon, "triangle-alert");
    EXPECT_TRUE(n.script_console);
    EXPECT_TRUE(n.highlight_toggle);

    DocumentBarFacts xfa;
    xfa.xfa = XfaKind::DynamicLaidOut;
    xfa.xfa_layout = XfaLayout{2, 1, {"a", "b"}};
    xfa.repair_notes = true;
    EXPECT_EQ(std::get<NoticeBar>(choose_document_bar(xfa)).message,
              "Dynamic XFA form laid out from its template: 2 pages, 1 field. a; b.");

    DocumentBarFacts repaired;
    repaired.repair_notes = true;
    n = std::get<NoticeBar>(choose_document_bar(repaired));
    EXPECT_EQ(n.icon, "bandage");
    EXPECT_TRUE(n.details);
    repaired.form_fields = 1;  // a push button: no notice of its own, but no Details either
    n = std::get<NoticeBar>(choose_document_bar(repaired));
    EXPECT_FALSE(n.details);

    DocumentBarFacts warned;
    warned.open_warning = "Fonts were substituted";
    EXPECT_EQ(std::get<NoticeBar>(choose_document_bar(warned)).message, "Fonts were substituted");
    EXPECT_TRUE(std::holds_alternative<std::monostate>(choose_document_bar(DocumentBarFacts{})));
}

TEST(MessageBars, RequestsChangeTheViewAndNameOneFollowUp) {
    DocView view;
    view.file_changed_on_disk = true;
    EXPECT_EQ(apply_document_bar_requests(view, {.dismiss_file_changed = true}),
              DocumentBarFollowUp::None);
    EXPECT_FALSE(view.file_changed_on_disk);
    EXPECT_EQ(apply_document_bar_requests(view, {.toggle_highlight = true}),
              DocumentBarFollowUp::StoreHighlight);
    EXPECT_TRUE(view.highlight_fields);
    EXPECT_EQ(apply_document_bar_requests(view, {.dismiss_notice = true}),
              DocumentBarFollowUp::None);
    EXPECT_TRUE(view.info_bar_dismissed);
    EXPECT_EQ(apply_document_bar_requests(view, {.unlock = true, .open_details = true}),
              DocumentBarFollowUp::OpenDetails);
}

TEST(MessageBars, FactsFromTheDocumentRecord) {
    AppDocument doc;
    doc.doc.inspection.fields.resize(2);
    doc.doc.inspection.fields[0].kind = kv::render::FieldKind::PushButton;
    doc.doc.inspection.xfa_dynamic = false;
    DocView view;
    view.info_bar_dismissed = true;
    const auto f = document_bar_facts(doc, view);
    EXPECT_TRUE(f.notice_dismissed);
    EXPECT_EQ(f.form_fields, 2u);
    EXPECT_EQ(f.non_button_fields, 1u);
    EXPECT_EQ(f.xfa, XfaKind::Static);
    doc.doc.xfa_layout = kv::engine::XfaLayoutRecord{{"note"}, 3, 4};
    EXPECT_EQ(document_bar_facts(doc, view).xfa_layout->fields, 4u);
}

}  // namespace
}  // namespace desktop_ui
