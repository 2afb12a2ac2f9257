// What the frame reads of real documents: a form, and a file encrypted by
// qpdf that forbids copying and changing.

#include "desktop-ui/view/frame_document_facts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "desktop-ui/app/app_state.h"
#include "desktop-ui/view/frame_copy.h"
#include "testsupport/commands.h"
#include "testsupport/files.h"
#include "testsupport/pdf_builder.h"

namespace desktop_ui::view {
namespace {

std::string form_pdf() {
    return kv::testsupport::build_pdf(R"(%PDF-1.7
1 0 obj << /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R 5 0 R] >> >> endobj
2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 /MediaBox [0 0 200 100] >> endobj
3 0 obj << /Type /Page /Parent 2 0 R /Annots [4 0 R 5 0 R] >> endobj
4 0 obj << /Type /Annot /Subtype /Widget /FT /Tx /T (name) /Rect [10 10 90 30] /P 3 0 R >> endobj
5 0 obj << /Type /Annot /Subtype /Widget /FT /Btn /Ff 65536 /T (go) /Rect [100 10 150 30] /P 3 0 R >> endobj
{{xref}}
trailer << /Size {{size}} /Root 1 0 R >>
{{startxref}})")
        .text;
}

AppDocument open(const std::string& bytes, std::optional<std::string> password = std::nullopt) {
    kv::engine::DocumentSession session;
    auto data = std::make_shared<const std::vector<std::uint8_t>>(bytes.begin(), bytes.end());
    auto opened = kv::engine::load_open_document(kv::engine::make_load_context(session), "f.pdf",
                                                 std::string("/tmp/docs/f.pdf"), data, password);
    EXPECT_TRUE(opened);
    AppDocument document;
    document.id = 1;
    document.doc = std::move(*opened);
    return document;
}

TEST(FrameDocumentFactsTest, AFormShowsTheFieldMessage) {
    const AppDocument document = open(form_pdf());
    const auto facts = frame_document_facts(document);
    EXPECT_EQ(facts.pages.size(), 1u);
    EXPECT_TRUE(facts.engine_open);
    EXPECT_FALSE(facts.restrictions_in_force);
    DocView view = new_document_view(1, facts.pages, DefaultView{});
    auto bar = choose_info_bar(view, facts.status);
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->message, "This document contains 2 interactive form fields.");

    const auto links = document_link_services(document);
    auto linked = links.resolve_linked_file("../x.pdf", links.document_path);
    ASSERT_TRUE(linked);
    EXPECT_EQ(*linked, std::filesystem::path("/tmp/x.pdf"));
    EXPECT_TRUE(links.address_refusal("javascript:alert(1)"));
    EXPECT_FALSE(links.address_refusal("https://example.org"));
}

TEST(FrameDocumentFactsTest, AnEncryptedFileForbiddingCopiesIsSecured) {
    const auto dir = kv::testsupport::fresh_temp_dir("kv-frame-facts");
    { std::ofstream(dir / "plain.pdf", std::ios::binary) << form_pdf(); }
    const auto result = kv::testsupport::run_command(
        "qpdf --encrypt user owner 256 --extract=n --modify=none -- " +
        kv::testsupport::shell_quote((dir / "plain.pdf").string()) + " " +
        kv::testsupport::shell_quote((dir / "locked.pdf").string()));
    ASSERT_EQ(result.exit_status, 0);
    const std::string locked = kv::testsupport::read_file(dir / "locked.pdf");
    std::filesystem::remove_all(dir);

    const auto as_user = frame_document_facts(open(locked, "user"));
    EXPECT_TRUE(as_user.restrictions_in_force);
    EXPECT_EQ(as_user.permissions & 0x10, 0u);
    EXPECT_TRUE(document_secured(as_user.status.security));
    AppState state;
    EXPECT_FALSE(copy_permission_message(
        state, CopySecurity{as_user.restrictions_in_force, as_user.permissions}));

    const auto as_owner = frame_document_facts(open(locked, "owner"));
    EXPECT_FALSE(as_owner.restrictions_in_force);
    EXPECT_FALSE(document_secured(as_owner.status.security));
}

}  // namespace
}  // namespace desktop_ui::view
