#include "desktop-ui/view/frame_info_bar.h"

#include <gtest/gtest.h>

#include "desktop-ui/app/app_state.h"
#include "desktop-ui/view/tests/view_fixtures.h"

namespace desktop_ui::view {
namespace {

using B = InfoBarButton;

DocView fresh_view() {
    return new_document_view(7, testing::pages_of(3), DefaultView{});
}

BarSignature signed_with(std::uint8_t status, bool certification = false) {
    BarSignature s;
    s.signed_field = true;
    s.status = status;
    s.certification = certification;
    return s;
}

TEST(InfoBarTest, CertificationWinsOverAnInvalidApprovalAndNamesItsSigner) {
    DocView view = fresh_view();
    InfoBarInputs in;
    BarSignature cert = signed_with(0, true);
    cert.certificate = BarSignature::Certificate{"ACME Ltd", "ACME Ltd", std::nullopt};
    in.signatures = {signed_with(2), cert};
    auto bar = choose_info_bar(view, in);
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->kind, InfoBarKind::Signature);
    EXPECT_EQ(bar->icon, "badge-check");
    EXPECT_EQ(bar->accent, kAccentCertified);
    // The display name falls back to the organisation, which is appended too.
    EXPECT_EQ(bar->message,
              "Certified by ACME Ltd, ACME Ltd, certificate issued by an unknown issuer.");
    EXPECT_EQ(bar->buttons, std::vector<B>{B::SignaturePanel});

