// The storage file of the settings: private modes, atomic replacement, the
// current and the earlier key, and damaged files that must survive.

#include "desktop-ui/settings_storage.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace desktop_ui {
namespace {

namespace fs = std::filesystem;

EnvLookup no_env() {
    return [](std::string_view) -> std::optional<std::string> { return std::nullopt; };
}

std::string read_all(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

unsigned mode_of(const fs::path& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 0777;
}

std::vector<fs::path> files_in(const fs::path& dir) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename());
    std::sort(out.begin(), out.end());
    return out;
}

class SettingsStorageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::path(::testing::TempDir()) / ("settings_storage_" + std::to_string(::getpid())) /
               "KelvoraPDF";
        fs::remove_all(dir_.parent_path());
    }
    void TearDown() override { fs::remove_all(dir_.parent_path()); }

    void write_storage(const std::string& text) {
        fs::create_directories(dir_);
        std::ofstream(dir_ / kStorageFileName, std::ios::binary) << text;
    }

    fs::path dir_;
};

TEST_F(SettingsStorageTest, SavedRecordComesBackAtTheNextStart) {
    auto storage = SettingsStorage::open(dir_);
    EXPECT_EQ(storage.notice(), std::nullopt);
    auto first = startup_settings(storage, UnitChoice::Millimetres, no_env());
    EXPECT_EQ(first.settings.units, UnitChoice::Millimetres);
    first.settings.theme = ThemeChoice::Dark;
    first.settings.recent = {{"x", dir_.string(), 1, 1}};
    ASSERT_TRUE(save_settings_to_storage(storage, first.settings, {}));

    EXPECT_EQ(mode_of(dir_), 0700U);
    EXPECT_EQ(mode_of(dir_ / kStorageFileName), 0600U);
    EXPECT_EQ(files_in(dir_),
              std::vector<fs::path>{std::string(kStorageFileName)});  // no temporary left

    auto reopened = SettingsStorage::open(dir_);
    const auto second = startup_settings(reopened, UnitChoice::Inches, no_env());
    EXPECT_EQ(second.notice, std::nullopt);
    EXPECT_EQ(second.settings.theme, ThemeChoice::Dark);
    EXPECT_EQ(second.settings.units,
              UnitChoice::Millimetres);  // the stored choice wins over the system's
    EXPECT_EQ(second.settings.recent, first.settings.recent);
}

TEST_F(SettingsStorageTest, LegacyKeyIsReadOnlyWhenTheCurrentOneIsAbsent) {
    const nlohmann::json both = {{"quillstone", R"({"theme":"Dark","units":"points"})"},
                                 {"orvane", R"({"theme":"System"})"},
                                 {"other", "kept"}};
    write_storage(both.dump());
    auto storage = SettingsStorage::open(dir_);
    auto loaded = startup_settings(storage, UnitChoice::Inches, no_env());
    EXPECT_EQ(loaded.settings.theme, ThemeChoice::System);
    EXPECT_EQ(loaded.settings.units, UnitChoice::Inches);

    write_storage(nlohmann::json{{"quillstone", R"({"theme":"Dark","units":"points"})"}}.dump());
    storage = SettingsStorage::open(dir_);
    loaded = startup_settings(storage, UnitChoice::Inches, no_env());
    EXPECT_EQ(loaded.settings.theme, ThemeChoice::Dark);
    EXPECT_EQ(loaded.settings.units, UnitChoice::Points);

    // The next save goes under the current key and leaves the legacy text.
    ASSERT_TRUE(save_settings_to_storage(storage, loaded.settings, {}));
    const auto stored = nlohmann::json::parse(read_all(dir_ / kStorageFileName));
    EXPECT_TRUE(stored.contains("orvane"));
    EXPECT_TRUE(stored.contains("quillstone"));
}

TEST_F(SettingsStorageTest, UnreadableFileIsKeptAsideNotOverwritten) {
    const std::string damaged = "{\"orvane\":\"{\\\"digital_ids\\\":[...";
    write_storage(damaged);
    auto storage = SettingsStorage::open(dir_);
    ASSERT_TRUE(storage.notice());
    auto loaded = startup_settings(storage, UnitChoice::Inches, no_env());
    EXPECT_EQ(loaded.settings.theme, ThemeChoice::Light);
    ASSERT_TRUE(loaded.notice);
    ASSERT_TRUE(save_settings_to_storage(storage, loaded.settings, {}));

    // The damaged bytes survive beside the new storage, and the notice names them.
    bool found = false;
    for (const auto& name : files_in(dir_)) {
        if (name.string().rfind("storage.json.unreadable-", 0) != 0) continue;
        found = true;
        EXPECT_EQ(read_all(dir_ / name), damaged);
        EXPECT_NE(loaded.notice->find((dir_ / name).string()), std::string::npos) << *loaded.notice;
    }
    EXPECT_TRUE(found);
}

TEST_F(SettingsStorageTest, UnreadableSettingsTextIsCopiedBeforeTheNextSave) {
    write_storage(nlohmann::json{{"orvane", "{\"trusted\":[\"-----BEGIN"}}.dump());
    auto storage = SettingsStorage::open(dir_);
    EXPECT_EQ(storage.notice(), std::nullopt);
    auto loaded = startup_settings(storage, UnitChoice::Inches, no_env());
    ASSERT_TRUE(loaded.notice);
    ASSERT_TRUE(save_settings_to_storage(storage, loaded.settings, {}));
    bool found = false;
    for (const auto& name : files_in(dir_)) {
        if (name.string().rfind("settings-unreadable-", 0) != 0) continue;
        found = true;
        EXPECT_EQ(read_all(dir_ / name), "{\"trusted\":[\"-----BEGIN");
        EXPECT_EQ(mode_of(dir_ / name), 0600U);
    }
    EXPECT_TRUE(found);
}

TEST_F(SettingsStorageTest, StorageWhoseFileCannotBeMovedAsideWritesNothing) {
    write_storage("not json");
    ::chmod(dir_.c_str(), 0500);
    if (::access(dir_.c_str(), W_OK) == 0) {
        ::chmod(dir_.c_str(), 0700);
        GTEST_SKIP() << "running as a user the folder mode does not bind";
    }
    auto storage = SettingsStorage::open(dir_);
    ::chmod(dir_.c_str(), 0700);
    ASSERT_TRUE(storage.notice());
    storage.set_string("orvane", "{}");
    EXPECT_TRUE(storage.flush());
    EXPECT_EQ(read_all(dir_ / kStorageFileName), "not json");
}

TEST(SettingsFileIo, AtomicWriteReplacesWholeAndReportsFailure) {
    const auto dir = fs::path(::testing::TempDir()) / ("atomic_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    ASSERT_TRUE(write_file_atomic(dir / "f", "first"));
    ASSERT_TRUE(write_file_atomic(dir / "f", "second"));
    EXPECT_EQ(read_all(dir / "f"), "second");
    EXPECT_EQ(files_in(dir), std::vector<fs::path>{"f"});
    const auto failed = write_file_atomic(dir / "missing" / "f", "x");
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().code, std::errc::no_such_file_or_directory);
    EXPECT_EQ(FileError{}.message(), "every temporary file name tried is taken");
    EXPECT_EQ(read_file_bounded(dir / "f", 3).error(), std::errc::file_too_large);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace desktop_ui
