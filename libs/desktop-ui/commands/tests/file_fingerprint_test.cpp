#include "desktop-ui/commands/file_fingerprint.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace desktop_ui {
namespace {

namespace fs = std::filesystem;

TEST(FileFingerprint, AbsentForMissingPathsAndFolders) {
    const fs::path dir = fs::temp_directory_path() / ("kv_fp_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    EXPECT_EQ(file_fingerprint((dir / "missing.pdf").string()), std::nullopt);
    EXPECT_EQ(file_fingerprint((dir / "missing.pdf").string()),
              file_fingerprint((dir / "missing.pdf").string()));
    EXPECT_EQ(file_fingerprint(dir.string()), std::nullopt);
    fs::create_directory_symlink(dir, dir / "link");
    EXPECT_EQ(file_fingerprint((dir / "link").string()), std::nullopt);

    const fs::path file = dir / "a.pdf";
    { std::ofstream(file) << "%PDF-1.4"; }
    const auto first = file_fingerprint(file.string());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->size, 8u);
    {
        std::ifstream in(file);
        std::string s;
        in >> s;
    }
    EXPECT_EQ(file_fingerprint(file.string()), first);  // reading changes nothing
    { std::ofstream(file, std::ios::app) << "x"; }
    EXPECT_NE(file_fingerprint(file.string()), first);
    // An atomic replacement of equal size and time still shows through the inode.
    const auto before = file_fingerprint(file.string());
    { std::ofstream(dir / "b.tmp") << "%PDF-1.5x"; }
    fs::rename(dir / "b.tmp", file);
    const auto after = file_fingerprint(file.string());
    ASSERT_TRUE(after);
    EXPECT_NE(after->inode, before->inode);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace desktop_ui
