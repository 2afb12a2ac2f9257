#include "platform/atomic_write.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "testsupport/files.h"

namespace fs = std::filesystem;

namespace {

std::size_t count_entries(const fs::path& dir) {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++n;
    return n;
}

TEST(AtomicWrite, ReplacesTheTargetAndLeavesNoTemporaryFile) {
    const fs::path dir = kv::testsupport::fresh_temp_dir("kv-atomic-replace");
    const fs::path target = dir / "report.pdf";
    ASSERT_TRUE(platform::write_file_atomic(target, "first"));
    ASSERT_TRUE(platform::write_file_atomic(target, "second, longer"));
    EXPECT_EQ(kv::testsupport::read_file(target), "second, longer");
    ASSERT_TRUE(platform::write_file_atomic(dir / "empty", ""));
    EXPECT_TRUE(fs::exists(dir / "empty"));
    EXPECT_EQ(fs::file_size(dir / "empty"), 0u);
    EXPECT_EQ(count_entries(dir), 2u);
}

TEST(AtomicWrite, ExactModeWhenAskedFor) {
    const fs::path dir = kv::testsupport::fresh_temp_dir("kv-atomic-mode");
    ASSERT_TRUE(platform::write_file_atomic(dir / "secret", "x", {0600}));
    struct stat st {};
    ASSERT_EQ(::stat((dir / "secret").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(AtomicWrite, ReplacementKeepsTheModeOfTheFileItReplaces) {
    const fs::path dir = kv::testsupport::fresh_temp_dir("kv-atomic-keep-mode");
    const fs::path target = dir / "private.pdf";
    ASSERT_TRUE(platform::write_file_atomic(target, "old", {0600}));
    const mode_t old_umask = ::umask(022);
    const auto replaced = platform::write_file_atomic(target, "new");
    const auto fresh = platform::write_file_atomic(dir / "fresh.pdf", "new");
    ::umask(old_umask);
    ASSERT_TRUE(replaced);
    ASSERT_TRUE(fresh);
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(kv::testsupport::read_file(target), "new");
    ASSERT_EQ(::stat((dir / "fresh.pdf").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

TEST(AtomicWrite, TargetWithoutFolderIsWrittenInTheCurrentFolder) {
    const fs::path dir = kv::testsupport::fresh_temp_dir("kv-atomic-cwd");
    const fs::path before = fs::current_path();
    fs::current_path(dir);
    const auto written = platform::write_file_atomic("out.pdf", "bytes");
    fs::current_path(before);
    ASSERT_TRUE(written);
    EXPECT_EQ(kv::testsupport::read_file(dir / "out.pdf"), "bytes");
    EXPECT_EQ(platform::atomic_write_temporary_path("out.pdf", 0x1f).string(),
              "./.out.pdf.orvane-000000000000001f.tmp");
}

TEST(AtomicWrite, FailedRenameKeepsTheTargetAndRemovesTheTemporaryFile) {
    // A non-empty folder at the target cannot be replaced by a file: the rename
    // fails after the bytes were written and flushed.
    const fs::path dir = kv::testsupport::fresh_temp_dir("kv-atomic-rename");
    const fs::path target = dir / "taken";
    fs::create_directories(target / "inside");
    const auto written = platform::write_file_atomic(target, "new content");
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error().kind, platform::AtomicWriteError::Kind::System);
    EXPECT_TRUE(fs::is_directory(target / "inside"));
    EXPECT_EQ(count_entries(dir), 1u);
}

TEST(AtomicWrite, MissingFolderFailsWithTheCreationError) {
    const fs::path dir = kv::testsupport::fresh_temp_dir("kv-atomic-missing");
    const auto written = platform::write_file_atomic(dir / "no" / "such" / "file", "x");
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error().code, std::make_error_code(std::errc::no_such_file_or_directory));
    EXPECT_FALSE(written.error().message().empty());
}

TEST(AtomicWrite, TemporaryNameStems) {
    struct Case {
        std::string name;
        std::string stem;
    };
    std::string three_byte;
    for (int i = 0; i < 60; ++i) three_byte += "\xE2\x82\xAC";  // U+20AC, 3 bytes
    const Case cases[] = {
        {"report.pdf", "report.pdf"},
        {std::string(200, 'a'), std::string(128, 'a')},
        {std::string(128, 'b'), std::string(128, 'b')},
        {three_byte, three_byte.substr(0, 42 * 3)},
        {"bad\xFFname", "save"},
        {"cut\xE2\x82", "save"},
    };
    for (const auto& c : cases) {
        const auto path = platform::atomic_write_temporary_path(fs::path("/d") / c.name, 0xabc);
        EXPECT_EQ(path.string(), "/d/." + c.stem + ".orvane-0000000000000abc.tmp") << c.name;
    }
    EXPECT_EQ(platform::atomic_write_temporary_path("/d/", 1).string(),
              "/d/.save.orvane-0000000000000001.tmp");
}

TEST(AtomicWrite, ConcurrentNamesDiffer) {
    // Consecutive calls move the key on, so one call's names never repeat the
    // last call's: writing many files in a row never meets its own leftovers.
    EXPECT_NE(platform::siphash13_u64(1, 2, 0), platform::siphash13_u64(2, 2, 0));
    EXPECT_NE(platform::siphash13_u64(1, 2, 0), platform::siphash13_u64(1, 2, 1));
    const fs::path dir = kv::testsupport::fresh_temp_dir("kv-atomic-many");
    for (int i = 0; i < 50; ++i)
        ASSERT_TRUE(platform::write_file_atomic(dir / "same", std::to_string(i)));
    EXPECT_EQ(kv::testsupport::read_file(dir / "same"), "49");
    EXPECT_EQ(count_entries(dir), 1u);
}

}  // namespace
