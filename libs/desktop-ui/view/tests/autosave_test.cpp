#include "desktop-ui/view/autosave.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "desktop-ui/view/recovery_writer.h"
#include "desktop-ui/view/tests/view_fixtures.h"

namespace desktop_ui::view {
namespace {

namespace fs = std::filesystem;

struct AutosaveTest : ::testing::Test {
    fs::path root;
    AppState state;

    void SetUp() override {
        char pattern[] = "/tmp/kv-autosave-XXXXXX";
        root = mkdtemp(pattern);
        state.autosave.unix_clock = [] { return std::uint64_t{1700000000}; };
        state.autosave.pid = 4242;
    }
    void TearDown() override {
        state.autosave.writer.reset();
        fs::remove_all(root);
    }

    AppDocument& add_document(DocId id, bool modified, std::optional<std::string> path = {}) {
        AppDocument doc;
        doc.id = id;
        doc.doc.id = id;
        doc.doc.name = "doc" + std::to_string(id) + ".pdf";
        doc.doc.path = std::move(path);
        doc.doc.bytes = std::make_shared<const std::vector<std::uint8_t>>(
            std::vector<std::uint8_t>{'%', 'P', 'D', 'F'});
        doc.doc.modified = modified;
        doc.doc.generation = modified ? 3 : 0;
        state.documents.push_back(std::move(doc));
        state.tabs.push_back(new_document_view(id, testing::pages_of(1), DefaultView{}));
        return state.documents.back();
    }

    std::vector<std::string> files() {
        std::vector<std::string> names;
        if (!fs::exists(root / "Recovery")) return names;
        for (const auto& entry : fs::directory_iterator(root / "Recovery")) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(AutosaveTest, ChangedDocumentsAreWrittenOnceAMinuteAndMarkedAfterTheWrite) {
    install_recovery_store(state, root / "Recovery");
    EXPECT_FALSE(state.dialog);
    add_document(1, false);
    add_document(2, true, "/home/me/b.pdf");

    EXPECT_FALSE(autosave_tick(state, 59.9));
    EXPECT_TRUE(autosave_tick(state, 60.0));
    // Nothing is marked before the write is done.
    EXPECT_EQ(state.documents[1].doc.snapshot_generation, 0u);
    finish_recovery_writes(state);
    EXPECT_EQ(state.documents[1].doc.snapshot_generation, 3u);
    EXPECT_EQ(files(),
              (std::vector<std::string>{"1700000000-4242-2.json", "1700000000-4242-2.pdf"}));

    // Scanning from another run finds it with its path.
    const auto found = scan_recovery_snapshots(root / "Recovery");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].path, "/home/me/b.pdf");