    cert.certificate = BarSignature::Certificate{"Ann", std::nullopt, "Root CA"};
    in.signatures = {cert};
    EXPECT_EQ(choose_info_bar(view, in)->message,
              "Certified by Ann, certificate issued by Root CA.");
    cert.certificate.reset();
    in.signatures = {cert};
    EXPECT_EQ(choose_info_bar(view, in)->message, "Certified by ");
}

TEST(InfoBarTest, SignatureStatusesInOrder) {
    struct Case {
        std::vector<BarSignature> signatures;
        std::optional<SignatureStatus> status;
    } cases[] = {
        {{}, std::nullopt},
        {{BarSignature{}}, std::nullopt},  // unsigned field
        {{signed_with(0), signed_with(1)}, SignatureStatus::Problems},
        {{signed_with(1), signed_with(2)}, SignatureStatus::Invalid},
        {{signed_with(0)}, SignatureStatus::Valid},
        {{signed_with(1, true)}, SignatureStatus::Problems},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(signature_status(cases[i].signatures), cases[i].status) << "case " << i;
}

TEST(InfoBarTest, DismissSilencesOnlyTheGeneralBar) {
    DocView view = fresh_view();
    view.info_bar_dismissed = true;
    InfoBarInputs in;
    in.repair_notes = {"xref rebuilt"};
    EXPECT_FALSE(choose_info_bar(view, in));
    in.signatures = {signed_with(0)};
    EXPECT_EQ(choose_info_bar(view, in)->kind, InfoBarKind::Signature);
    view.file_changed_on_disk = true;
    auto bar = choose_info_bar(view, in);
    EXPECT_EQ(bar->kind, InfoBarKind::FileChanged);
    EXPECT_EQ(bar->icon, "rotate-cw");
    EXPECT_EQ(bar->buttons, (std::vector<B>{B::Dismiss, B::Reload}));
}

TEST(InfoBarTest, GeneralMessagesAndTheirButtons) {
    DocView view = fresh_view();
    const BarSecurity locked{0xFFFFFFF0u & ~0x8u, false, false};
    struct Case {
        const char* name;
        InfoBarInputs in;
        const char* icon;
        std::string message_start;
        std::vector<B> buttons;
    };
    InfoBarInputs scripts_secured;
    scripts_secured.scripts_stopped = true;
    scripts_secured.security = locked;
    InfoBarInputs secured_unlockable;
    secured_unlockable.security = locked;
    secured_unlockable.engine_open = true;
    secured_unlockable.restrictions_enforced = true;
    secured_unlockable.current_permissions = 0x4;
    InfoBarInputs silent_fields_repaired;
    silent_fields_repaired.field_kinds = {3, 3};
    silent_fields_repaired.repair_notes = {"x"};
    InfoBarInputs fields_repaired;
    fields_repaired.field_kinds = {0, 3};
    fields_repaired.repair_notes = {"x"};
    InfoBarInputs repaired;
    repaired.repair_notes = {"x"};
    InfoBarInputs xfa;
    xfa.xfa_report = XfaLayoutReport{2, 1, {}};
    InfoBarInputs xfa_notes;
    xfa_notes.xfa_report = XfaLayoutReport{1, 5, {"a", "b"}};
    InfoBarInputs dynamic;
    dynamic.xfa_kind = XfaKind::DynamicUnshown;
    InfoBarInputs notice;
    notice.open_notice = "Opened read-only";
    InfoBarInputs owner_opened;
    owner_opened.security = BarSecurity{0, false, true};

    Case cases[] = {
        {"scripts win over security",
         scripts_secured,
         "triangle-alert",
         "This form's scripts",
         {B::Dismiss, B::HighlightToggle, B::JavaScriptConsole, B::SecuritySettings}},
        {"secured with unlock",
         secured_unlockable,
         "lock",
         "This document is secured.",
         {B::Dismiss, B::SecuritySettings, B::Unlock}},
        {"silent fields, repaired",
         silent_fields_repaired,
         "bandage",
         "This file was damaged",
         {B::Dismiss}},
        {"fields before repairs",
         fields_repaired,
         "text-cursor-input",
         "This document contains 2 interactive form fields.",
         {B::Dismiss, B::HighlightToggle}},
        {"repaired offers details",
         repaired,
         "bandage",
         "This file was damaged",
         {B::Dismiss, B::Details}},
        {"xfa report",
         xfa,
         "text-cursor-input",
         "Dynamic XFA form laid out from its template: 2 pages, 1 field.",
         {B::Dismiss, B::HighlightToggle}},
        {"xfa notes",
         xfa_notes,
         "text-cursor-input",
         "Dynamic XFA form laid out from its template: 1 page, 5 fields. a; b.",
         {B::Dismiss, B::HighlightToggle}},
        {"dynamic xfa", dynamic, "triangle-alert", "This is a dynamic XFA form", {B::Dismiss}},
        {"open notice", notice, "triangle-alert", "Opened read-only", {B::Dismiss}},
    };
    for (const auto& c : cases) {
        auto bar = choose_info_bar(view, c.in);
        ASSERT_TRUE(bar) << c.name;
        EXPECT_EQ(bar->icon, c.icon) << c.name;
        EXPECT_EQ(bar->message.substr(0, c.message_start.size()), c.message_start) << c.name;
        EXPECT_EQ(bar->buttons, c.buttons) << c.name;
    }
    EXPECT_EQ(choose_info_bar(view, xfa)->message.back(), '.');
    EXPECT_FALSE(choose_info_bar(view, owner_opened)) << "owner password lifts the security bar";
}

TEST(InfoBarTest, ClicksChangeTheTabAndTheApplication) {
    AppState state;
    DocView view = fresh_view();
    view.file_changed_on_disk = true;
    auto effect = apply_info_bar_click(state, view, B::Reload, "a.pdf");
    EXPECT_EQ(effect.reload, DocId{7});
    apply_info_bar_click(state, view, B::Dismiss, "a.pdf");
    EXPECT_FALSE(view.file_changed_on_disk);
    EXPECT_FALSE(view.info_bar_dismissed);

    effect = apply_info_bar_click(state, view, B::HighlightToggle, "a.pdf");
    EXPECT_TRUE(view.highlight_fields);
    EXPECT_EQ(effect.highlight_all_fields, true);
    InfoBarInputs fields;
    fields.field_kinds = {0};
    EXPECT_EQ(choose_info_bar(view, fields)->labels[1], "Hide field highlights");

    apply_info_bar_click(state, view, B::SecuritySettings, "a.pdf");
    EXPECT_EQ(state.dialog, DialogKind::Properties);
    EXPECT_EQ(state.dialog_detail, static_cast<std::uint8_t>(PropertiesTab::Security));
    apply_info_bar_click(state, view, B::Unlock, "a.pdf");
    ASSERT_TRUE(state.permissions_prompt);
    EXPECT_EQ(state.permissions_prompt->doc, DocId{7});
    EXPECT_TRUE(state.permissions_prompt->password.empty());
    EXPECT_FALSE(state.permissions_prompt->error);
    apply_info_bar_click(state, view, B::SignaturePanel, "a.pdf");
    EXPECT_EQ(state.workspace.side_panel, SidePanel::Signatures);
    apply_info_bar_click(state, view, B::Dismiss, "a.pdf");
    EXPECT_TRUE(view.info_bar_dismissed);
}

}  // namespace
}  // namespace desktop_ui::view
