#include "automation/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "testsupport/files.h"

namespace fs = std::filesystem;

namespace {

std::size_t count_entries(const fs::path& dir) {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++n;
    return n;
}

TEST(AutomationWrite, MakesMissingFoldersAndReplacesKeepingTheMode) {
    const fs::path dir = kv::testsupport::fresh_temp_dir("kv-automation-write");
    const fs::path target = dir / "a" / "b" / "out.pdf";
    ASSERT_TRUE(automation::write_file_atomic(target, "first"));
    EXPECT_EQ(kv::testsupport::read_file(target), "first");
    ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
    ASSERT_TRUE(automation::write_file_atomic(target, ""));
    EXPECT_EQ(fs::file_size(target), 0u);
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(count_entries(dir / "a" / "b"), 1u);
}

TEST(AutomationWrite, RefusesFoldersAndPathsWithoutAName) {
    const fs::path dir = kv::testsupport::fresh_temp_dir("kv-automation-refuse");
    const auto folder = automation::write_file_atomic(dir, "x");
    ASSERT_FALSE(folder);
    EXPECT_EQ(folder.error().message(), dir.string() + ": is a folder, not a file");
    const fs::path dots = dir / "missing" / "..";
    const auto no_name = automation::write_file_atomic(dots, "x");
    ASSERT_FALSE(no_name);
    EXPECT_EQ(no_name.error().message(), dots.string() + ": not a file path");
    EXPECT_FALSE(fs::exists(dir / "missing"));
    EXPECT_EQ(count_entries(dir), 0u);
}

TEST(AutomationWrite, FolderThatCannotBeMadeIsNamed) {
    const fs::path dir = kv::testsupport::fresh_temp_dir("kv-automation-folder");
    std::ofstream(dir / "plain") << "file";
    const auto written = automation::write_file_atomic(dir / "plain" / "sub" / "out.pdf", "x");
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error().kind, automation::FileWriteError::Kind::Folder);
    EXPECT_EQ(written.error().message().rfind((dir / "plain" / "sub").string() + ": ", 0), 0u);
}

}  // namespace
