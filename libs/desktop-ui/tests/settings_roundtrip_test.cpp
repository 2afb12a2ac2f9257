// The settings record written and read back: defaults survive unchanged, a
// record with every member away from its default survives unchanged, and
// the text has the spellings other versions of the program read.

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <cmath>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>

#include "desktop-ui/settings_codec.h"
#include "desktop-ui/settings_load.h"
#include "desktop-ui/settings_paths.h"
#include "desktop-ui/settings_write.h"
#include "desktop-ui/workspace_signature_image.h"

namespace desktop_ui {
namespace {

EnvLookup env_of(std::map<std::string, std::string> values) {
    return [values = std::move(values)](std::string_view name) -> std::optional<std::string> {
        const auto it = values.find(std::string(name));
        if (it == values.end()) return std::nullopt;
        return it->second;
    };
}

PathPresence always_present(const std::string&) {
    return PathPresence::Present;
}

// A small self-signed certificate, made fresh so no fixture file is needed.
Bytes make_certificate_der() {
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"), &EVP_PKEY_free);
    std::unique_ptr<X509, decltype(&X509_free)> cert(X509_new(), &X509_free);
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 7);
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), 0);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 3600);
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("Test"), -1, -1, 0);
    X509_set_issuer_name(cert.get(), name);
    X509_set_pubkey(cert.get(), key.get());
    X509_sign(cert.get(), key.get(), EVP_sha256());
    unsigned char* der = nullptr;
    const int n = i2d_X509(cert.get(), &der);
    Bytes out(der, der + n);
    OPENSSL_free(der);
    return out;
}

// A 1 × 1 PNG.
SignatureImage pixel_image() {
    return decode_signature_image(nlohmann::json("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAAD"
                                                 "UlEQVR42mNkYPhfDwAChwGA60e6kgAAAABJRU5E"
                                                 "rkJggg=="))
        .value();
}

TEST(SettingsRoundTrip, DefaultsComeBackUnchanged) {
    const auto env = env_of({{"USER", "ada"}});
    const PersistedSettings defaults = default_settings(env);
    PersistedSettings loaded = default_settings(env);
    EXPECT_EQ(load_settings(loaded, settings_to_json(defaults), always_present),
              SettingsTextKind::Object);
    EXPECT_TRUE(loaded.pinned_listings_stale);
    loaded.pinned_listings_stale = false;
    EXPECT_EQ(loaded, defaults);
}

TEST(SettingsRoundTrip, DefaultTextHasTheStoredSpellings) {
    const std::string text = settings_to_json(default_settings(env_of({})));
    EXPECT_EQ(text.rfind(R"({"actions":[],"animation_effects":"system",)", 0), 0U) << text;
    for (
        const char* piece :
        {R"("author":"Guest")", R"("date_format":"m/d/yyyy")", R"("javascript":true)",
         R"("language":"auto")", R"("ui_scale":null)", R"("theme":"Light")",
         R"("default_layout":"continuous")", R"("default_zoom":"fit-width")",
         R"("preferences_size":[960.0,668.0])", R"("fill_text_size":10.0)",
         R"("reading_colors":{"params":null})", R"("last_session":null)",
         R"("sign_graphic":"Name")",
         R"("combine_columns":{"order":["name","pages","size","modified","warnings"],"widths":null})",
         R"("rtl_docking":{"customized":false,"rtl":false,"tools_side":null})",
         R"("units":"inches")"}) {
        EXPECT_NE(text.find(piece), std::string::npos) << piece;
    }
    // Members in ascending byte order; "units" is the last one.
    const auto root = nlohmann::json::parse(text);
    EXPECT_EQ(root.size(), 43U);
    EXPECT_EQ(text.substr(text.size() - 17), R"("units":"inches"})");
}

