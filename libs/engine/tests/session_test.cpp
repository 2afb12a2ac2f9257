#include "engine/session.h"

#include <gtest/gtest.h>

#include "engine/document_commit.h"
#include "engine/session_time.h"
#include "engine_fixture.h"

namespace kv::engine {
namespace {

using test::open_ok;
using test::three_pages;

TEST(DocumentSession, IdsAreIssuedInOrderAndNeverReused) {
    DocumentSession session;
    EXPECT_EQ(open_ok(session, three_pages()), 1u);
    EXPECT_EQ(open_ok(session, three_pages()), 2u);
    close_document(session, 1);
    EXPECT_EQ(session.documents.size(), 1u);
    EXPECT_EQ(open_ok(session, three_pages()), 3u);
    EXPECT_EQ(lookup_document(session, 1).error(), EngineError::no_such_document());
    EXPECT_EQ(lookup_document(session, 99).error().message(), "no such document");
}

TEST(DocumentSession, FailedOpenAddsNothing) {
    DocumentSession session;
    const auto garbage =
        std::make_shared<const std::vector<std::uint8_t>>(std::vector<std::uint8_t>(64, 'x'));
    auto id = open_document_guarded(session, "bad.pdf", std::nullopt, garbage, std::nullopt);
    ASSERT_FALSE(id);
    EXPECT_TRUE(std::holds_alternative<render::OpenError::NotReadable>(id.error().value));
    EXPECT_EQ(session.last_id, 0u);
    EXPECT_TRUE(session.documents.empty());
}

TEST(DocumentSession, OpenedRecordStartsClean) {
    DocumentSession session;
    const DocumentId id = open_ok(session, three_pages());
    const OpenDocument& doc = *find_document(session, id);
    ASSERT_TRUE(doc.document);
    EXPECT_EQ(doc.inspection.pages.size(), 3u);
    EXPECT_TRUE(doc.undo.empty());
    EXPECT_EQ(doc.edit_counter, 0u);
    EXPECT_FALSE(doc.modified);
    EXPECT_TRUE(doc.render_pool.has_value());
}

TEST(DocumentSession, SourceDocumentsAndPageCount) {
    EXPECT_EQ(page_count_of_bytes("a.pdf", three_pages()).value(), 3u);
    const auto garbage =
        std::make_shared<const std::vector<std::uint8_t>>(std::vector<std::uint8_t>{'x'});
    EXPECT_EQ(load_document_from_bytes("b.pdf", garbage, std::nullopt).error().message(),
              "couldn't use b.pdf: not a PDF file (no %PDF- header)");
    if (!test::have_qpdf()) GTEST_SKIP() << "qpdf is not installed";
    const auto locked =
        test::qpdf_encrypted(three_pages(), "user owner 256 --modify=none --assemble=n");
    ASSERT_TRUE(locked);
    EXPECT_EQ(load_document_from_bytes("c.pdf", locked, std::nullopt).error().message(),
              "couldn't use c.pdf: it is password-protected");
    EXPECT_EQ(load_document_from_bytes("c.pdf", locked, "nope").error().message(),
              "couldn't use c.pdf: the password is wrong");
    EXPECT_EQ(load_document_from_bytes("c.pdf", locked, "user").error().message(),
              "couldn't use c.pdf: its security settings don't allow copying pages");
    EXPECT_TRUE(load_document_from_bytes("c.pdf", locked, "owner"));
    const auto assemble_only =
        test::qpdf_encrypted(three_pages(), "user owner 256 --modify=assembly");
    ASSERT_TRUE(assemble_only);
    EXPECT_TRUE(load_document_from_bytes("d.pdf", assemble_only, "user"));
}

TEST(DocumentSession, OwnerPasswordIsKeptBesideTheAcceptedOne) {
    if (!test::have_qpdf()) GTEST_SKIP() << "qpdf is not installed";
    const auto locked = test::qpdf_encrypted(three_pages(), "user owner 128 --use-aes=y");
    ASSERT_TRUE(locked);
    DocumentSession session;
    auto wrong = open_document_guarded(session, "x.pdf", std::nullopt, locked, "nope");
    ASSERT_FALSE(wrong);
    EXPECT_EQ(wrong.error().message(), "the password is incorrect");
    const DocumentId id = open_ok(session, locked, "owner");
    const OpenDocument& doc = *find_document(session, id);
    EXPECT_EQ(doc.owner_password, "owner");
    ASSERT_TRUE(doc.user_password);
    EXPECT_EQ(doc.user_password, doc.open_password);
}

TEST(SessionTime, DatesFollowTheClock) {
    DocumentSession session;
    session.clock = [] { return std::int64_t{0}; };
    EXPECT_EQ(pdf_date_now(session), (CalendarDate{1970, 1, 1}));
    EXPECT_EQ(signing_time_now(session), 0);
    EXPECT_EQ(pdf_date_local_now(session), "D:19700101000000Z");
    EXPECT_EQ(pdf_date_string(86399), "D:19700101235959Z");
    EXPECT_EQ(pdf_date_string(86400), "D:19700102000000Z");
    EXPECT_EQ(pdf_date_string(-1), "D:19691231235959Z");
    EXPECT_EQ(format_local_pdf_date(0, -(5 * 3600 + 1800)), "D:19691231183000-05'30'");
    EXPECT_EQ(format_local_pdf_date(0, 3600), "D:19700101010000+01'00'");
}

TEST(SessionTime, TimeOfDayAttribution) {
    DocumentSession session;
    struct Case {
        std::int64_t t;
        std::string name;
        std::string expected;
    };
    // 2026-01-05 00:00:00 UTC is 1767571200.
    const Case cases[] = {
        {1767571200 + 15 * 3600 + 7 * 60, "  Ann Lee ", "By Ann Lee at 3:07 pm, Jan 05, 2026"},
        {1767571200 + 30 * 60, "", "at 12:30 am, Jan 05, 2026"},
        {1767571200 + 12 * 3600, "   ", "at 12:00 pm, Jan 05, 2026"},
    };
    for (const Case& c : cases) {
        session.clock = [t = c.t] { return t; };
        EXPECT_EQ(format_time_of_day(session, c.name), c.expected);
    }
}

TEST(DocumentSession, SnapshotsListChangedDocumentsOnce) {
    DocumentSession session;
    const DocumentId id = open_ok(session, three_pages());
    OpenDocument& doc = *find_document(session, id);
    EXPECT_TRUE(documents_needing_snapshot(session).empty());
    doc.modified = true;
    doc.generation += 1;
    ASSERT_EQ(documents_needing_snapshot(session).size(), 1u);
    EXPECT_TRUE(documents_needing_snapshot(session).empty());
}

TEST(DocumentSession, ReloadOfUnreadableBytesKeepsTheDocument) {
    DocumentSession session;
    const DocumentId id = open_ok(session, three_pages());
    const SharedBytes before = find_document(session, id)->bytes;
    const auto garbage =
        std::make_shared<const std::vector<std::uint8_t>>(std::vector<std::uint8_t>{'x', 'y'});
    EXPECT_EQ(check_edited_bytes(session, id, garbage).error().message(),
              "the edited document could not be reopened: not a PDF file (no %PDF- header)");
    EXPECT_EQ(reload_document(session, id, garbage, "/tmp/new name.pdf").error().message(),
              "the edited document could not be reopened: not a PDF file (no %PDF- header)");
    EXPECT_EQ(find_document(session, id)->bytes, before);
    EXPECT_EQ(find_document(session, id)->name, "test.pdf");
    ASSERT_TRUE(reload_document(session, id, three_pages(), "/tmp/dir/renamed.pdf"));
    EXPECT_EQ(find_document(session, id)->name, "renamed.pdf");
    EXPECT_EQ(find_document(session, id)->path, "/tmp/dir/renamed.pdf");
}

}  // namespace
}  // namespace kv::engine

namespace kv::engine {
namespace {

TEST(DocumentSession, FontReportRefreshAndTrust) {
    DocumentSession session;
    const DocumentId id = test::open_ok(session, test::with_signature_field(true));
    OpenDocument& doc = *find_document(session, id);
    doc.inspection.fonts.push_back({});
    refresh_structure_info(session, id);
    EXPECT_EQ(doc.inspection.fonts.size(), 1u);  // nothing pending: untouched
    doc.structure_refresh_pending = true;
    refresh_structure_info(session, id);
    EXPECT_TRUE(doc.inspection.fonts.empty());
    EXPECT_FALSE(doc.structure_refresh_pending);

    ASSERT_EQ(doc.signatures->size(), 1u);
    EXPECT_EQ((*doc.signatures)[0].field, "Signature1");
    EXPECT_TRUE((*doc.signatures)[0].is_signed);
    validate_document_signatures(session, {{1, 2, 3}});
    EXPECT_EQ(doc.trust, session.trusted_certificates);
    EXPECT_TRUE(has_signed_signature(doc));
}

}  // namespace
}  // namespace kv::engine
