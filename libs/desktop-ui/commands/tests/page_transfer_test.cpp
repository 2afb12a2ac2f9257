// Pages moving between real documents through the command layer: the page
// clipboard across documents, inserting pages from picked files, and a
// layer hidden from the Layers panel disappearing from rendered pages.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "desktop-ui/app/app_state.h"
#include "desktop-ui/commands/app_commands.h"
#include "desktop-ui/commands/document_access.h"
#include "desktop-ui/panels/layer_toggle.h"
#include "render/page_job.h"
#include "render/render_pool.h"
#include "testsupport/commands.h"
#include "testsupport/files.h"
#include "testsupport/pdf_builder.h"

namespace desktop_ui {
namespace {

namespace fs = std::filesystem;

// One page per width, each 100 points high: a page is known by its width.
std::string pdf_with_widths(const std::vector<int>& widths) {
    std::string body = "%PDF-1.7\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n";
    std::string kids;
    for (std::size_t i = 0; i < widths.size(); ++i) kids += std::to_string(3 + i) + " 0 R ";
    body += "2 0 obj << /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(widths.size()) +
            " >> endobj\n";
    for (std::size_t i = 0; i < widths.size(); ++i) {
        body += std::to_string(3 + i) + " 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 " +
                std::to_string(widths[i]) + " 100] >> endobj\n";
    }
    body += "{{xref}}\ntrailer << /Size {{size}} /Root 1 0 R >>\n{{startxref}}";
    return kv::testsupport::build_pdf(body).text;
}

// One page per word, each page showing its word.
std::string pdf_with_words(const std::vector<std::string>& words) {
    std::string body = "%PDF-1.7\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n";
    std::string kids;
    for (std::size_t i = 0; i < words.size(); ++i) kids += std::to_string(4 + 2 * i) + " 0 R ";
    body += "2 0 obj << /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(words.size()) +
            " >> endobj\n3 0 obj << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> endobj\n";
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string content = "BT /F1 24 Tf 20 40 Td (" + words[i] + ") Tj ET";
        body += std::to_string(4 + 2 * i) +
                " 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 300 100] /Resources << /Font "
                "<< /F1 3 0 R >> >> /Contents " +
                std::to_string(5 + 2 * i) + " 0 R >> endobj\n" + std::to_string(5 + 2 * i) +
                " 0 obj << /Length " + std::to_string(content.size()) + " >> stream\n" + content +
                "\nendstream endobj\n";
    }
    body += "{{xref}}\ntrailer << /Size {{size}} /Root 1 0 R >>\n{{startxref}}";
    return kv::testsupport::build_pdf(body).text;
}

SavedBytes bytes_of(const std::string& text) {
    return std::make_shared<const std::vector<std::uint8_t>>(text.begin(), text.end());
}

struct PageTransfer : ::testing::Test {
    AppState state;
    std::unique_ptr<DocumentService> documents = engine_document_service(state);
    kv::engine::DocumentSession settings;
    DocId ids = 0;
    fs::path dir = fs::temp_directory_path() / ("kv_transfer_" + std::to_string(::getpid()));

    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }

    DocId open(const std::string& name, const SavedBytes& bytes,
               std::optional<std::string> password = std::nullopt) {
        auto loaded = kv::engine::load_open_document(kv::engine::make_load_context(settings), name,
                                                     std::nullopt, bytes, std::move(password));
        EXPECT_TRUE(loaded);
        const DocId id = ++ids;
        adopt_session_document(state, id, std::move(*loaded));
        view::DocView tab;
        tab.doc_id = id;
        tab.page_count = session_document(state, id)->inspection.pages.size();
        state.tabs.push_back(std::move(tab));
        state.active_tab = state.tabs.size() - 1;
        return id;
    }
    std::vector<int> widths(DocId id) {
        std::vector<int> out;
        for (const auto& page : session_document(state, id)->inspection.pages)
            out.push_back(static_cast<int>(page.size[0]));
        return out;
    }
    bool run(std::string_view id) { return run_command(state, *documents, id); }
    // What the frame does with the picker's answers.
    void answer_pickers() {
        for (auto& outcome : state.picker_outcomes->take_all()) {
            state.file_dialog_open->store(false);
            if (!outcome.paths.empty()) outcome.completion(state, outcome.paths);
        }
    }
    std::string status() const { return state.status.value_or(""); }
};

