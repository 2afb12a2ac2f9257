#include "inspect/inspect_guarded.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "inspect_fixture.h"
#include "testsupport/commands.h"
#include "testsupport/files.h"

namespace kv::render {
namespace {

using testsupport::command_output;
using testsupport::shell_quote;

using testing::make_pdf;
using testing::with_pages;

SharedFileBytes bytes_of(const std::string& text) {
    return std::make_shared<const std::vector<std::uint8_t>>(text.begin(), text.end());
}

TEST(InspectGuarded, HeaderVersions) {
    struct Case {
        const char* head;
        const char* version;
    } cases[] = {{"%PDF-1.4\n", "1.4"}, {"%PDF-1.9\n", "1.0"}, {"junk %PDF-2.0\n", "2.0"},
                 {"%PDF-1.", "1.0"},    {"nothing", "1.0"},    {"%PDF-2.1\n", "1.0"}};
    for (const Case& c : cases) {
        std::string s = c.head;
        EXPECT_EQ(header_version(std::vector<std::uint8_t>(s.begin(), s.end())), c.version)
            << c.head;
    }
    // The catalog's Version wins over the header.
    auto built = make_pdf(with_pages(1, "/Version /1.7"));
    std::string pdf(built->begin(), built->end());
    pdf.replace(0, 8, "%PDF-1.4");
    auto s = inspect_document_guarded(bytes_of(pdf), std::nullopt);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->version, "1.7");
}

TEST(InspectGuarded, PageSizes) {
    struct Case {
        std::array<double, 4> media, crop;
        float unit;
        int rotation;
        Rect box;
        std::array<float, 2> size;
    } cases[] = {
        {{0, 0, 612, 792}, {0, 0, 612, 792}, 1, 90, {0, 0, 612, 792}, {792, 612}},
        {{0, 0, 612, 792}, {10, 10, 10, 500}, 1, 0, {10, 10, 10, 500}, {595.2756f, 841.8898f}},
        {{0, 0, 100, 100}, {-50, 20, 500, 80}, 1, 0, {0, 20, 100, 80}, {100, 60}},
        {{0, 0, 100, 0.5}, {0, 0, 100, 0.5}, 1, 0, {0, 0, 100, 0.5f}, {100, 1}},
        {{0, 0, 100, 100}, {0, 0, 100, 100}, 0.001f, 0, {0, 0, 100, 100}, {612, 792}},
    };
    for (const Case& c : cases) {
        StructurePage p = structure_page(3, c.media, c.crop, c.unit, c.rotation);
        EXPECT_EQ(p.label, "3");
        EXPECT_EQ(p.box, c.box);
        EXPECT_EQ(p.size, c.size);
        EXPECT_EQ(p.rotation, static_cast<std::uint16_t>(c.rotation));
    }
}

TEST(InspectGuarded, RefusalsAndFallBacks) {
    auto no_pages = inspect_document_guarded(
        make_pdf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [] >>"}),
        std::nullopt);
    ASSERT_FALSE(no_pages);
    EXPECT_EQ(no_pages.error().message(),
              "the file is not a readable PDF: the document has no pages");

    auto garbage = inspect_document_guarded(bytes_of("hello"), std::nullopt);
    ASSERT_FALSE(garbage);
    EXPECT_EQ(
        garbage.error().message(),
        "the file is not a readable PDF: no readable page tree or cross-reference data was found");

    // A wrong startxref makes the object layer repair the file; the structure
    // is the same and the repair is reported.
    auto objects = with_pages(2, "/Outlines 5 0 R");
    objects.push_back("<< /First 6 0 R >>");
    objects.push_back("<< /Title (Only) /Dest [4 0 R /Fit] >>");
    std::string layout = "%PDF-1.6\n";
    for (std::size_t i = 0; i < objects.size(); ++i)
        layout += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    layout += "{{xref}}\ntrailer << /Size {{size}} /Root 1 0 R >>\n{{startxref}}\n";
    testsupport::Breakage broken;
    broken.startxref_delta = 7;
    for (const auto& built :
         {testsupport::build_pdf(layout), testsupport::build_pdf(layout, broken)}) {
        auto loaded = cos::Document::load(built.shared(), std::nullopt, 268'435'456);
        ASSERT_TRUE(loaded);
        EXPECT_EQ(!loaded->warnings().empty(), built.text != testsupport::build_pdf(layout).text);
        auto s = inspect_document_guarded(built.shared(), std::nullopt);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->version, "1.6");
        EXPECT_EQ(s->file_size, built.text.size());
        ASSERT_EQ(s->pages.size(), 2u);
        ASSERT_EQ(s->outline.size(), 1u);
        EXPECT_EQ(s->outline[0].destination, (Destination{1, ViewFit{}}));
        EXPECT_EQ(s->warnings, loaded->warnings());
    }
}

