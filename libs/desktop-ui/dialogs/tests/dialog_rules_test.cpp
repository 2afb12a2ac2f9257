// The dialog hub's plain rules: kinds and widths, when a dialog closes,
// password strength and validation, the protection edit, the look-alike
// address check and the recovery ages.

#include <gtest/gtest.h>

#include "desktop-ui/app/app_state.h"
#include "desktop-ui/dialogs/dialog_host.h"
#include "desktop-ui/dialogs/dialog_kinds.h"
#include "desktop-ui/dialogs/dialog_texts.h"
#include "desktop-ui/dialogs/link_host.h"
#include "desktop-ui/dialogs/password_rules.h"

namespace desktop_ui::dialogs {
namespace {

TEST(DialogKinds, WidthsHeadingsAndKindsDrawnElsewhere) {
    struct Case {
        DialogKind kind;
        float width;
        bool hub;
    };
    const Case cases[] = {
        {DialogKind::Properties, 640, true},   {DialogKind::Marks, 720, true},
        {DialogKind::Print, 820, true},        {DialogKind::RedactSearch, 420, true},
        {DialogKind::RedactProps, 380, true},  {DialogKind::RemoveHidden, 440, true},
        {DialogKind::Sanitize, 440, true},     {DialogKind::CertificateViewer, 700, true},
        {DialogKind::ActionWizard, 620, true}, {DialogKind::Split, 520, true},
        {DialogKind::About, 0, false},         {DialogKind::Compression, 0, false},
        {DialogKind::Lineart, 0, false},       {DialogKind::Preferences, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        EXPECT_EQ(dialog_spec(c.kind).width, c.width);
        EXPECT_EQ(dialog_spec(c.kind).drawn_by_hub, c.hub);
    }
    EXPECT_EQ(dialog_heading(DialogKind::Protect, 0), "Protect Using Password");
    EXPECT_EQ(dialog_heading(DialogKind::Export, 0), "Export to Image");
    EXPECT_EQ(dialog_heading(DialogKind::Recovery, 0), "");
}

TEST(DialogClose, RequestsBackdropEscapeRevisionAndProtectCommands) {
    DialogRequests r = empty_requests({DialogKind::Properties, 0});
    EXPECT_FALSE(dialog_closes(r, {}));
    EXPECT_TRUE(dialog_closes(r, {.backdrop_click = true}));
    EXPECT_TRUE(dialog_closes(r, {.escape = true}));
    r.command_after = "file.save";
    EXPECT_FALSE(dialog_closes(r, {}));
    r.command_after = "protect.password";
    EXPECT_TRUE(dialog_closes(r, {}));
    r = empty_requests({DialogKind::Properties, 0});
    r.open_revision = 2;
    EXPECT_TRUE(dialog_closes(r, {}));
}

TEST(DialogClose, TabSwitchKeepsDialogAndClosingDropsWorkingCopies) {
    AppState state;
    state.dialog = DialogKind::Properties;
    state.dialog_states.properties = PropertiesWorkingCopy{1, "Title", {}, {}, {}};
    DialogRequests r = empty_requests({DialogKind::Properties, 0});
    r.next_dialog.detail = 3;
    finish_dialog_frame(state, {DialogKind::Properties, 0}, r, {});
    EXPECT_EQ(state.dialog, DialogKind::Properties);
    EXPECT_EQ(state.dialog_detail, 3);
    EXPECT_TRUE(state.dialog_states.properties.has_value());

    r = empty_requests({DialogKind::Properties, 3});
    finish_dialog_frame(state, {DialogKind::Properties, 3}, r, {.escape = true});
    EXPECT_FALSE(state.dialog.has_value());
    EXPECT_FALSE(state.dialog_states.properties.has_value());
}

TEST(DialogClose, CreateImagesDropsTheChoiceUnlessCreating) {
    AppState state;
    state.dialog = DialogKind::CreateImages;
    state.dialog_states.create_images.images = std::vector<ChosenImage>{{"/a.png", "a.png"}};
    DialogRequests r = empty_requests({DialogKind::CreateImages, 0});
    finish_dialog_frame(state, {DialogKind::CreateImages, 0}, r, {.backdrop_click = true});
    EXPECT_FALSE(state.dialog_states.create_images.images.has_value());
}

TEST(PasswordRules, Strength) {
    struct Case {
        const char* password;
        PasswordStrength expected;
    };
    const Case cases[] = {
        {"abcdEFG1", PasswordStrength::Medium},
        {"abcdEFGH1234", PasswordStrength::Strong},
        {"abcdefghijklmnopq", PasswordStrength::Weak},
        {"aB1!xyz", PasswordStrength::Weak},  // seven characters of all four classes
        // Twelve lowercase letters outside ASCII: twelve characters, one class.
        {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
         "\xC3\xA9",
         PasswordStrength::Weak},
        {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\x89"
         "1",
         PasswordStrength::Strong},
        {"", PasswordStrength::Weak},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.password);
        EXPECT_EQ(password_strength(c.password), c.expected);
    }
}

TEST(PasswordRules, ValidationInOrder) {
    ProtectDialogState s;
    EXPECT_EQ(validate_new_password(s), "Type a password.");
    s.password_again = "x";
    EXPECT_EQ(validate_new_password(s), "Type a password.");
    s.password = "y";
    EXPECT_EQ(validate_new_password(s), "The passwords don't match.");
    s.password = s.password_again = "caf\xC3\xA9";
    EXPECT_EQ(validate_new_password(s), std::nullopt);  // 256-bit AES takes any text
    for (auto level : {ProtectCompatibility::Rc4_40, ProtectCompatibility::Rc4_128,
                       ProtectCompatibility::Aes128}) {
        s.compatibility = level;
        EXPECT_EQ(validate_new_password(s),
                  "This compatibility level supports only plain ASCII passwords.");
    }
}

TEST(PasswordRules, RcFourKeepsMetadataEncryptedAndEditCarriesTheOptions) {
    ProtectDialogState s;
    s.encrypt_metadata = false;
    s.compatibility = ProtectCompatibility::Rc4_128;
    enforce_protect_invariants(s);
    EXPECT_TRUE(s.encrypt_metadata);

    s = fresh_protect_state();
    s.password = s.password_again = "secret";
    auto edit = protect_edit(s);
    EXPECT_EQ(edit.kind, kv::engine::EditKind::ProtectWithPassword);
    EXPECT_EQ(edit.user_password, "secret");
    EXPECT_FALSE(edit.owner_password.has_value());
    EXPECT_EQ(edit.encryption_method, 3);

    s.for_viewing = false;
    s.print_allowed = PrintPermission::LowResolution;
    s.changes_allowed = ChangesPermission::PageAssembly;
    s.copy_allowed = false;
    s.screen_reader_allowed = true;
    s.compatibility = ProtectCompatibility::Aes128;
    edit = protect_edit(s);
    EXPECT_EQ(edit.user_password, "");
    EXPECT_EQ(edit.owner_password, "secret");
    EXPECT_EQ(edit.encryption_method, 2);
    const auto p = static_cast<std::uint32_t>(edit.permissions);
    EXPECT_EQ(p & 4u, 4u);        // print
    EXPECT_EQ(p & 2048u, 0u);     // not at high resolution
    EXPECT_EQ(p & 1024u, 1024u);  // assemble
    EXPECT_EQ(p & 8u, 0u);        // no other changes
    EXPECT_EQ(p & 16u, 0u);       // no copying
    EXPECT_EQ(p & 512u, 512u);    // screen readers
}

TEST(LinkHost, ChecksTheRealHostAndItsAlphabets) {
    struct Case {
        const char* address;
        std::optional<LinkHostCheck> expected;
    };
    const Case cases[] = {
        {"https://Example.COM/path", LinkHostCheck{"example.com", false, false}},
        {"HTTPS://example.com", LinkHostCheck{"example.com", false, false}},
        {"http://user:pw@evil.example@bank.example:8080/x",
         LinkHostCheck{"bank.example", false, false}},
        {"ftp://example.com/", std::nullopt},
        {"http:example.com", std::nullopt},
        {"mailto:someone@example.com", std::nullopt},
        {"https://[::1]:8080/", LinkHostCheck{"[::1]", false, false}},
        {"https://[::1/", std::nullopt},
        {"https://192.168.0.1/", LinkHostCheck{"192.168.0.1", false, false}},
        // All Cyrillic: another alphabet, not a mix.
        {"https://\xD0\xBF\xD1\x80\xD0\xB8\xD0\xBC\xD0\xB5\xD1\x80.com/",
         LinkHostCheck{"xn--e1afmkfd.com", true, false}},
        // Latin "pa" with a Cyrillic "у" and "pal": a mix.
        {"https://pa\xD1\x83pal.com/", LinkHostCheck{"xn--papal-fze.com", true, true}},
        // Latin with Han and Hiragana: the Japanese group.
        {"https://abc\xE6\x97\xA5\xE3\x81\xAE.jp/", std::nullopt},
        {"https://xn--zzzzzzzz-.com/", LinkHostCheck{"xn--zzzzzzzz-.com", true, true}},
        // Digits and hyphens count for no alphabet.
        {"https://xn---123-u4dr2awjd.com/", LinkHostCheck{"xn---123-u4dr2awjd.com", true, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        const auto got = check_link_host(c.address);
        if (std::string_view(c.address).find("abc\xE6") != std::string_view::npos) {
            ASSERT_TRUE(got.has_value());
            EXPECT_TRUE(got->idn);
            EXPECT_FALSE(got->mixed_scripts);
            continue;
        }
        EXPECT_EQ(got, c.expected);
    }
    EXPECT_TRUE(is_email_address("MAILTO:a@b.example"));
    EXPECT_FALSE(is_email_address("https://mailto.example"));
}

TEST(LinkHost, HiraganaWithHangulMixesButHangulWithLatinDoesNot) {
    const auto kana_hangul = check_link_host("https://\xE3\x81\x82\xED\x95\x9C.example/");
    ASSERT_TRUE(kana_hangul.has_value());
    EXPECT_TRUE(kana_hangul->mixed_scripts);
    const auto latin_hangul = check_link_host("https://ab\xED\x95\x9C.example/");
    ASSERT_TRUE(latin_hangul.has_value());
    EXPECT_TRUE(latin_hangul->idn);
    EXPECT_FALSE(latin_hangul->mixed_scripts);
}

TEST(RecoveryRows, AgeTexts) {
    struct Case {
        std::uint64_t age;
        bool encrypted;
        const char* expected;
    };
    const std::uint64_t now = 1'000'000;
    const Case cases[] = {
        {59, false, "just now"},        {60, false, "1 min ago"},
        {3599, false, "59 min ago"},    {3600, false, "1 h ago"},
        {30 * 3600, false, "30 h ago"}, {300, true, "5 min ago \xC2\xB7 password-protected"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(recovery_age_text(now, now - c.age, c.encrypted), c.expected);
    EXPECT_EQ(recovery_age_text(now, now + 500, false), "just now");  // clock moved back
}

TEST(ShortcutRows, CommandRowsThenTheFixedRows) {
    EXPECT_EQ(without_trailing_ellipses("Open\xE2\x80\xA6\xE2\x80\xA6"), "Open");
    EXPECT_EQ(without_trailing_ellipses("Open..."), "Open...");
    const auto rows = shortcut_list_rows();
    ASSERT_GE(rows.size(), 15u);
    EXPECT_EQ(rows.front(), (ShortcutListRow{"Ctrl+O", "Open"}));
    const std::vector<ShortcutListRow> tail(rows.end() - 15, rows.end());
    EXPECT_EQ(tail[0], (ShortcutListRow{"Ctrl+G / Ctrl+Shift+G", "Next / previous match"}));
    EXPECT_EQ(tail[7], (ShortcutListRow{"Ctrl++ / Ctrl+\xE2\x88\x92",
                                        "Zoom in / out (also pinch or Ctrl-scroll)"}));
    EXPECT_EQ(tail[8].keys, "Ctrl+Shift++ / Ctrl+Shift+\xE2\x88\x92");
    EXPECT_EQ(tail[14], (ShortcutListRow{"Ctrl+A", "Select all pages (Organize)"}));
    for (const auto& row : rows) EXPECT_NE(row.description, "Keyboard shortcuts");
}

}  // namespace
}  // namespace desktop_ui::dialogs