TEST_F(PageTransfer, ClipboardKeepsThePagesOfCopyTime) {
    const DocId a = open("a.pdf", bytes_of(pdf_with_widths({100, 200, 300})));
    state.tabs[0].selected_pages = {0};
    ASSERT_TRUE(run("page.cut"));
    EXPECT_EQ(status(), "Cut 1 page");
    EXPECT_EQ(widths(a), (std::vector<int>{200, 300}));

    // Pasting into the same document brings back the cut page, not the page
    // that now has its index, after the current page.
    state.tabs[0].selected_pages.clear();
    state.tabs[0].current_page = 1;
    ASSERT_TRUE(run("page.paste"));
    EXPECT_EQ(widths(a), (std::vector<int>{200, 300, 100})) << status();
    EXPECT_EQ(state.tabs[0].selected_pages, (std::set<std::uint64_t>{2}));
    ASSERT_TRUE(run("page.paste"));  // again, after the pasted page
    EXPECT_EQ(widths(a), (std::vector<int>{200, 300, 100, 100}));

    // Copy two pages, close the source, paste them into another document.
    state.tabs[0].selected_pages = {0, 1};
    ASSERT_TRUE(run("page.copy"));
    EXPECT_EQ(status(), "Copied 2 pages");
    state.tabs.clear();
    state.documents.clear();
    const DocId b = open("b.pdf", bytes_of(pdf_with_widths({500})));
    ASSERT_TRUE(run("page.paste"));
    EXPECT_EQ(widths(b), (std::vector<int>{500, 200, 300})) << status();
    EXPECT_EQ(state.tabs[0].selected_pages, (std::set<std::uint64_t>{1, 2}));
    ASSERT_TRUE(run("edit.undo"));
    EXPECT_EQ(status(), "Undid Insert pages from a.pdf");
    EXPECT_EQ(widths(b), (std::vector<int>{500}));
}