// One load gives one answer: the object layer's pages (a page listed twice
// counts twice, pages written inside /Kids count), its view of encryption (a
// dangling /Encrypt it dropped is no encryption) and its repair warnings.
TEST(InspectGuarded, OneLoadOneAnswer) {
    const std::string page = "<< /Type /Page /MediaBox [0 0 200 200] >>";
    auto repeated = inspect_document_guarded(
        make_pdf({"<< /Type /Catalog /Pages 2 0 R /Outlines 4 0 R >>",
                  "<< /Type /Pages /Kids [3 0 R 3 0 R] /Count 2 >>", page, "<< /First 5 0 R >>",
                  "<< /Title (Only) /Dest [3 0 R /Fit] >>"}),
        std::nullopt);
    ASSERT_TRUE(repeated);
    EXPECT_EQ(repeated->pages.size(), 2u);
    ASSERT_EQ(repeated->outline.size(), 1u);
    EXPECT_EQ(repeated->outline[0].destination, (Destination{0, ViewFit{}}));

    auto direct = inspect_document_guarded(
        make_pdf({"<< /Type /Catalog /Pages 2 0 R >>",
                  "<< /Type /Pages /Kids [" + page + " 3 0 R] /Count 2 >>", page}),
        std::nullopt);
    ASSERT_TRUE(direct);
    EXPECT_EQ(direct->pages.size(), 2u);

    const std::string layout =
        "%PDF-1.7\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
        "2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n3 0 obj " +
        page +
        " endobj\n{{xref}}\ntrailer << /Size {{size}} /Root 1 0 R /Encrypt 9 0 R >>\n"
        "{{startxref}}\n";
    const auto built = testsupport::build_pdf(layout);
    auto loaded = cos::Document::load(built.shared(), std::nullopt, 268'435'456);
    ASSERT_TRUE(loaded);
    ASSERT_FALSE(loaded->warnings().empty());
    auto dangling = inspect_document_guarded(built.shared(), std::nullopt);
    ASSERT_TRUE(dangling);
    EXPECT_FALSE(dangling->encrypted);
    EXPECT_EQ(dangling->warnings, loaded->warnings());
}

// Skipping the font report leaves every other part of the record as it was,
// on the object layer's path and on the reader's (a page without /Type).
TEST(InspectGuarded, FontReportCanBeSkipped) {
    for (const char* page_type : {"/Type /Page", ""}) {
        auto objects = with_pages(2, "/Outlines 6 0 R",
                                  "/Resources << /Font << /F1 5 0 R >> >> /Annots [8 0 R]");
        objects[3].replace(objects[3].find("/Type /Page"), 11, page_type);
        objects.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Garamond >>");
        objects.push_back("<< /First 7 0 R >>");
        objects.push_back("<< /Title (Only) /Dest [4 0 R /Fit] >>");
        objects.push_back("<< /Type /Annot /Subtype /Text /Rect [10 10 20 20] /Contents (Note) >>");
        const auto bytes = make_pdf(objects);
        auto full = inspect_document_guarded(bytes, std::nullopt);
        InspectOptions options;
        options.fonts = false;
        auto lean = inspect_document_guarded(bytes, std::nullopt, options);
        ASSERT_TRUE(full && lean) << page_type;
        ASSERT_EQ(full->fonts.size(), 1u) << page_type;
        EXPECT_EQ(full->fonts[0].name, "Garamond");
        EXPECT_TRUE(lean->fonts.empty());
        ASSERT_EQ(lean->pages.size(), 2u) << page_type;
        ASSERT_EQ(lean->outline.size(), 1u) << page_type;
        ASSERT_EQ(full->outline.size(), 1u) << page_type;
        EXPECT_EQ(lean->outline[0].destination, full->outline[0].destination) << page_type;
        EXPECT_EQ(lean->comments.size(), full->comments.size()) << page_type;
        EXPECT_EQ(lean->warnings, full->warnings);
        if (*page_type) {
            EXPECT_EQ(full->outline[0].destination, (Destination{1, ViewFit{}}));
            EXPECT_EQ(full->comments.size(), 2u);
        }
    }
}

