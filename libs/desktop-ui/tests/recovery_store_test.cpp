// The recovery snapshot store: a snapshot written, listed, read back and
// removed; damaged metadata that must not hide its snapshot; and snapshots
// of another running instance that must be left alone.

#include "desktop-ui/recovery_store.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <sstream>

#include "platform/environment.h"

namespace desktop_ui {
namespace {

namespace fs = std::filesystem;

void write_text(const fs::path& path, std::string_view text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::vector<std::string> keys_of(const std::vector<RecoveryMeta>& metas) {
    std::vector<std::string> out;
    for (const auto& m : metas) out.push_back(m.key);
    return out;
}

class RecoveryStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        base_ = fs::path(::testing::TempDir()) / ("recovery_" + std::to_string(::getpid()));
        fs::remove_all(base_);
        store_.dir = base_ / "KelvoraPDF" / "Recovery";
    }
    void TearDown() override { fs::remove_all(base_); }

    fs::path base_;
    RecoveryStore store_;
};

TEST_F(RecoveryStoreTest, SnapshotWrittenListedReadAndRemoved) {
    const std::vector<std::uint8_t> pdf = {'%', 'P', 'D', 'F', '-', '1', '.', '7', '\n', 0, 255};
    const RecoveryMeta meta{recovery_snapshot_key(1700000000, ::getpid(), 7), "Report \"Q3\".pdf",
                            "/docs/r.pdf", 1700000000, true};
    EXPECT_EQ(meta.key, fmt::format("1700000000-{}-7", ::getpid()));
    ASSERT_TRUE(write_recovery_snapshot(store_, meta, pdf));

    struct stat st {};
    ASSERT_EQ(::stat(store_.dir.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700U);
    ASSERT_EQ(::stat((store_.dir / (meta.key + ".pdf")).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600U);

    EXPECT_EQ(scan_recovery_snapshots(store_.dir), std::vector<RecoveryMeta>{meta});
    EXPECT_EQ(read_recovery_snapshot(store_, meta.key).value(), pdf);

    remove_recovery_snapshot(store_, meta.key);
    EXPECT_TRUE(scan_recovery_snapshots(store_.dir).empty());
    EXPECT_TRUE(fs::is_empty(store_.dir));
    remove_recovery_snapshot(store_, "no-such-key");  // silently nothing
    EXPECT_FALSE(read_recovery_snapshot(store_, meta.key));
}

TEST_F(RecoveryStoreTest, ScanSkipsWhatIsNoSnapshotAndFallsBackOnBadMetadata) {
    fs::create_directories(store_.dir / "c.pdf");
    write_text(store_.dir / "a.PDF", "x");
    write_text(store_.dir / ".pdf", "x");
    write_text(store_.dir / "b.txt", "x");
    write_text(store_.dir / "only.json",
               recovery_meta_write({"only", "n", std::nullopt, 1, false}));
    fs::create_symlink(store_.dir / "b.txt", store_.dir / "link.pdf");
    EXPECT_TRUE(scan_recovery_snapshots(store_.dir).empty());
    EXPECT_TRUE(fs::exists(store_.dir / "only.json"));

    write_text(store_.dir / "x.pdf", "%PDF");
    fs::last_write_time(store_.dir / "x.pdf",
                        fs::file_time_type::clock::now() - std::chrono::hours(1));
    write_text(store_.dir / "y.pdf", "%PDF");
    write_text(store_.dir / "y.json", recovery_meta_write({"other", "n", std::nullopt, 1, false}));
    const auto found = scan_recovery_snapshots(store_.dir);
    ASSERT_EQ(found.size(), 2U);
    for (const auto& meta : found) {
        EXPECT_EQ(meta.name, meta.key + ".pdf");
        EXPECT_EQ(meta.path, std::nullopt);
        EXPECT_FALSE(meta.encrypted);
        EXPECT_GT(meta.saved_at, 1'600'000'000U);  // the file's own time
    }
    EXPECT_EQ(keys_of(found), (std::vector<std::string>{"y", "x"}));  // newest first
}

TEST_F(RecoveryStoreTest, NewestFirstWithTiesInListingOrder) {
    for (const auto& [key, time] :
         {std::pair<std::string, std::uint64_t>{"k5", 5}, {"k9a", 9}, {"k9b", 9}}) {
        ASSERT_TRUE(write_recovery_snapshot(store_, {key, key, std::nullopt, time, false},
                                            std::vector<std::uint8_t>{'%'}));
    }
    std::vector<std::string> listed;
    for (const auto& e : fs::directory_iterator(store_.dir)) {
        if (e.path().extension() == ".pdf") listed.push_back(e.path().stem().string());
    }
    std::vector<std::string> nines;
    for (const auto& k : listed) {
        if (k != "k5") nines.push_back(k);
    }
    nines.push_back("k5");
    EXPECT_EQ(keys_of(scan_recovery_snapshots(store_.dir)), nines);
}

TEST_F(RecoveryStoreTest, EnsureMetaKeepsAMatchingFileAndRepairsOthers) {
    const RecoveryMeta stale{"k", "old name", "/old.pdf", 1, false};
    ASSERT_TRUE(write_recovery_snapshot(store_, stale, std::vector<std::uint8_t>{'%'}));
    ensure_recovery_meta(store_, {"k", "new name", "/new.pdf", 2, false});
    EXPECT_EQ(scan_recovery_snapshots(store_.dir), std::vector<RecoveryMeta>{stale});

    write_text(store_.dir / "k.json", "{broken");
    const RecoveryMeta fresh{"k", "new name", std::nullopt, 2, true};
    ensure_recovery_meta(store_, fresh);
    EXPECT_EQ(scan_recovery_snapshots(store_.dir), std::vector<RecoveryMeta>{fresh});
}

TEST_F(RecoveryStoreTest, KeysThatAreNoPlainNameAreRefused) {
    for (const char* key : {"", "..", "../escape", "a/b"}) {
        EXPECT_FALSE(write_recovery_snapshot(store_, {key, "n", std::nullopt, 1, false},
                                             std::vector<std::uint8_t>{}))
            << key;
        EXPECT_FALSE(read_recovery_snapshot(store_, key)) << key;
    }
    EXPECT_FALSE(fs::exists(base_ / "KelvoraPDF" / "escape.pdf"));
}

TEST_F(RecoveryStoreTest, SnapshotsOfAnotherRunningInstanceAreLeftAlone) {
    // A child of this test runs the same program file, as a second instance would.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::pause();
        ::_exit(0);
    }
    const std::string live_key = recovery_snapshot_key(1700000000, child, 1);
    const std::string own_key = recovery_snapshot_key(1700000001, ::getpid(), 1);
    const std::string dead_key = recovery_snapshot_key(1700000002, 999'999'999, 1);
    for (const auto& key : {live_key, own_key, dead_key}) {
        ASSERT_TRUE(write_recovery_snapshot(store_, {key, key, std::nullopt, 1, false},
                                            std::vector<std::uint8_t>{'%'}));
    }
    EXPECT_TRUE(snapshot_of_live_instance(live_key));
    const auto keys = keys_of(scan_recovery_snapshots(store_.dir));
    EXPECT_EQ(std::count(keys.begin(), keys.end(), live_key), 0);
    EXPECT_EQ(keys.size(), 2U);
    remove_recovery_snapshot(store_, live_key);
    EXPECT_TRUE(fs::exists(store_.dir / (live_key + ".pdf")));

    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    EXPECT_FALSE(snapshot_of_live_instance(live_key));
    EXPECT_EQ(scan_recovery_snapshots(store_.dir).size(), 3U);
    remove_recovery_snapshot(store_, live_key);
    EXPECT_FALSE(fs::exists(store_.dir / (live_key + ".pdf")));
}

TEST(RecoveryDir, FollowsTheDataFolderAndIsNotCreated) {
    const auto saved_data = platform::env_text("XDG_DATA_HOME");
    const auto saved_home = platform::env_text("HOME");
    const auto base =
        fs::path(::testing::TempDir()) / ("recovery_dir_" + std::to_string(::getpid()));
    ::setenv("XDG_DATA_HOME", base.c_str(), 1);
    EXPECT_EQ(recovery_dir(), base / "KelvoraPDF" / "Recovery");
    EXPECT_FALSE(fs::exists(base));
    const auto startup = startup_recovery();
    ASSERT_TRUE(startup.store);
    EXPECT_TRUE(startup.snapshots.empty());

    ::unsetenv("XDG_DATA_HOME");
    ::unsetenv("HOME");
    EXPECT_EQ(recovery_dir(), std::nullopt);
    EXPECT_FALSE(startup_recovery().store);

    if (saved_data) ::setenv("XDG_DATA_HOME", saved_data->c_str(), 1);
    if (saved_home) ::setenv("HOME", saved_home->c_str(), 1);
}

}  // namespace
}  // namespace desktop_ui