TEST_F(PageTransfer, PagesOfAPasswordProtectedDocumentPasteAnywhere) {
    using kv::testsupport::shell_quote;
    const fs::path plain = dir / "words.pdf";
    const fs::path locked = dir / "locked.pdf";
    std::ofstream(plain, std::ios::binary) << pdf_with_words({"Alpha", "Bravo", "Charlie"});
    ASSERT_EQ(kv::testsupport::run_command("qpdf --encrypt secret owner-secret 256 -- " +
                                           shell_quote(plain.string()) + " " +
                                           shell_quote(locked.string()))
                  .exit_status,
              0);
    // Each page's text as pdftotext gives it, the file read with `password`.
    auto text_of = [&](DocId id, const std::string& password) {
        const fs::path out = dir / "current.pdf";
        const auto& bytes = *session_document(state, id)->bytes;
        std::ofstream(out, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return kv::testsupport::command_output(
            "pdftotext -q" + (password.empty() ? "" : " -upw " + shell_quote(password)) + " " +
            shell_quote(out.string()) + " -");
    };

    const DocId source = open("locked.pdf", kv::testsupport::read_file_bytes(locked), "secret");
    ASSERT_TRUE(session_document(state, source)->inspection.encrypted);
    state.tabs[0].selected_pages = {1};
    ASSERT_TRUE(run("page.copy"));

    // Into a plain document.
    const DocId target = open("plain.pdf", bytes_of(pdf_with_words({"Zulu"})));
    ASSERT_TRUE(run("page.paste")) << status();
    EXPECT_EQ(widths(target).size(), 2u);
    EXPECT_EQ(text_of(target, ""), "Zulu\n\n\fBravo\n\n\f");

    // Back into the protected document itself, which stays protected.
    state.active_tab = 0;
    ASSERT_TRUE(run("page.paste")) << status();
    EXPECT_EQ(widths(source).size(), 4u);
    EXPECT_EQ(text_of(source, "secret"), "Alpha\n\n\fBravo\n\n\fBravo\n\n\fCharlie\n\n\f");
    EXPECT_EQ(kv::testsupport::run_command("qpdf --requires-password " +
                                           shell_quote((dir / "current.pdf").string()))
                  .exit_status,
              0);
}

TEST_F(PageTransfer, InsertsPickedFilesInOrderAfterTheSelection) {
    const fs::path two = dir / "two.pdf";
    const fs::path one = dir / "one.pdf";
    std::ofstream(two, std::ios::binary) << pdf_with_widths({700, 800});
    std::ofstream(one, std::ios::binary) << pdf_with_widths({900});
    std::ofstream(dir / "junk.pdf", std::ios::binary) << "not a PDF";

    state.commands.preset_picker_paths = std::vector<std::string>{"x"};
    run("page.insert");
    EXPECT_EQ(status(), "Open a document first");

    const DocId b = open("b.pdf", bytes_of(pdf_with_widths({500, 600})));
    state.tabs[0].selected_pages = {0};
    state.commands.preset_picker_paths = std::vector<std::string>{
        two.string(), (dir / "missing.pdf").string(), (dir / "junk.pdf").string(), one.string()};
    ASSERT_TRUE(run("page.insert"));
    answer_pickers();
    EXPECT_EQ(widths(b), (std::vector<int>{500, 700, 800, 900, 600}));
    EXPECT_EQ(state.tabs[0].selected_pages, (std::set<std::uint64_t>{1, 2, 3}));
    EXPECT_FALSE(state.file_dialog_open->load());

    // At a gap of the page grid, through the deferred tab action.
    state.commands.preset_picker_paths = std::vector<std::string>{one.string()};
    request_tab_action(state, {kInsertPagesAt, 0, 0, {}});
    EXPECT_TRUE(run_pending_tab_action(state, *documents));
    answer_pickers();
    EXPECT_EQ(widths(b), (std::vector<int>{900, 500, 700, 800, 900, 600}));
    EXPECT_EQ(state.tabs[0].selected_pages, (std::set<std::uint64_t>{0}));

    // A picker answered for a document that is no longer active inserts
    // nothing.
    state.commands.preset_picker_paths = std::vector<std::string>{one.string()};
    request_tab_action(state, {kInsertPagesDefault, 0, 0, {}});
    EXPECT_TRUE(run_pending_tab_action(state, *documents));
    open("c.pdf", bytes_of(pdf_with_widths({50})));
    for (auto& outcome : state.picker_outcomes->take_all()) {
        state.file_dialog_open->store(false);
        outcome.completion(state, outcome.paths);
    }
    EXPECT_EQ(widths(b).size(), 6u);
}

TEST_F(PageTransfer, InsertReportsFilesItCannotUse) {
    const DocId b = open("b.pdf", bytes_of(pdf_with_widths({500})));
    std::vector<PickedFile> files;
    files.push_back({(dir / "gone.pdf").string(), tl::unexpected(std::string("No such file"))});
    insert_picked_files(state, *documents, b, files, std::nullopt);
    EXPECT_EQ(status(), "Couldn't read gone.pdf: No such file");
    files = {{(dir / "junk.pdf").string(), bytes_of("not a PDF")}};
    insert_picked_files(state, *documents, b, files, std::nullopt);
    EXPECT_NE(status(), "Couldn't read gone.pdf: No such file");
    EXPECT_FALSE(status().empty());
    EXPECT_EQ(widths(b), (std::vector<int>{500}));
    EXPECT_TRUE(state.tabs[0].selected_pages.empty());
}

// Red in the left half under layer "Red", blue in the right half under
// layer "Blue"; both shown at first.
SavedBytes two_coloured_layers() {
    return kv::testsupport::build_pdf(R"(%PDF-1.7
1 0 obj << /Type /Catalog /Pages 2 0 R
  /OCProperties << /OCGs [5 0 R 6 0 R] /D << /Order [5 0 R 6 0 R] >> >> >> endobj
2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj
3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100]
  /Resources << /Properties << /R 5 0 R /B 6 0 R >> >> /Contents 7 0 R >> endobj
5 0 obj << /Type /OCG /Name (Red) >> endobj
6 0 obj << /Type /OCG /Name (Blue) >> endobj
7 0 obj << /Length {{length}} >> stream
/OC /R BDC 1 0 0 rg 0 0 100 100 re f EMC
/OC /B BDC 0 0 1 rg 100 0 100 100 re f EMC
endstream endobj
{{xref}}
trailer << /Size {{size}} /Root 1 0 R >>
{{startxref}})")
        .shared();
}