TEST(SettingsRoundTrip, EveryMemberAwayFromItsDefaultComesBack) {
    PersistedSettings s = default_settings(env_of({{"USER", "ada"}}));
    s.docking_left_open = false;
    s.docking_right = SidePanel::Signatures;
    s.rtl_docking = DirectionState{true, false, true};
    s.recent = {{"a.pdf", "/docs/a.pdf", 3, 1024}, {"b.pdf", "/docs/b.pdf", 1, 9}};
    s.system_title_bar = true;
    s.reload_changed_files = false;
    s.pinned_folders = {"/docs", "/home/ada/work"};
    s.pinned_listings_stale = true;
    s.theme = ThemeChoice::Dark;
    s.scroll_speed = ScrollSpeed::Fast;
    s.animation_effects = AnimationEffects::Off;
    s.default_mode = WorkspaceMode::Sign;
    s.default_layout = PageLayout{true, false};
    s.default_zoom = ZoomChoice{ZoomFit::Fixed, 1.5F};
    s.highlight_fields = true;
    s.units = UnitChoice::Centimetres;
    s.language = "pt-br";
    s.reading_colors.params = ReadingParams{{10, 20, 30}, {250, 240, 230}, true, false};
    s.ui_scale = 1.25F;
    s.flatten_fill_sign = true;
    s.fill_text_size = 12.5;
    s.engine.date_format = "dd.mm.yyyy";
    s.engine.date_language = "de";
    s.engine.trusted_certificates = {make_certificate_der()};
    s.engine.javascript_disabled = true;
    s.comment_styles[3].fill = CommentColor{0.25, 0.5, 1.0};
    s.comment_styles[3].opacity = 0.5;
    s.signature = SignatureMark{pixel_image()};
    s.initials = SignatureMark{Strokes{{{1.5F, 2.0F}, {3.0F, 4.25F}}}};
    s.sign_graphic = SignGraphic{SignGraphic::Kind::Image, pixel_image()};
    s.digital_ids = {{"/ids/me.p12", "Ada", "CA", "ada@example.org", "2030-01-01", "expired"},
                     {"/ids/you.p12", "Bob", "CA", "", "2031-01-01", std::nullopt}};
    s.custom_stamps = {{"Mine", "Approved", "/stamps/a.pdf", 2, {1, 2, 3, 250}}};
    s.actions = {{"Publish",
                  "Make it public",
                  {{ActionStepKind::Sanitize, ""}, {ActionStepKind::SetTitle, "Q3"}}}};
    s.combine_columns.order = {CombineColumn::Size, CombineColumn::Name, CombineColumn::Pages,
                               CombineColumn::Warnings, CombineColumn::Modified};
    s.combine_columns.widths = std::array<float, 5>{200, 110, 61, 80, 100};
    s.combine_view = CombineView::List;
    s.combine_zoom = 1.5F;
    s.comments_panel_closed = true;
    s.right_panel_closed = true;
    s.preferences_size = {1200.0F, 700.0F};
    s.reopen_last_session = true;

    SettingsSaveContext context;
    context.open_tabs.files = {{"/docs/a.pdf", 4}};
    context.open_tabs.active = "/docs/a.pdf";
    const std::string text = settings_to_json(s, context);

    PersistedSettings loaded = default_settings(env_of({}));
    EXPECT_EQ(load_settings(loaded, text, always_present), SettingsTextKind::Object);
    s.last_session = LastSession{{{"/docs/a.pdf", 4}}, "/docs/a.pdf"};
    EXPECT_EQ(loaded, s);
    EXPECT_EQ(settings_to_json(loaded, context), text);
}

TEST(SettingsWrite, StoredFormsOfSingleMembers) {
    PersistedSettings s = default_settings(env_of({}));
    s.default_zoom = ZoomChoice{ZoomFit::Fixed, 0.125F};
    s.comment_styles[0].opacity = NAN;
    s.ui_scale = 1.1F;
    s.digital_ids = {{"windows:ab12", "a", "", "", "", {}},
                     {"keychain:x", "b", "", "", "", {}},
                     {"Windows:ab12", "c", "", "", "", {}}};
    s.actions = {{"A", "", {{ActionStepKind::Sanitize, "ignored"}}}};
    const auto root = nlohmann::json::parse(settings_to_json(s));
    EXPECT_EQ(root["default_zoom"], "13%");
    EXPECT_TRUE(root["comment_styles"][0]["opacity"].is_null());
    EXPECT_EQ(root["ui_scale"].dump(), "1.100000023841858");
    ASSERT_EQ(root["digital_ids"].size(), 1U);
    EXPECT_EQ(root["digital_ids"][0]["path"], "Windows:ab12");
    EXPECT_FALSE(root["digital_ids"][0].contains("unusable"));
    EXPECT_EQ(root["actions"][0]["steps"][0].dump(), R"(["sanitize",""])");
}

