#include "engine/revision_open.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/document_operation.h"
#include "engine_fixture.h"

namespace kv::engine {
namespace {

using test::open_ok;
using test::three_pages;

// `base` with one appended update that leaves `kids` of its pages.
SharedBytes with_update(const SharedBytes& base, const std::string& kids, int count) {
    const std::string text(base->begin(), base->end());
    const std::size_t mark = text.rfind("startxref");
    const std::size_t previous = std::stoul(text.substr(mark + 9));
    std::string update = text;
    if (update.back() != '\n') update += '\n';
    const std::size_t object = update.size();
    update += fmt::format(
        "2 0 obj << /Type /Pages /Kids [{}] /Count {} /MediaBox [0 0 612 792] >> endobj\n", kids,
        count);
    const std::size_t xref = update.size();
    update += fmt::format("xref\n0 1\n0000000000 65535 f \n2 1\n{:010} 00000 n \n", object);
    update += fmt::format(
        "trailer << /Size 7 /Root 1 0 R /Info 6 0 R /Prev {} >>\nstartxref\n{}\n%%EOF\n", previous,
        xref);
    return std::make_shared<const std::vector<std::uint8_t>>(update.begin(), update.end());
}

std::size_t page_count(DocumentSession& session, DocumentId id) {
    return find_document(session, id)->inspection.pages.size();
}

TEST(OpenRevision, EachRevisionOpensAsNewUnsavedDocument) {
    DocumentSession session;
    const SharedBytes two_revisions = with_update(three_pages(), "3 0 R 4 0 R", 2);
    auto opened = open_document_guarded(session, "report.pdf", std::string("/tmp/report.pdf"),
                                        two_revisions, std::nullopt);
    ASSERT_TRUE(opened);
    const DocumentId id = *opened;
    ASSERT_EQ(page_count(session, id), 2u);

    const auto first = open_revision(session, id, 1);
    ASSERT_TRUE(first) << first.error();
    EXPECT_EQ(*first, id + 1);
    const OpenDocument& earlier = *find_document(session, *first);
    EXPECT_EQ(earlier.name, "report (revision 1).pdf");
    EXPECT_EQ(earlier.path, std::nullopt);
    EXPECT_EQ(earlier.inspection.pages.size(), 3u);
    EXPECT_EQ(*earlier.bytes, *three_pages());

    const auto second = open_revision(session, id, 2);
    ASSERT_TRUE(second) << second.error();
    EXPECT_EQ(page_count(session, *second), 2u);

    const std::size_t open_before = session.documents.size();
    EXPECT_EQ(open_revision(session, id, 0).error(), "the document has 2 revision(s)");
    EXPECT_EQ(open_revision(session, id, 3).error(), "the document has 2 revision(s)");
    EXPECT_EQ(open_revision(session, 999, 1).error(), "no such document");
    EXPECT_EQ(session.documents.size(), open_before);
}

// After an edit the document's bytes are a rewritten file; the revisions are
// still cut from the file they were found in.
TEST(OpenRevision, CutsFromLoadedBytesAfterRewritingCommit) {
    DocumentSession session;
    const DocumentId id = open_ok(session, with_update(three_pages(), "3 0 R 4 0 R", 2));
    // Protecting the document rewrites the whole file.
    DocumentEdit protect;
    protect.kind = EditKind::ProtectWithPassword;
    protect.user_password = "u";
    ASSERT_TRUE(apply_document_operation(session, id, protect));
    const OpenDocument& edited = *find_document(session, id);
    ASSERT_NE(edited.bytes, edited.document->file_bytes());
    const std::string rewritten(edited.bytes->begin(), edited.bytes->end());
    ASSERT_EQ(rewritten.find("%%EOF"), rewritten.rfind("%%EOF"));

    const auto first = open_revision(session, id, 1);
    ASSERT_TRUE(first) << first.error();
    EXPECT_EQ(page_count(session, *first), 3u);
    const auto second = open_revision(session, id, 2);
    ASSERT_TRUE(second) << second.error();
    EXPECT_EQ(page_count(session, *second), 2u);
}

TEST(OpenRevision, Titles) {
    EXPECT_EQ(revision_title("a.pdf", 1), "a (revision 1).pdf");
    EXPECT_EQ(revision_title("a.pdf.pdf", 2), "a (revision 2).pdf");
    EXPECT_EQ(revision_title("A.PDF", 2), "A.PDF (revision 2).pdf");
    EXPECT_EQ(revision_title("notes", 3), "notes (revision 3).pdf");
}

TEST(OpenRevision, EncryptedRevisionOpensWithSamePassword) {
    if (!test::have_qpdf()) GTEST_SKIP() << "qpdf not installed";
    const SharedBytes encrypted = test::qpdf_encrypted(three_pages(), "user owner 256");
    ASSERT_TRUE(encrypted);
    DocumentSession session;
    const DocumentId id = open_ok(session, encrypted, std::string("user"));
    const auto first = open_revision(session, id, 1);
    ASSERT_TRUE(first) << first.error();
    EXPECT_EQ(page_count(session, *first), 3u);
    EXPECT_EQ(open_revision(session, id, 2).error(), "the document has 1 revision(s)");
}

std::optional<std::size_t> qpdf_page_count(const std::vector<std::uint8_t>& bytes) {
    const auto file =
        std::filesystem::temp_directory_path() / fmt::format("kv_revision_{}.pdf", ::getpid());
    {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    const std::string command = fmt::format("qpdf --show-npages '{}' 2>/dev/null", file.string());
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return std::nullopt;
    char line[64] = {};
    const bool read = std::fgets(line, sizeof line, pipe) != nullptr;
    const int status = ::pclose(pipe);
    std::filesystem::remove(file);
    // Exit status 3 means warnings; the count is still the file's.
    if (!read || (WEXITSTATUS(status) != 0 && WEXITSTATUS(status) != 3)) return std::nullopt;
    return std::stoul(line);
}

// A file made incremental by the session's own save: every revision agrees
// with qpdf on the same cut.
TEST(OpenRevision, OwnIncrementalSaveAgreesWithQpdf) {
    if (!test::have_qpdf()) GTEST_SKIP() << "qpdf not installed";
    DocumentSession session;
    const DocumentId id = open_ok(session, three_pages());
    DocumentEdit remove;
    remove.kind = EditKind::DeletePages;
    remove.pages = {1};
    ASSERT_TRUE(apply_document_operation(session, id, remove));
    const SharedBytes saved = find_document(session, id)->bytes;
    ASSERT_TRUE(reload_document_in_place(session, id, saved));
    const std::vector<std::uint64_t> ends = find_document(session, id)->document->revision_ends();
    ASSERT_EQ(ends.size(), 2u);
    const std::size_t expected_pages[] = {3, 2};
    for (std::uint64_t revision = 1; revision <= 2; ++revision) {
        const std::vector<std::uint8_t> cut(
            saved->begin(), saved->begin() + static_cast<std::ptrdiff_t>(ends[revision - 1]));
        EXPECT_EQ(qpdf_page_count(cut), expected_pages[revision - 1]);
        const auto opened = open_revision(session, id, revision);
        ASSERT_TRUE(opened) << opened.error();
        EXPECT_EQ(page_count(session, *opened), expected_pages[revision - 1]);
    }
}

// Every revision of the incrementally updated files of the test corpus has
// the page count qpdf finds in the same cut.
TEST(OpenRevision, RealFilesAgreeWithQpdf) {
    const std::filesystem::path root =
        std::filesystem::path(KV_TESTDATA_DIR) / "verapdf-corpus" / "PDF_UA-1";
    if (!std::filesystem::exists(root)) GTEST_SKIP() << "no test corpus";
    if (!test::have_qpdf()) GTEST_SKIP() << "qpdf not installed";
    // A sample keeps the run short; the names are sorted so it is stable.
    constexpr std::size_t kFiles = 12;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".pdf" || entry.file_size() > 2'000'000) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        std::size_t eofs = 0;
        for (std::size_t at = text.find("%%EOF"); at != std::string::npos;
             at = text.find("%%EOF", at + 5))
            ++eofs;
        if (eofs > 1) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    if (files.size() > kFiles) files.resize(kFiles);
    ASSERT_FALSE(files.empty());

    std::size_t compared = 0;
    for (const auto& path : files) {
        std::ifstream in(path, std::ios::binary);
        auto bytes = std::make_shared<const std::vector<std::uint8_t>>(
            std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        DocumentSession session;
        auto id = open_document_guarded(session, path.filename().string(), std::nullopt, bytes,
                                        std::nullopt);
        if (!id) continue;
        const OpenDocument& document = *find_document(session, *id);
        if (!document.document) continue;
        const std::vector<std::uint64_t> ends = document.document->revision_ends();
        for (std::uint64_t revision = 1; revision <= ends.size(); ++revision) {
            const std::vector<std::uint8_t> cut(
                bytes->begin(), bytes->begin() + static_cast<std::ptrdiff_t>(ends[revision - 1]));
            const std::optional<std::size_t> expected = qpdf_page_count(cut);
            const auto opened = open_revision(session, *id, revision);
            if (!expected) continue;
            ASSERT_TRUE(opened) << path << " revision " << revision << ": " << opened.error();
            EXPECT_EQ(page_count(session, *opened), *expected) << path << " revision " << revision;
            close_document(session, *opened);
            ++compared;
        }
    }
    EXPECT_GT(compared, 0u);
}

}  // namespace
}  // namespace kv::engine