// Red, green and blue of a pixel of a rendered page.
std::array<int, 3> pixel(const kv::render::RenderResult& result, std::uint32_t x, std::uint32_t y) {
    std::uint8_t rgba[4];
    std::memcpy(rgba, &result.pixels.at(static_cast<std::size_t>(y) * result.width + x), 4);
    return {rgba[0], rgba[1], rgba[2]};
}

// The first page at scale 1 from the document's own render workers.
kv::render::RenderResult render_through_pool(kv::engine::OpenDocument& doc) {
    kv::render::RenderRequest request;
    request.variant = 7;
    kv::render::submit_render_requests(*doc.render_pool, {request});
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < until) {
        if (auto result = kv::render::next_render_result(*doc.render_pool))
            if (result->request == request) return std::move(*result);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ADD_FAILURE() << "no render result";
    return {};
}

TEST_F(PageTransfer, HiddenLayerLeavesThePage) {
    const DocId id = open("layers.pdf", two_coloured_layers());
    ASSERT_EQ(session_document(state, id)->inspection.layers.size(), 2u);
    const std::array<int, 3> red{255, 0, 0}, blue{0, 0, 255}, white{255, 255, 255};
    auto first = render_through_pool(*session_document(state, id));
    ASSERT_FALSE(first.error) << *first.error;
    EXPECT_EQ(pixel(first, 50, 50), red);
    EXPECT_EQ(pixel(first, 150, 50), blue);

    EXPECT_FALSE(set_layer_shown(state, id, 0, true));   // already shown
    EXPECT_FALSE(set_layer_shown(state, id, 2, false));  // no such layer
    ASSERT_TRUE(set_layer_shown(state, id, 0, false));
    auto hidden = render_through_pool(*session_document(state, id));
    ASSERT_FALSE(hidden.error) << *hidden.error;
    EXPECT_EQ(pixel(hidden, 50, 50), white);
    EXPECT_EQ(pixel(hidden, 150, 50), blue);

    ASSERT_TRUE(set_layer_shown(state, id, 0, true));
    ASSERT_TRUE(set_layer_shown(state, id, 1, false));
    auto swapped = render_through_pool(*session_document(state, id));
    EXPECT_EQ(pixel(swapped, 50, 50), red);
    EXPECT_EQ(pixel(swapped, 150, 50), white);

    // The states outlive an edit of the document.
    ASSERT_TRUE(run("page.rotate"));
    ASSERT_TRUE(run("page.rotate_ccw"));
    auto edited = render_through_pool(*session_document(state, id));
    EXPECT_EQ(pixel(edited, 50, 50), red);
    EXPECT_EQ(pixel(edited, 150, 50), white);
}

}  // namespace
}  // namespace desktop_ui
