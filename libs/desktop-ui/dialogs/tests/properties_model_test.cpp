// The document properties dialog's rules: its Advanced and Fonts texts, the
// security summary's rows, the initial-view choices, and the working copies
// turned into one undoable change of a real document.

#include "desktop-ui/dialogs/properties_model.h"

#include <gtest/gtest.h>

#include "desktop-ui/app/app_state.h"
#include "desktop-ui/commands/app_commands.h"
#include "desktop-ui/commands/document_access.h"
#include "desktop-ui/dialogs/dialog_host.h"
#include "testsupport/pdf_builder.h"

namespace desktop_ui::dialogs {
namespace {

using kv::organize::OpeningMagnification;
using MagKind = OpeningMagnification::Kind;

TEST(PropertiesTexts, FileSizesPageSizesAndFonts) {
    const std::pair<std::uint64_t, const char*> sizes[] = {
        {1, "1 byte (1 byte)"},
        {512, "512 bytes (512 bytes)"},
        {1023, "1023 bytes (1023 bytes)"},
        {1024, "1.0 KB (1024 bytes)"},
        {1048576, "1.0 MB (1048576 bytes)"},
        {2097152, "2.0 MB (2097152 bytes)"},
    };
    for (const auto& [bytes, text] : sizes) EXPECT_EQ(file_size_text(bytes), text) << bytes;

    EXPECT_EQ(page_size_text(612, 792, UnitChoice::Inches), "8.50 \u00D7 11.00 in");
    EXPECT_EQ(page_size_text(612, 792, UnitChoice::Millimetres), "215.9 \u00D7 279.4 mm");
    EXPECT_EQ(page_size_text(612, 792, UnitChoice::Centimetres), "21.59 \u00D7 27.94 cm");
    EXPECT_EQ(page_size_text(612, 792, UnitChoice::Points), "612.0 \u00D7 792.0 pt");

    kv::render::FontEntry font;
    font.subtype = "TrueType";
    font.encoding = "WinAnsiEncoding";
    font.embedded = font.subset = true;
    EXPECT_EQ(font_value_text(font), "TrueType \u00B7 WinAnsiEncoding \u00B7 Embedded subset");
    font = {};
    font.subtype = "Type1";
    EXPECT_EQ(font_value_text(font), "Type1 \u00B7 Not embedded (substituted)");
    font = {};
    font.embedded = true;
    EXPECT_EQ(font_value_text(font), " \u00B7 Embedded");
}

TEST(PropertiesSecurity, MethodNamesPermissionRowsAndUnlock) {
    kv::crypt::EncryptionDictionary d;
    d.v = 1;
    d.length = 40;
    EXPECT_EQ(security_method_text(d), "RC4, 40-bit");
    d.v = 2;
    d.length = 128;
    EXPECT_EQ(security_method_text(d), "RC4, 128-bit");
    d.v = 4;
    d.stm_f = kv::crypt::to_bytes("StdCF");
    d.crypt_filters = {{kv::crypt::to_bytes("StdCF"), kv::crypt::CryptMethod::AesV2}};
    EXPECT_EQ(security_method_text(d), "AES, 128-bit");
    d.v = 5;
    d.crypt_filters = {{kv::crypt::to_bytes("StdCF"), kv::crypt::CryptMethod::AesV3}};
    EXPECT_EQ(security_method_text(d), "AES, 256-bit");
    d.stm_f = kv::crypt::to_bytes("Identity");
    EXPECT_EQ(security_method_text(d), "Attachments only");

    auto values = [](const SecuritySummary& s) {
        std::vector<std::string_view> out;
        for (const auto& row : permission_rows(s)) out.push_back(row.value);
        return out;
    };
    using V = std::vector<std::string_view>;
    SecuritySummary s;
    s.permissions = 4 | 8;  // print (low resolution) and change only
    s.restrictions_in_force = true;
    EXPECT_EQ(values(s), (V{"Low resolution", "Allowed", "Allowed", "Not allowed", "Not allowed",
                            "Not allowed", "Not allowed"}));
    s.permissions = 256;  // form filling without commenting
    EXPECT_EQ(values(s), (V{"Not allowed", "Not allowed", "Not allowed", "Not allowed",
                            "Not allowed", "Not allowed", "Allowed"}));
    EXPECT_TRUE(unlock_offered(s));
    s.permissions = static_cast<std::int32_t>(0xFFFFF0C0u | 0xF3Cu);
    EXPECT_FALSE(unlock_offered(s));
    // The owner password lifts every restriction, whatever P says.
    s.permissions = 0;
    s.full_access = true;
    s.restrictions_in_force = false;
    EXPECT_EQ(values(s), (V{"High resolution", "Allowed", "Allowed", "Allowed", "Allowed",
                            "Allowed", "Allowed"}));
    EXPECT_FALSE(unlock_offered(s));
}

TEST(PropertiesInitialView, MagnificationLanguageAndComparison) {
    EXPECT_EQ(magnification_text({MagKind::Percentage, 150}), "150%");
    EXPECT_EQ(magnification_text({MagKind::Percentage, 33.3}), "33%");
    EXPECT_EQ(magnification_text({MagKind::Percentage, 12.5}), "12%");
    EXPECT_EQ(magnification_text({MagKind::Percentage, 13.5}), "14%");
    EXPECT_EQ(magnification_text({MagKind::FitWidth, 100}), "Fit Width");

    const auto entries = magnification_entries();
    ASSERT_EQ(entries.size(), 11u);
    EXPECT_EQ(entries[6].text, "50%");
    EXPECT_TRUE(magnification_entry_selected(entries[9], {MagKind::Percentage, 150}));
    EXPECT_FALSE(magnification_entry_selected(entries[9], {MagKind::Percentage, 150.5}));
    EXPECT_FALSE(magnification_entry_selected(entries[0], {MagKind::Percentage, 100}));
    EXPECT_EQ(navigation_closed_text(kv::organize::NavigationPanel::Bookmarks), "Bookmarks");
    EXPECT_EQ(navigation_closed_text(kv::organize::NavigationPanel::Pages), "Pages Panel and Page");

    EXPECT_EQ(trimmed_language("  en-US\t"), "en-US");
    EXPECT_EQ(trimmed_language("\u00A0de\u3000"), "de");
    EXPECT_EQ(trimmed_language("   "), std::nullopt);

    kv::organize::InitialViewSettings a, b;
    a.magnification = {MagKind::FitPage, 150};
    b.magnification = {MagKind::FitPage, 100};
    EXPECT_FALSE(initial_view_differs(a, b));
    a.magnification.kind = b.magnification.kind = MagKind::Percentage;
    EXPECT_TRUE(initial_view_differs(a, b));
    b = a;
    b.language = "";
    EXPECT_FALSE(initial_view_differs(a, b));
    b.hide_toolbar = true;
    EXPECT_TRUE(initial_view_differs(a, b));
}

// Four pages; the open action names the fourth with a zero zoom; the viewer
// preferences carry a key the dialog does not know.
constexpr const char* kOpensOnPageFour = R"(%PDF-1.7
1 0 obj << /Type /Catalog /Pages 2 0 R /OpenAction [6 0 R /XYZ null null 0]
  /ViewerPreferences << /PrintScaling /None >> >> endobj
2 0 obj << /Type /Pages /Kids [3 0 R 4 0 R 5 0 R 6 0 R] /Count 4 >> endobj
3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >> endobj
4 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >> endobj
5 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >> endobj
6 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >> endobj
{{xref}}
trailer << /Size {{size}} /Root 1 0 R >>
{{startxref}})";

void open_document(AppState& state, const char* source) {
    const auto pdf = kv::testsupport::build_pdf(source);
    auto bytes =
        std::make_shared<const std::vector<std::uint8_t>>(pdf.text.begin(), pdf.text.end());
    const kv::engine::DocumentSession settings;
    auto loaded = kv::engine::load_open_document(kv::engine::make_load_context(settings),
                                                 "four.pdf", std::nullopt, bytes, std::nullopt);
    ASSERT_TRUE(loaded);
    adopt_session_document(state, 1, std::move(*loaded));
    view::DocView tab;
    tab.doc_id = 1;
    tab.page_count = 4;
    state.tabs.push_back(std::move(tab));
    state.active_tab = 0;
}

TEST(PropertiesWorkingCopies, ReadComparedAndAppliedAsOneStep) {
    AppState state;
    open_document(state, kOpensOnPageFour);
    state.dialog = DialogKind::Properties;
    EXPECT_EQ(pending_property_edits(state), std::nullopt);
    refresh_properties_copies(state);
    ASSERT_TRUE(state.dialog_states.initial_view);
    EXPECT_EQ(state.dialog_states.initial_view->settings.page, 3u);
    EXPECT_EQ(state.dialog_states.initial_view->settings.magnification.kind, MagKind::Default);
    // Nothing edited: nothing pending.
    ASSERT_TRUE(pending_property_edits(state));
    EXPECT_TRUE(pending_property_edits(state)->empty());

    state.dialog_states.properties->title = "Quarterly report";
    state.dialog_states.initial_view->settings.fit_window = true;
    auto edits = pending_property_edits(state);
    ASSERT_TRUE(edits);
    ASSERT_EQ(edits->size(), 2u);
    EXPECT_EQ((*edits)[0].kind, kv::engine::EditKind::SetDocumentInfo);
    EXPECT_EQ((*edits)[1].kind, kv::engine::EditKind::SetInitialView);

    DialogRequests r = empty_requests({DialogKind::Properties, 1});
    r.apply_properties = true;
    r.close = true;
    finish_dialog_frame(state, {DialogKind::Properties, 1}, r, {});
    EXPECT_FALSE(state.dialog);
    EXPECT_FALSE(state.dialog_states.properties);
    EXPECT_FALSE(state.dialog_states.initial_view);

    const auto* doc = active_session_document(state);
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(doc->undo.size(), 1u);
    EXPECT_EQ(doc->undo.back().label.text, "Change document properties");
    const auto now = kv::organize::read_viewer_preferences(*doc->document);
    EXPECT_TRUE(now.fit_window);
    EXPECT_EQ(now.page, 3u);
}

TEST(PropertiesWorkingCopies, EscapeAndAnotherDocumentDropTheEdits) {
    AppState state;
    open_document(state, kOpensOnPageFour);
    state.dialog = DialogKind::Properties;
    refresh_properties_copies(state);
    state.dialog_states.initial_view->settings.hide_menubar = true;
    // A copy made for another document is replaced on the next refresh.
    state.dialog_states.properties->doc = 7;
    refresh_properties_copies(state);
    EXPECT_FALSE(state.dialog_states.initial_view->settings.hide_menubar);

    state.dialog_states.initial_view->settings.hide_menubar = true;
    DialogRequests r = empty_requests({DialogKind::Properties, 1});
    finish_dialog_frame(state, {DialogKind::Properties, 1}, r, {.escape = true});
    EXPECT_FALSE(state.dialog);
    EXPECT_TRUE(active_session_document(state)->undo.empty());
    EXPECT_FALSE(kv::organize::read_viewer_preferences(*active_session_document(state)->document)
                     .hide_menubar);
}

// One page, then an update that makes the page small: two saved revisions.
std::string two_revisions() {
    std::string base = kv::testsupport::build_pdf(R"(%PDF-1.7
1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj
2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj
3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >> endobj
{{xref}}
trailer << /Size {{size}} /Root 1 0 R >>
{{startxref}})")
                           .text;
    const auto at = base.rfind("startxref");
    const std::string previous = std::to_string(std::stoull(base.substr(at + 10)));
    if (base.back() != '\n') base += '\n';
    const std::size_t object = base.size();
    base += "3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] >> endobj\n";
    const std::size_t xref = base.size();
    char entry[32];
    std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", object);
    base += std::string("xref\n0 1\n0000000000 65535 f \n3 1\n") + entry +
            "trailer << /Size 4 /Root 1 0 R /Prev " + previous + " >>\nstartxref\n" +
            std::to_string(xref) + "\n%%EOF\n";
    return base;
}

TEST(PropertiesRevisions, AnEarlierRevisionOpensInATabOfItsOwn) {
    AppState state;
    const std::string pdf = two_revisions();
    auto bytes = std::make_shared<const std::vector<std::uint8_t>>(pdf.begin(), pdf.end());
    const kv::engine::DocumentSession settings;
    auto loaded = kv::engine::load_open_document(kv::engine::make_load_context(settings),
                                                 "notes.pdf", std::nullopt, bytes, std::nullopt);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->document->revision_ends().size(), 2u);
    EXPECT_EQ(loaded->inspection.pages.front().size[0], 100);
    state.next_doc_id = 1;
    adopt_session_document(state, 1, std::move(*loaded));
    view::DocView tab;
    tab.doc_id = 1;
    tab.page_count = 1;
    state.tabs.push_back(std::move(tab));
    state.active_tab = 0;

    EXPECT_FALSE(open_saved_revision(state, 3));
    ASSERT_TRUE(open_saved_revision(state, 1));
    ASSERT_EQ(state.tabs.size(), 2u);
    const auto* earlier = active_session_document(state);
    ASSERT_NE(earlier, nullptr);
    EXPECT_EQ(earlier->name, "notes (revision 1).pdf");
    EXPECT_EQ(earlier->inspection.pages.front().size[0], 612);
}

}  // namespace
}  // namespace desktop_ui::dialogs
