// The command layer against the real document session: rotate a page of a
// real PDF, undo, rotate again, save it under a new name through the picker
// (answered in advance), reopen the file and compare with qpdf.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "desktop-ui/app/app_state.h"
#include "desktop-ui/commands/app_commands.h"
#include "desktop-ui/commands/document_access.h"
#include "testsupport/commands.h"
#include "testsupport/pdf_builder.h"

namespace desktop_ui {
namespace {

namespace fs = std::filesystem;
using kv::testsupport::run_command;
using kv::testsupport::shell_quote;

SavedBytes read_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::make_shared<const std::vector<std::uint8_t>>(std::istreambuf_iterator<char>(in),
                                                             std::istreambuf_iterator<char>());
}

// Page count and each page's /Rotate as qpdf reads the file.
std::vector<int> qpdf_rotations(const fs::path& file) {
    const auto out =
        run_command("qpdf --json --json-key=pages --json-key=qpdf " + shell_quote(file.string()));
    const auto json = nlohmann::json::parse(out.output);
    std::vector<int> rotations;
    for (const auto& page : json["pages"]) {
        const auto& object = json["qpdf"][1]["obj:" + page["object"].get<std::string>()]["value"];
        rotations.push_back(object.contains("/Rotate") ? object["/Rotate"].get<int>() : 0);
    }
    return rotations;
}

void write_two_pages(const fs::path& file) {
    const auto pdf = kv::testsupport::build_pdf(R"(%PDF-1.7
1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj
2 0 obj << /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >> endobj
3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 5 0 R >> endobj
4 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 5 0 R >> endobj
5 0 obj << /Length {{length}} >> stream
0 0 1 rg 72 72 200 100 re f
endstream endobj
{{xref}}
trailer << /Size {{size}} /Root 1 0 R >>
{{startxref}})");
    std::ofstream(file, std::ios::binary) << pdf.text;
}

TEST(EngineRoundTrip, RotateUndoSaveAsReopen) {
    const fs::path dir = fs::temp_directory_path() / ("kv_roundtrip_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path source = dir / "two.pdf";
    write_two_pages(source);
    ASSERT_EQ(qpdf_rotations(source), (std::vector<int>{0, 0}));

    AppState state;
    const kv::engine::DocumentSession settings;
    auto loaded = kv::engine::load_open_document(kv::engine::make_load_context(settings), "two.pdf",
                                                 source.string(), read_bytes(source), std::nullopt);
    ASSERT_TRUE(loaded);
    const DocId id = 1;
    adopt_session_document(state, id, std::move(*loaded));
    view::DocView tab;
    tab.doc_id = id;
    tab.page_count = session_document(state, id)->inspection.pages.size();
    ASSERT_EQ(tab.page_count, 2u);
    state.tabs.push_back(std::move(tab));
    state.active_tab = 0;
    auto documents = engine_document_service(state);
    const auto& pages = [&]() -> const auto& {
        return session_document(state, id)->inspection.pages;
    };

    ASSERT_TRUE(run_command(state, *documents, "page.rotate")) << state.status.value_or("");
    EXPECT_EQ(pages()[0].rotation, 90) << state.status.value_or("");
    ASSERT_TRUE(run_command(state, *documents, "edit.undo"));
    EXPECT_EQ(state.status, "Undid Rotate page");
    EXPECT_EQ(pages()[0].rotation, 0);
    ASSERT_TRUE(run_command(state, *documents, "page.rotate"));
    EXPECT_TRUE(session_document(state, id)->modified);

    // A write that fails leaves the document as it was: modified, same bytes.
    const auto bytes_before = session_document(state, id)->bytes;
    const std::string unwritable = (dir / "missing-folder" / "x.pdf").string();
    state.commands.preset_picker_paths = std::vector<std::string>{unwritable};
    ASSERT_TRUE(run_command(state, *documents, "file.save_as"));
    for (auto& outcome : state.picker_outcomes->take_all()) {
        state.file_dialog_open->store(false);
        if (!outcome.paths.empty()) outcome.completion(state, outcome.paths);
    }
    EXPECT_TRUE(state.status.value_or("").starts_with("Couldn't save " + unwritable + ": "))
        << *state.status;
    EXPECT_TRUE(session_document(state, id)->modified);
    EXPECT_EQ(session_document(state, id)->bytes, bytes_before);
    EXPECT_EQ(session_document(state, id)->path, source.string());

    const fs::path target = dir / "rotated.pdf";
    state.commands.preset_picker_paths = std::vector<std::string>{target.string()};
    ASSERT_TRUE(run_command(state, *documents, "file.save_as"));
    // What the frame does with a picker's answer.
    for (auto& outcome : state.picker_outcomes->take_all()) {
        state.file_dialog_open->store(false);
        if (!outcome.paths.empty()) outcome.completion(state, outcome.paths);
    }
    EXPECT_EQ(state.status, "Saved rotated.pdf");
    EXPECT_FALSE(session_document(state, id)->modified);
    EXPECT_EQ(session_document(state, id)->path, target.string());
    EXPECT_TRUE(state.file_watch.stamps.count(id));

    EXPECT_EQ(qpdf_rotations(target), (std::vector<int>{90, 0}));
    EXPECT_EQ(qpdf_rotations(source), (std::vector<int>{0, 0}));  // the original is untouched
    auto reopened =
        kv::engine::load_open_document(kv::engine::make_load_context(settings), "rotated.pdf",
                                       target.string(), read_bytes(target), std::nullopt);
    ASSERT_TRUE(reopened);
    ASSERT_EQ(reopened->inspection.pages.size(), 2u);
    EXPECT_EQ(reopened->inspection.pages[0].rotation, 90);
    fs::remove_all(dir);
}

TEST(EngineRoundTrip, PermissionsOfAnEncryptedDocumentDecideAvailability) {
    const fs::path dir =
        fs::temp_directory_path() / ("kv_permissions_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    write_two_pages(dir / "plain.pdf");
    const fs::path locked = dir / "locked.pdf";
    // Assembling allowed, changing the content not.
    ASSERT_EQ(
        run_command("qpdf --encrypt user owner 256 --modify=assembly -- " +
                    shell_quote((dir / "plain.pdf").string()) + " " + shell_quote(locked.string()))
            .exit_status,
        0);
    const kv::engine::DocumentSession settings;
    auto opened =
        kv::engine::load_open_document(kv::engine::make_load_context(settings), "locked.pdf",
                                       locked.string(), read_bytes(locked), std::string("user"));
    ASSERT_TRUE(opened);
    const DocumentFacts facts = facts_of(*opened);
    EXPECT_TRUE(facts.encrypted);
    EXPECT_FALSE(facts.read_only);
    EnableContext context;
    context.document = &facts;
    EXPECT_TRUE(is_enabled(*find_command("page.rotate"), context));
    EXPECT_FALSE(is_enabled(*find_command("edit.text"), context));
    EXPECT_TRUE(is_enabled(*find_command("protect.unlock"), context));

    auto as_owner =
        kv::engine::load_open_document(kv::engine::make_load_context(settings), "locked.pdf",
                                       locked.string(), read_bytes(locked), std::string("owner"));
    ASSERT_TRUE(as_owner);
    const DocumentFacts owner = facts_of(*as_owner);
    context.document = &owner;
    EXPECT_TRUE(is_enabled(*find_command("edit.text"), context));
    EXPECT_FALSE(is_enabled(*find_command("protect.unlock"), context));
    fs::remove_all(dir);
}

}  // namespace
}  // namespace desktop_ui

namespace desktop_ui {
namespace {

TEST(EngineRoundTrip, LinksFromAddressesAndRemovingThemAll) {
    const fs::path dir = fs::temp_directory_path() / ("kv_links_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path source = dir / "address.pdf";
    {
        const auto pdf = kv::testsupport::build_pdf(R"(%PDF-1.7
1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj
2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj
3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R
  /Resources << /Font << /F1 5 0 R >> >> >> endobj
4 0 obj << /Length {{length}} >> stream
BT /F1 12 Tf 72 700 Td (Read more at https://example.org/guide today.) Tj ET
endstream endobj
5 0 obj << /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >> endobj
{{xref}}
trailer << /Size {{size}} /Root 1 0 R >>
{{startxref}})");
        std::ofstream(source, std::ios::binary) << pdf.text;
    }
    AppState state;
    const kv::engine::DocumentSession settings;
    auto loaded =
        kv::engine::load_open_document(kv::engine::make_load_context(settings), "address.pdf",
                                       source.string(), read_bytes(source), std::nullopt);
    ASSERT_TRUE(loaded);
    const DocId id = 1;
    adopt_session_document(state, id, std::move(*loaded));
    view::DocView tab;
    tab.doc_id = id;
    tab.page_count = 1;
    state.tabs.push_back(std::move(tab));
    state.active_tab = 0;
    auto documents = engine_document_service(state);

    ASSERT_TRUE(run_command(state, *documents, "edit.remove_links"));
    EXPECT_EQ(state.status, "No links to remove");
    ASSERT_TRUE(run_command(state, *documents, "edit.links_from_urls"));
    EXPECT_EQ(state.status, "Created 1 link");
    ASSERT_EQ(session_document(state, id)->links.size(), 1u);
    // The address is linked now: a second run finds nothing.
    ASSERT_TRUE(run_command(state, *documents, "edit.links_from_urls"));
    EXPECT_EQ(state.status, "No unlinked web addresses were found in the text");
    ASSERT_TRUE(run_command(state, *documents, "edit.remove_links"));
    EXPECT_EQ(state.status, "Removed 1 link");
    EXPECT_TRUE(session_document(state, id)->links.empty());
    fs::remove_all(dir);
}

}  // namespace
}  // namespace desktop_ui
