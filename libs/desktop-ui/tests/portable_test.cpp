#include "desktop-ui/portable.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>

namespace desktop_ui {
namespace {

namespace fs = std::filesystem;

class PortableTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::random_device rd;
        dir_ = fs::temp_directory_path() / ("kv-portable-" + std::to_string(rd()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    void touch(const fs::path& p) { std::ofstream(p) << ""; }

    fs::path dir_;
};

TEST_F(PortableTest, NoFolderOrNoMarkerIsNotPortableWithoutReason) {
    const auto none = portable_mode_status(std::nullopt);
    EXPECT_FALSE(none.is_portable());
    EXPECT_FALSE(none.reason);
    const auto unmarked = portable_mode_status(dir_);
    EXPECT_FALSE(unmarked.is_portable());
    EXPECT_FALSE(unmarked.reason);
    EXPECT_FALSE(fs::exists(dir_ / "KelvoraPDFData"));
}

TEST_F(PortableTest, MarkerMakesWritableDataFolderTheSettingsFolder) {
    touch(dir_ / "KelvoraPDF.portable");
    const auto mode = portable_mode_status(dir_);
    ASSERT_TRUE(mode.is_portable());
    EXPECT_EQ(*mode.settings_folder, dir_ / "KelvoraPDFData");
    EXPECT_FALSE(mode.reason);
    EXPECT_TRUE(fs::is_directory(dir_ / "KelvoraPDFData"));
    EXPECT_FALSE(fs::exists(dir_ / "KelvoraPDFData" / ".write-test"));
}

TEST_F(PortableTest, MarkerChoice) {
    // A folder with the first marker's name is no marker.
    fs::create_directory(dir_ / "portable.txt");
    EXPECT_FALSE(find_portable_marker(dir_));
    touch(dir_ / "KelvoraPDF.portable");
    EXPECT_EQ(find_portable_marker(dir_), dir_ / "KelvoraPDF.portable");
    // Both present as files: the first one is reported.
    fs::remove(dir_ / "portable.txt");
    touch(dir_ / "portable.txt");
    EXPECT_EQ(find_portable_marker(dir_), dir_ / "portable.txt");
}

TEST_F(PortableTest, UnwritableDataFolderGivesReason) {
    touch(dir_ / "portable.txt");
    // A plain file where the data folder belongs cannot become the folder.
    touch(dir_ / "KelvoraPDFData");
    const auto mode = portable_mode_status(dir_);
    EXPECT_FALSE(mode.is_portable());
    ASSERT_TRUE(mode.reason);
    EXPECT_EQ(mode.reason->marker, dir_ / "portable.txt");
    EXPECT_EQ(mode.reason->data_folder, dir_ / "KelvoraPDFData");
    EXPECT_FALSE(mode.reason->error.empty());
    const auto text = portable_refusal_log_text(*mode.reason);
    EXPECT_EQ(text, "portable mode is off: " + (dir_ / "portable.txt").string() +
                        " was found, but " + (dir_ / "KelvoraPDFData").string() +
                        " can't be written (" + mode.reason->error +
                        "); settings are kept in the user folder instead");
}

TEST(PortableProcess, ProgramFolderIsTheTestBinarysFolder) {
    const auto folder = program_folder();
    ASSERT_TRUE(folder);
    EXPECT_TRUE(fs::exists(*folder / "kv_desktop-ui_tests"));
    // The decision is made once and shared.
    EXPECT_EQ(&portable_mode(), &portable_mode());
}

}  // namespace
}  // namespace desktop_ui
