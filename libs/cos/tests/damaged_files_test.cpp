// Damaged and odd-but-valid files: the page count the object layer reads, compared
// with what the installed peer tools (qpdf, mutool, pdfinfo) read from the same
// bytes, and what a full rewrite of the document keeps.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "cos/document.h"
#include "cos/page_tree.h"
#include "document_fixture.h"
#include "filters/filters.h"
#include "qpdf_check.h"
#include "testsupport/commands.h"
#include "testsupport/pdf_builder.h"

namespace kv::cos {
namespace {

using cos_test::shared;
using testsupport::build_pdf;

constexpr std::string_view kPage = "<< /Type /Page /MediaBox [0 0 200 200] /Contents 4 0 R >>";

// A one-page-content file whose page tree (object 2 and any further objects)
// is given by the caller; object 3 is the page, object 4 its contents.
std::string tree_file(std::string_view pages_node, std::string_view more = "") {
    std::string layout = "%PDF-1.7\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n";
    layout += "2 0 obj " + std::string(pages_node) + " endobj\n";
    layout += "3 0 obj " + std::string(kPage) + " endobj\n";
    layout += "4 0 obj << /Length {{length}} >> stream\nBT ET\nendstream endobj\n";
    layout += more;
    layout += "{{xref}}\ntrailer << /Size {{size}} /Root 1 0 R >>\n{{startxref}}";
    return build_pdf(layout).text;
}

// Page counts of the peers that are installed, by tool name.
std::map<std::string, long> peer_page_counts(const std::string& text) {
    std::map<std::string, long> counts;
    const auto path = qpdf_tool::write_temp_pdf(Bytes(text.begin(), text.end()), "peer.pdf");
    const std::string quoted = testsupport::shell_quote(path.string());
    const auto number_after = [](const std::string& out, std::string_view label) -> long {
        const auto at = out.find(label);
        if (at == std::string::npos) return -1;
        return std::strtol(out.c_str() + at + label.size(), nullptr, 10);
    };
    if (std::system("qpdf --version >/dev/null 2>&1") == 0)
        counts["qpdf"] = number_after(
            " " + testsupport::command_output("qpdf --show-npages " + quoted + " 2>/dev/null"),
            " ");
    if (std::system("mutool -v >/dev/null 2>&1") == 0)
        counts["mutool"] = number_after(
            testsupport::command_output("mutool info " + quoted + " 2>/dev/null"), "Pages:");
    if (std::system("pdfinfo -v >/dev/null 2>&1") == 0)
        counts["pdfinfo"] = number_after(
            testsupport::command_output("pdfinfo " + quoted + " 2>/dev/null"), "Pages:");
    return counts;
}

std::size_t page_count(const std::string& text) {
    auto doc = Document::load(shared(text), std::nullopt, kMaxDecodeLimit);
    if (!doc) return 0;
    return walk_page_tree(*doc).size();
}

struct TreeCase {
    const char* what;
    std::string file;
    std::size_t pages;
};

std::vector<TreeCase> tree_cases() {
    return {
        {"page listed twice", tree_file("<< /Type /Pages /Kids [3 0 R 3 0 R] /Count 2 >>"), 2},
        {"page under two parents",
         tree_file("<< /Type /Pages /Kids [5 0 R 6 0 R] /Count 2 >>",
                   "5 0 obj << /Type /Pages /Parent 2 0 R /Kids [3 0 R] /Count 1 >> endobj\n"
                   "6 0 obj << /Type /Pages /Parent 2 0 R /Kids [3 0 R] /Count 1 >> endobj\n"),
         2},
        {"kid pointing back at the root",
         tree_file("<< /Type /Pages /Kids [3 0 R 5 0 R] /Count 2 >>",
                   "5 0 obj << /Type /Pages /Parent 2 0 R /Kids [2 0 R 3 0 R] >> endobj\n"),
         2},
        {"pages written inside /Kids",
         tree_file("<< /Type /Pages /Count 2 /Kids [<< /Type /Page /MediaBox [0 0 200 200] "
                   "/Contents 4 0 R >> << /Type /Page /MediaBox [0 0 300 300] >>] >>"),
         2},
    };
}

TEST(DamagedFiles, PageTreesCountLikeThePeers) {
    for (const TreeCase& c : tree_cases()) {
        EXPECT_EQ(page_count(c.file), c.pages) << c.what;
        for (const auto& [tool, count] : peer_page_counts(c.file))
            EXPECT_EQ(count, static_cast<long>(c.pages)) << c.what << " / " << tool;
    }
}

TEST(DamagedFiles, PageTreesSurviveAFullRewrite) {
    for (const TreeCase& c : tree_cases()) {
        auto doc = Document::load(shared(c.file), std::nullopt, kMaxDecodeLimit);
        ASSERT_TRUE(doc) << c.what;
        auto written = doc->write_full(SaveOptions{});
        ASSERT_TRUE(written) << c.what;
        const std::string text(written->begin(), written->end());
        EXPECT_EQ(page_count(text), c.pages) << c.what;
        if (qpdf_tool::have_qpdf()) {
            EXPECT_EQ(peer_page_counts(text)["qpdf"], static_cast<long>(c.pages)) << c.what;
        }
    }
}

// Forty table sections whose /XRefStm all name one stream of 500,000 rows:
// the stream is read once per load, so the sections stay well inside the row
// budget of the load (reading it forty times would exceed it and cut the chain).
TEST(DamagedFiles, SharedHybridStreamIsReadOnce) {
    std::string text =
        "%PDF-1.7\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
        "2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n"
        "3 0 obj << /Type /Page /MediaBox [0 0 200 200] >> endobj\n";
    const std::size_t offsets[] = {9, text.find("2 0 obj"), text.find("3 0 obj")};
    const Bytes rows(3 * 500'000, 0);
    const Bytes packed = filters::encode_flate(rows);
    const std::size_t stream_at = text.size();
    text += "4 0 obj << /Type /XRef /Size 500000 /W [1 1 1] /Filter /FlateDecode /Length " +
            std::to_string(packed.size()) + " >> stream\n";
    text.append(packed.begin(), packed.end());
    text += "\nendstream endobj\n";
    std::optional<std::size_t> prev;
    for (int section = 0; section < 40; ++section) {
        const std::size_t at = text.size();
        text += "xref\n0 4\n0000000000 65535 f \n";
        for (std::size_t offset : offsets) text += fmt::format("{:010} 00000 n \n", offset);
        text += fmt::format("trailer << /Size 5 /Root 1 0 R /XRefStm {}", stream_at);
        if (prev) text += fmt::format(" /Prev {}", *prev);
        text += " >>\n";
        prev = at;
    }
    text += fmt::format("startxref\n{}\n%%EOF\n", *prev);
    auto doc = Document::load(shared(text), std::nullopt, kMaxDecodeLimit);
    ASSERT_TRUE(doc);
    EXPECT_TRUE(doc->warnings().empty()) << doc->warnings().front();
    EXPECT_EQ(doc->xref_sections().size(), 40u);
    EXPECT_EQ(walk_page_tree(*doc).size(), 1u);
}

// Repair scans over files full of unterminated strings: each candidate
// (a "trailer" keyword, an object header) is parsed only up to the next one,
// so these load at once, and the usable trailer or catalog is still found.
TEST(DamagedFiles, RepairCandidatesEndAtTheNextCandidate) {
    const std::string objects =
        "1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
        "2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n"
        "3 0 obj << /Type /Page /MediaBox [0 0 200 200] >> endobj\n";
    std::string trailers = "%PDF-1.7\n" + objects;
    for (int i = 0; i < 20000; ++i) trailers += "trailer (\n";
    trailers += "trailer << /Root 1 0 R /Info 2 0 R >>\n";
    std::string strings = "%PDF-1.7\n";
    for (int i = 0; i < 20000; ++i) strings += std::to_string(100 + i) + " 0 obj (\n";
    strings += objects;
    for (const std::string* text : {&trailers, &strings}) {
        auto doc = Document::load(shared(*text), std::nullopt, kMaxDecodeLimit);
        ASSERT_TRUE(doc);
        EXPECT_EQ(doc->trailer_root(), (ObjectId{1, 0}));
        EXPECT_EQ(walk_page_tree(*doc).size(), 1u);
        // What was repaired saves to a file that qpdf accepts.
        auto written = doc->write_full(SaveOptions{});
        ASSERT_TRUE(written);
        if (qpdf_tool::have_qpdf()) {
            const std::string report = qpdf_tool::qpdf_check(*written);
            EXPECT_TRUE(qpdf_tool::qpdf_accepts(report)) << report;
        }
    }
    auto with_trailer = Document::load(shared(trailers), std::nullopt, kMaxDecodeLimit);
    ASSERT_TRUE(with_trailer);
    EXPECT_EQ(with_trailer->trailer().get_reference("Info"), (ObjectId{2, 0}));
}

// A broken cross-reference table and a damaged object stream that held the
// page tree (or the catalog): the repair finds the pages that remain, through
// the /Pages nodes left or, failing that, the /Page objects standing alone,
// and the repaired document saves to a file qpdf accepts with those pages.
TEST(DamagedFiles, RepairFindsPagesTheCatalogLost) {
    const std::string page =
        "3 0 obj << /Type /Page {} /MediaBox [0 0 200 200] /Contents 4 0 R >> endobj\n"
        "4 0 obj << /Length 5 >> stream\nBT ET\nendstream endobj\n";
    const std::string broken_stream =
        "6 0 obj << /Type /ObjStm /N 1 /First 4 /Filter /ASCII85Decode /Length 20 >> stream\n"
        "87cUR\x01\x02vwxyz{|}~>\nendstream endobj\n";
    const std::string broken_xref =
        "xref\n0 3\n0000000000 65535 f \n0000000999 00000 n \ntrailer << /Size 7 /Root 1 0 R >>\n"
        "startxref\n123456\n%%EOF\n";
    const std::string catalog = "1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n";
    const std::string pages_node = "2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n";
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"page tree lost, page standing alone",
         "%PDF-1.7\n" + catalog + fmt::format(fmt::runtime(page), "/Parent 2 0 R") + broken_stream +
             broken_xref},
        {"catalog lost, pages node left", "%PDF-1.7\n" + pages_node +
                                              fmt::format(fmt::runtime(page), "/Parent 2 0 R") +
                                              broken_stream + broken_xref},
        {"only a page left", "%PDF-1.7\n" + fmt::format(fmt::runtime(page), "") + broken_stream},
    };
    for (const auto& c : cases) {
        auto doc = Document::load(shared(c.text), std::nullopt, kMaxDecodeLimit);
        ASSERT_TRUE(doc) << c.what << ": " << doc.error().message();
        const auto pages = walk_page_tree(*doc);
        ASSERT_EQ(pages.size(), 1u) << c.what;
        EXPECT_EQ(pages[0].id, (ObjectId{3, 0})) << c.what;
        EXPECT_EQ(
            doc->warnings().back(),
            "the catalog leads to no pages; made a page tree of the 1 page(s) found in the file")
            << c.what;
        auto written = doc->write_full(SaveOptions{});
        ASSERT_TRUE(written) << c.what;
        const std::string text(written->begin(), written->end());
        EXPECT_EQ(page_count(text), 1u) << c.what;
        if (qpdf_tool::have_qpdf()) {
            const std::string report = qpdf_tool::qpdf_check(*written);
            EXPECT_TRUE(qpdf_tool::qpdf_accepts(report)) << c.what << "\n" << report;
            EXPECT_EQ(peer_page_counts(text)["qpdf"], 1) << c.what;
        }
        // Adding an object after the repair never reuses a number it made.
        const ObjectId added = doc->add_object(Dictionary());
        EXPECT_GT(added.number, doc->trailer_root()->number) << c.what;
    }
}

}  // namespace
}  // namespace kv::cos