TEST(SettingsWrite, LastSessionFollowsTheReopenSwitchAndTheClosingSnapshot) {
    PersistedSettings s = default_settings(env_of({}));
    SettingsSaveContext context;
    context.open_tabs.files = {{"rel/doc.pdf", 2}};
    context.closing_session = LastSession{{{"/closing.pdf", 0}}, std::nullopt};
    context.close_confirmed = true;
    EXPECT_TRUE(nlohmann::json::parse(settings_to_json(s, context))["last_session"].is_null());

    s.reopen_last_session = true;
    EXPECT_EQ(
        nlohmann::json::parse(settings_to_json(s, context))["last_session"]["files"][0]["path"],
        "/closing.pdf");

    context.close_confirmed = false;
    const auto session = nlohmann::json::parse(settings_to_json(s, context))["last_session"];
    EXPECT_EQ(session["files"][0]["path"],
              (std::filesystem::current_path() / "rel/doc.pdf").string());
    EXPECT_TRUE(session["active"].is_null());
}

TEST(SettingsWrite, PendingPreferencesDraftWins) {
    PersistedSettings s = default_settings(env_of({}));
    const nlohmann::json draft = {
        {"theme", "Dark"}, {"reopen_last_session", true}, {"ocr_text_pages", 5}};
    SettingsSaveContext context;
    context.preferences_draft = &draft;
    const auto root = nlohmann::json::parse(settings_to_json(s, context));
    EXPECT_EQ(root["theme"], "Dark");
    EXPECT_EQ(root["reopen_last_session"], true);
    EXPECT_TRUE(root["last_session"].is_null());
    EXPECT_FALSE(root.contains("ocr_text_pages"));
}

TEST(SettingsDefaults, AuthorFromTheEnvironment) {
    EXPECT_EQ(default_comment_author(env_of({})), "Guest");
    EXPECT_EQ(default_comment_author(env_of({{"USER", " \t"}, {"USERNAME", "Bo"}})), "Bo");
    EXPECT_EQ(default_comment_author(env_of({{"USER", ""}, {"LOGNAME", " spaced "}})), " spaced ");
    EXPECT_EQ(default_comment_author(env_of({{"USER", "\xff"}})), "Guest");
}

TEST(SettingsCodec, CertificatesAsPemAndDer) {
    const Bytes der = make_certificate_der();
    const std::string pem = certificate_pem_text(der);
    EXPECT_EQ(pem.rfind("-----BEGIN CERTIFICATE-----\n", 0), 0U);
    EXPECT_EQ(pem.substr(pem.size() - 26), "-----END CERTIFICATE-----\n");
    EXPECT_EQ(certificates_from_text(pem), std::vector<Bytes>{der});
    EXPECT_EQ(certificates_from_text(pem + "junk" + pem).size(), 2U);
    EXPECT_EQ(certificates_from_text(std::string(der.begin(), der.end())), std::vector<Bytes>{der});
    EXPECT_TRUE(certificates_from_text("not a certificate").empty());
}

TEST(SettingsLoad, TrustedCertificateTexts) {
    const Bytes a = make_certificate_der();
    const Bytes b = make_certificate_der();
    const std::string three =
        certificate_pem_text(a) + certificate_pem_text(b) + certificate_pem_text(a);
    PersistedSettings s = default_settings(env_of({}));
    load_settings(
        s,
        nlohmann::json{{"trusted", {three, "not a certificate", certificate_pem_text(b)}}}.dump(),
        always_present);
    EXPECT_EQ(s.engine.trusted_certificates, (std::vector<Bytes>{a, b, a, b}));
    // An element that is not a text is skipped; the others stay trusted.
    load_settings(s, nlohmann::json{{"trusted", {three, 5}}}.dump(), always_present);
    EXPECT_EQ(s.engine.trusted_certificates, (std::vector<Bytes>{a, b, a}));
}

TEST(SettingsPaths, AbsolutePathText) {
    EXPECT_EQ(absolute_path_text(""), "");
    EXPECT_EQ(absolute_path_text("/a/./b/../c.pdf"), "/a/c.pdf");
    EXPECT_EQ(absolute_path_text("rel.pdf"),
              (std::filesystem::current_path() / "rel.pdf").string());
    const std::string with_nul("a\0b", 3);
    EXPECT_EQ(absolute_path_text(with_nul), with_nul);
}

}  // namespace
}  // namespace desktop_ui