// Page counts, boxes, information, encryption and attachment names of real
// files agree with poppler's pdfinfo and pdfdetach.
TEST(InspectGuarded, AgreesWithPopplerOnRealFiles) {
    std::filesystem::path root(KV_TESTDATA_DIR);
    if (!std::filesystem::exists(root)) GTEST_SKIP() << "no test data at " << root;
    if (command_output("command -v pdfinfo").empty()) GTEST_SKIP() << "pdfinfo is not installed";
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
        if (e.path().extension() == ".pdf") files.push_back(e.path());
    }
    std::sort(files.begin(), files.end());
    std::size_t compared = 0;
    // Every 25th file by default; KV_INSPECT_PEER_STRIDE=1 compares them all.
    std::size_t stride = 25;
    if (const char* env = std::getenv("KV_INSPECT_PEER_STRIDE"))
        stride = std::max<std::size_t>(1, std::strtoul(env, nullptr, 10));
    for (std::size_t i = 0; i < files.size(); i += stride) {
        const auto& path = files[i];
        std::string info =
            command_output("pdfinfo -box -f 1 -l 1 " + shell_quote(path.string()) + " 2>/dev/null");
        if (info.find("Pages:") == std::string::npos) continue;
        auto s = inspect_document_guarded(testsupport::read_file_bytes(path), std::nullopt);
        ASSERT_TRUE(s) << path << ": " << s.error().message();
        ++compared;
        std::istringstream lines(info);
        std::string line;
        while (std::getline(lines, line)) {
            auto value = [&](std::size_t at) {
                std::string v = line.substr(at);
                v.erase(0, v.find_first_not_of(' '));
                return v;
            };
            if (line.rfind("Pages:", 0) == 0) {
                EXPECT_EQ(std::to_string(s->pages.size()), value(6)) << path;
            }
            if (line.rfind("Encrypted:", 0) == 0) {
                EXPECT_EQ(s->encrypted, value(10).rfind("yes", 0) == 0) << path;
            }
            // We trim texts and decode PDF 2.0's UTF-8 strings; poppler does neither.
            auto comparable = [](std::string v) {
                while (!v.empty() && v.back() == ' ') v.pop_back();
                return v.rfind("\xC3\xAF\xC2\xBB\xC2\xBF", 0) == 0 ? std::optional<std::string>()
                                                                   : std::optional(v);
            };
            if (line.rfind("Title:", 0) == 0 && s->title && comparable(value(6))) {
                EXPECT_EQ(*s->title, *comparable(value(6))) << path;
            }
            if (line.rfind("Author:", 0) == 0 && s->author && comparable(value(7))) {
                EXPECT_EQ(*s->author, *comparable(value(7))) << path;
            }
            if (line.rfind("Page    1 CropBox:", 0) == 0) {
                std::istringstream nums(line.substr(18));
                float x0, y0, x1, y1;
                nums >> x0 >> y0 >> x1 >> y1;
                const Rect& box = s->pages[0].box;
                EXPECT_NEAR(box[0], x0, 0.01) << path;
                EXPECT_NEAR(box[1], y0, 0.01) << path;
                EXPECT_NEAR(box[2], x1, 0.01) << path;
                EXPECT_NEAR(box[3], y1, 0.01) << path;
            }
        }
        std::string detach =
            command_output("pdfdetach -list " + shell_quote(path.string()) + " 2>/dev/null");
        std::istringstream dl(detach);
        std::vector<std::string> theirs, ours;
        std::getline(dl, line);
        while (std::getline(dl, line)) {
            if (auto colon = line.find(": "); colon != std::string::npos)
                theirs.push_back(line.substr(colon + 2));
        }
        for (const auto& a : s->attachments) {
            if (std::holds_alternative<EmbeddedFileSource>(a.source)) ours.push_back(a.name);
        }
        std::sort(theirs.begin(), theirs.end());
        std::sort(ours.begin(), ours.end());
        for (const auto& name : ours) {
            EXPECT_TRUE(std::binary_search(theirs.begin(), theirs.end(), name))
                << path << ": " << name;
        }
    }
    EXPECT_GT(compared, 50u);
}

}  // namespace
}  // namespace kv::render

namespace kv::render {
namespace {

TEST(InspectGuarded, EncryptedFiles) {
    auto plain = make_pdf(with_pages(1), "/Info << /Title (Secret) >>");
    std::string in = ::testing::TempDir() + "/inspect_plain.pdf",
                out = ::testing::TempDir() + "/inspect_aes.pdf";
    {
        std::ofstream f(in, std::ios::binary);
        f.write(reinterpret_cast<const char*>(plain->data()),
                static_cast<std::streamsize>(plain->size()));
    }
    if (std::system(("qpdf --encrypt user owner 256 -- " + in + " " + out).c_str()) != 0)
        GTEST_SKIP() << "qpdf failed";
    auto bytes = testsupport::read_file_bytes(out);
    auto none = inspect_document_guarded(bytes, std::nullopt);
    ASSERT_FALSE(none);
    EXPECT_EQ(none.error().message(), "the document is protected by a password");
    auto wrong = inspect_document_guarded(bytes, std::string("nope"));
    ASSERT_FALSE(wrong);
    EXPECT_EQ(wrong.error().message(), "the password is incorrect");
    auto right = inspect_document_guarded(bytes, std::string("user"));
    ASSERT_TRUE(right) << right.error().message();
    EXPECT_TRUE(right->encrypted);
    EXPECT_EQ(right->title, "Secret");
    for (auto& [name, doc] : std::vector<std::pair<std::string, std::shared_ptr<DocumentAccess>>>{
             {"reader", std::shared_ptr<DocumentAccess>(
                            ReaderDocument::load(bytes, std::string("user")).value())}}) {
        EXPECT_TRUE(doc->is_encrypted()) << name;
        EXPECT_EQ(testing::inspect(*doc).title, "Secret") << name;
    }
}

}  // namespace
}  // namespace kv::render
