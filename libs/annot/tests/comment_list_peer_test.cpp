// The comment list and the link list of real files against what mutool shows of each
// page's /Annots: the same comments at the same positions in the same reading order, the
// same links with the same areas, and link destinations that are pages of the document.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "annot/comment_list.h"
#include "annot/comment_queries.h"
#include "annot/links/links.h"
#include "annot/new_comment.h"
#include "annot/tests/doc_fixtures.h"
#include "cos/limits.h"
#include "cos/save_options.h"
#include "testsupport/commands.h"
#include "testsupport/files.h"

namespace kv::annot {
namespace {

namespace fs = std::filesystem;
using testsupport::command_output;
using testsupport::shell_quote;

bool have_mutool() {
    return testsupport::run_command("mutool -v >/dev/null 2>&1").exit_status == 0;
}

std::string show(const fs::path& file, const std::string& path) {
    return command_output("mutool show -g " + shell_quote(file.string()) + " " + path +
                          " 2>/dev/null");
}

struct PeerAnnot {
    std::uint64_t page = 0;
    std::uint64_t index = 0;
    std::string subtype;
    std::vector<double> rect;
    std::string dest_page_object;  // "N G R" of a link's /Dest page, when it has one
};

std::vector<double> numbers_in(const std::string& text) {
    std::vector<double> out;
    std::istringstream in(text);
    std::string token;
    while (in >> token) out.push_back(std::stod(token));
    return out;
}

// The name after the first `key` in compact object text ("/Subtype/Link" or "/Subtype /Link").
std::string name_after(const std::string& text, std::string_view key) {
    std::size_t at = text.find(key);
    if (at == std::string::npos) return {};
    at += key.size();
    while (at < text.size() && text[at] == ' ') ++at;
    if (at >= text.size() || text[at] != '/') return {};
    std::size_t end = ++at;
    while (end < text.size() && std::isalnum(static_cast<unsigned char>(text[end]))) ++end;
    return text.substr(at, end - at);
}

// The numbers of the array after the first `key`.
std::vector<double> array_after(const std::string& text, std::string_view key) {
    const std::size_t at = text.find(key);
    if (at == std::string::npos) return {};
    const std::size_t open = text.find('[', at);
    const std::size_t close = text.find(']', open);
    if (open == std::string::npos || close == std::string::npos) return {};
    return numbers_in(text.substr(open + 1, close - open - 1));
}

// "N G R" for the reference or the object ("N G obj ...") at the start of the text.
std::string reference_at_start(const std::string& text) {
    std::istringstream in(text);
    std::string number, generation, r;
    if (!(in >> number >> generation >> r) || (r != "R" && r.rfind("obj", 0) != 0)) return {};
    return number + " " + generation + " R";
}

// "page 1 = 5 0 R" lines: the page objects in order.
std::vector<std::string> peer_pages(const fs::path& file) {
    std::vector<std::string> pages;
    std::istringstream lines(show(file, "pages"));
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t eq = line.find(" = ");
        if (line.rfind("page ", 0) == 0 && eq != std::string::npos)
            pages.push_back(reference_at_start(line.substr(eq + 3)));
    }
    return pages;
}

std::vector<PeerAnnot> peer_annots(const fs::path& file, std::size_t pages) {
    std::vector<PeerAnnot> out;
    for (std::size_t p = 0; p < pages; ++p) {
        for (std::size_t k = 0;; ++k) {
            const std::string base =
                "pages/" + std::to_string(p + 1) + "/Annots/" + std::to_string(k + 1);
            const std::string text = show(file, base);
            if (text.empty() || text.rfind("null", 0) == 0) break;
            PeerAnnot a{p, k, "", {}, ""};
            a.subtype = name_after(text, "/Subtype");
            a.rect = array_after(text, "/Rect");
            if (a.subtype == "Link") {
                std::string dest = show(file, base + "/Dest/1");
                if (dest.empty() || dest.rfind("null", 0) == 0) dest = show(file, base + "/A/D/1");
                a.dest_page_object = reference_at_start(dest);
            }
            out.push_back(std::move(a));
        }
    }
    return out;
}

void compare_with_mutool(const fs::path& file) {
    SCOPED_TRACE(file.string());
    const auto bytes = testsupport::read_file_bytes(file);
    auto loaded = cos::Document::load(bytes, std::nullopt, cos::kMaxDecodeLimit);
    ASSERT_TRUE(loaded.has_value());
    const std::vector<std::string> pages = peer_pages(file);
    const std::vector<PeerAnnot> peer = peer_annots(file, pages.size());

    // Comments: mutool's entries of comment kinds, in reading order (page, then top edge
    // down, ties in /Annots order).
    std::vector<PeerAnnot> comments;
    std::copy_if(peer.begin(), peer.end(), std::back_inserter(comments), [](const PeerAnnot& a) {
        return !a.subtype.empty() && is_comment_subtype(a.subtype);
    });
    const auto top = [](const PeerAnnot& a) {
        return a.rect.size() == 4 ? std::max(a.rect[1], a.rect[3]) : 0.0;
    };
    std::stable_sort(comments.begin(), comments.end(), [&](const PeerAnnot& a, const PeerAnnot& b) {
        if (a.page != b.page) return a.page < b.page;
        return static_cast<float>(top(a)) > static_cast<float>(top(b));
    });
    const auto listed = list_comments(*loaded);
    ASSERT_EQ(listed.size(), comments.size());
    for (std::size_t i = 0; i < listed.size(); ++i) {
        EXPECT_EQ(listed[i].page, comments[i].page);
        EXPECT_EQ(listed[i].annotation_index, comments[i].index);
        EXPECT_EQ(listed[i].subtype, comments[i].subtype);
        if (comments[i].rect.size() == 4) {
            EXPECT_FLOAT_EQ(listed[i].rect[3], static_cast<float>(top(comments[i])));
        }
    }

    // Links: same positions and areas; page destinations are pages of the document.
    std::vector<PeerAnnot> links;
    std::copy_if(peer.begin(), peer.end(), std::back_inserter(links),
                 [](const PeerAnnot& a) { return a.subtype == "Link" && a.rect.size() == 4; });
    const auto found = list_links(*loaded);
    ASSERT_EQ(found.size(), links.size());
    for (std::size_t i = 0; i < found.size(); ++i) {
        EXPECT_EQ(found[i].page_index, links[i].page);
        EXPECT_EQ(found[i].position, links[i].index);
        EXPECT_EQ(found[i].rect.left, std::min(links[i].rect[0], links[i].rect[2]));
        EXPECT_EQ(found[i].rect.top, std::max(links[i].rect[1], links[i].rect[3]));
        if (const auto* page = std::get_if<LinkPage>(&found[i].target)) {
            ASSERT_LT(page->index, pages.size());
            EXPECT_EQ(pages[page->index], links[i].dest_page_object);
        }
    }
}

TEST(CommentListPeer, RealFilesAgreeWithMutool) {
    if (!have_mutool()) GTEST_SKIP() << "mutool is not installed";
    const fs::path data(KV_TESTDATA_DIR);
    if (!fs::exists(data)) GTEST_SKIP() << "the shared test data folder is missing";
    std::vector<fs::path> files = {data / "pdf20examples" /
                                   "PDF 2.0 UTF-8 string and annotation.pdf"};
    const fs::path annotations = data / "verapdf-corpus" / "PDF_A-2b" / "6.3 Annotations";
    if (fs::exists(annotations)) {
        for (const auto& entry : fs::recursive_directory_iterator(annotations)) {
            if (entry.path().extension() == ".pdf") files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) compare_with_mutool(file);
}

TEST(CommentListPeer, CommentsAndLinksMadeHereAgreeWithMutool) {
    if (!have_mutool()) GTEST_SKIP() << "mutool is not installed";
    cos::Document doc = testing::three_pages();
    const auto add = [&](std::uint64_t page, NewAnnotationKind kind, std::string contents) {
        NewAnnotation r;
        r.style.colour = Rgb{0.2, 0.4, 0.8};
        r.contents = std::move(contents);
        r.author = "Ann";
        r.kind = std::move(kind);
        r.page = page;
        ASSERT_TRUE(create_annotation(doc, r, {"", std::nullopt}));
    };
    add(0, kinds::Rectangle{{{10, 10}, {60, 60}}}, "low");
    add(0, kinds::StickyNote{NoteIcon::Key, {100, 380}}, "high");
    add(0, kinds::TextMarkup{MarkupKind::Highlight, {{10, 300, 90, 300, 10, 290, 90, 290}}},
        "middle");
    add(2, kinds::Oval{{{10, 10}, {60, 60}}}, "page three");
    add(1, kinds::Line{LineEnding::None, LineEnding::OpenArrow, {10, 10}, {200, 200}}, "arrow");
    ASSERT_TRUE(create_link(doc, 0, {10, 100, 200, 120}, LinkPage{2}, LinkStyle{}));
    ASSERT_TRUE(
        create_link(doc, 2, {10, 100, 200, 120}, LinkWebAddress{"https://a.org"}, LinkStyle{}));
    ASSERT_TRUE(create_link(doc, 2, {10, 130, 200, 150}, LinkPage{0}, LinkStyle{}));
    const fs::path dir = testsupport::fresh_temp_dir("comment_list_peer");
    const fs::path file = dir / "made.pdf";
    {
        auto saved = doc.save(cos::SaveOptions{});
        ASSERT_TRUE(saved);
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(saved->data()),
                  static_cast<std::streamsize>(saved->size()));
    }
    compare_with_mutool(file);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace kv::annot