    // Unchanged since: no write; a save drops it; a new change gets a new key.
    autosave_pass(state);
    EXPECT_TRUE(state.autosave.in_flight.empty());
    drop_recovery_snapshot(state, 2);
    finish_recovery_writes(state);
    EXPECT_TRUE(files().empty());
    state.autosave.unix_clock = [] { return std::uint64_t{1700000100}; };
    state.documents[1].doc.generation = 4;
    autosave_pass(state);
    finish_recovery_writes(state);
    EXPECT_EQ(files(),
              (std::vector<std::string>{"1700000100-4242-2.json", "1700000100-4242-2.pdf"}));
}

TEST_F(AutosaveTest, AFailedWriteIsTriedAgain) {
    // The recovery folder's place is taken by a file: every write fails.
    std::ofstream(root / "Recovery") << "x";
    state.recovery_folder = root / "Recovery";
    add_document(5, true);
    autosave_pass(state);
    finish_recovery_writes(state);
    EXPECT_EQ(state.documents[0].doc.snapshot_generation, 0u);
    EXPECT_TRUE(state.autosave.in_flight.empty());

    fs::remove(root / "Recovery");
    autosave_pass(state);
    finish_recovery_writes(state);
    EXPECT_EQ(state.documents[0].doc.snapshot_generation, 3u);
    EXPECT_EQ(files().size(), 2u);
}

TEST_F(AutosaveTest, ARecoveredDocumentKeepsNoPathAndItsSnapshot) {
    state.recovery_folder = root / "Recovery";
    fs::create_directories(*state.recovery_folder);
    std::ofstream(*state.recovery_folder / "1600000000-77-9.pdf") << "%PDF";
    add_document(1, false);
    const RecoveryMeta record{"1600000000-77-9", "report.pdf", "/home/me/report.pdf", 1600000000,
                              false};
    adopt_recovered_document(state, record);
    const auto& app_doc = state.documents[0];
    EXPECT_FALSE(app_doc.doc.path);
    EXPECT_EQ(app_doc.recovered_from, "/home/me/report.pdf");
    EXPECT_TRUE(app_doc.doc.modified);
    EXPECT_EQ(app_doc.doc.generation, 1u);
    EXPECT_EQ(app_doc.doc.snapshot_generation, 1u);
    // The snapshot now belongs to this run, with the metadata it lacked.
    EXPECT_EQ(state.autosave.keys.at(1), "1700000000-4242-1");
    EXPECT_EQ(files(),
              (std::vector<std::string>{"1700000000-4242-1.json", "1700000000-4242-1.pdf"}));

    // Later passes keep the key and the file the document came from.
    state.documents[0].doc.generation = 2;
    autosave_pass(state);
    finish_recovery_writes(state);
    const auto found = scan_recovery_snapshots(*state.recovery_folder);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].key, "1700000000-4242-1");
    EXPECT_EQ(found[0].path, "/home/me/report.pdf");

    // When the files were taken meanwhile, the next pass writes them anew.
    add_document(2, false);
    adopt_recovered_document(state, {"1600000000-77-3", "gone.pdf", std::nullopt, 1, false});
    autosave_pass(state);
    finish_recovery_writes(state);
    EXPECT_TRUE(fs::exists(*state.recovery_folder / "1700000000-4242-2.pdf"));
}

TEST_F(AutosaveTest, PromptOutcomesAndCleanExit) {
    state.recovery_folder = root / "Recovery";
    fs::create_directories(*state.recovery_folder);
    for (const char* key : {"1-77-1", "2-77-2"}) {
        std::ofstream(*state.recovery_folder / (std::string(key) + ".pdf")) << "%PDF";
    }
    install_recovery_store(state, *state.recovery_folder);
    EXPECT_EQ(state.dialog, DialogKind::Recovery);
    ASSERT_EQ(state.recovery_entries.size(), 2u);

    std::vector<std::string> opened;
    recover_snapshots(state, {"1-77-1", "unknown"}, [&](const RecoveryMeta& meta) {
        opened.push_back(meta.key);
        return std::optional<std::string>("not a PDF");
    });
    EXPECT_EQ(opened, (std::vector<std::string>{"1-77-1"}));
    EXPECT_EQ(state.status, "Couldn't recover 1-77-1.pdf: not a PDF");
    ASSERT_EQ(state.recovery_entries.size(), 1u);
    EXPECT_TRUE(fs::exists(*state.recovery_folder / "1-77-1.pdf"));  // offered again next time

    discard_recovery_snapshots(state, {"2-77-2"});
    EXPECT_TRUE(state.recovery_entries.empty());
    EXPECT_FALSE(fs::exists(*state.recovery_folder / "2-77-2.pdf"));

    add_document(3, true);
    autosave_pass(state);
    finish_recovery_writes(state);
    drop_all_recovery_snapshots(state, true);  // a tab is still modified
    finish_recovery_writes(state);
    EXPECT_EQ(state.autosave.keys.size(), 1u);
    drop_all_recovery_snapshots(state, false);
    finish_recovery_writes(state);
    EXPECT_TRUE(state.autosave.keys.empty());
    EXPECT_EQ(files(), (std::vector<std::string>{"1-77-1.pdf"}));
}

}  // namespace
}  // namespace desktop_ui::view
