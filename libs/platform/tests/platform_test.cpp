#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "platform/animation.h"
#include "platform/environment.h"
#include "platform/file_lock.h"
#include "platform/folders.h"
#include "platform/local_socket.h"
#include "platform/random.h"
#include "platform/stream.h"
#include "platform/tcp.h"
#include "testsupport/files.h"

namespace fs = std::filesystem;

namespace {

fs::path fresh_dir(const std::string& name) {
    return kv::testsupport::fresh_temp_dir("kv-platform-" + name);
}

TEST(Environment, Utf8Validation) {
    EXPECT_TRUE(platform::is_valid_utf8("plain"));
    EXPECT_TRUE(platform::is_valid_utf8("\xC3\xA9t\xC3\xA9"));
    EXPECT_FALSE(platform::is_valid_utf8("\xC3"));          // truncated
    EXPECT_FALSE(platform::is_valid_utf8("\xC0\xAF"));      // overlong
    EXPECT_FALSE(platform::is_valid_utf8("\xED\xA0\x80"));  // surrogate
    ::setenv("KV_TEST_BAD", "\xFF", 1);
    EXPECT_FALSE(platform::env_text("KV_TEST_BAD"));
    ::unsetenv("KV_TEST_BAD");
}

TEST(Folders, FollowXdgAndFallBackToHome) {
    ::setenv("HOME", "/home/u", 1);
    ::setenv("XDG_CONFIG_HOME", "/cfg", 1);
    ::setenv("XDG_DATA_HOME", "relative/not/used", 1);
    ::unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(platform::roaming_folder(), fs::path("/cfg/KelvoraPDF"));
    EXPECT_EQ(platform::local_data_folder(), fs::path("/home/u/.local/share/KelvoraPDF"));
    EXPECT_FALSE(platform::runtime_folder());
    ::setenv("XDG_RUNTIME_DIR", "/run/user/7", 1);
    EXPECT_EQ(platform::runtime_folder(), fs::path("/run/user/7/KelvoraPDF"));
}

TEST(Folders, PrivateFolderIsTightened) {
    const fs::path dir = fresh_dir("private") / "KelvoraPDF";
    fs::create_directories(dir);
    ::chmod(dir.c_str(), 0777);
    ASSERT_TRUE(platform::ensure_private_folder(dir));
    struct stat st {};
    ASSERT_EQ(::stat(dir.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    const fs::path file = dir / "plain";
    {
        std::FILE* f = std::fopen(file.c_str(), "w");
        std::fclose(f);
    }
    EXPECT_FALSE(platform::ensure_private_folder(file));
}

TEST(FileLock, SecondHolderWouldBlockUntilFirstCloses) {
    const fs::path lock = fresh_dir("lock") / "lock";
    auto a = platform::FileLock::open(lock);
    auto b = platform::FileLock::open(lock);
    ASSERT_TRUE(a && b);
    ASSERT_TRUE(a->try_lock_exclusive());
    auto blocked = b->try_lock_exclusive();
    ASSERT_FALSE(blocked);
    EXPECT_EQ(blocked.error(), std::make_error_code(std::errc::operation_would_block));
    a->close();
    EXPECT_TRUE(b->try_lock_exclusive());
}

TEST(LocalSocket, StaleSocketErrorsAreDistinguished) {
    const fs::path dir = fresh_dir("sock");
    auto missing = platform::connect_local(dir / "none.sock");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error(), std::make_error_code(std::errc::no_such_file_or_directory));
    {
        auto listener = platform::LocalListener::bind(dir / "s.sock");
        ASSERT_TRUE(listener);
        auto again = platform::LocalListener::bind(dir / "s.sock");
        ASSERT_FALSE(again);
        EXPECT_EQ(again.error(), std::make_error_code(std::errc::address_in_use));
    }
    auto refused = platform::connect_local(dir / "s.sock");  // file left behind, nobody listens
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), std::make_error_code(std::errc::connection_refused));
}

TEST(Stream, LinesAreBoundedAndKeepTheirNewline) {
    auto listener = platform::LoopbackListener::bind(0);
    ASSERT_TRUE(listener);
    auto port = listener->local_port();
    ASSERT_TRUE(port);
    std::thread client([p = *port] {
        auto s = platform::connect_loopback(p);
        ASSERT_TRUE(s);
        ASSERT_TRUE(s->write_all("one\n" + std::string(20, 'x') + "\ntail"));
    });
    auto server = listener->accept();
    ASSERT_TRUE(server);
    client.join();
    auto a = server->read_line(100);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->text, "one\n");
    EXPECT_EQ(a->end, platform::LineEnd::Newline);
    auto b = server->read_line(10);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->text, std::string(10, 'x'));
    EXPECT_EQ(b->end, platform::LineEnd::Limit);
    auto c = server->read_line(100);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->text, std::string(10, 'x') + "\n");
    auto d = server->read_line(100);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->text, "tail");
    EXPECT_EQ(d->end, platform::LineEnd::Eof);
}

TEST(Stream, ReadDeadlineEndsASilentPeer) {
    auto listener = platform::LoopbackListener::bind(0);
    ASSERT_TRUE(listener);
    auto client = platform::connect_loopback(*listener->local_port());
    ASSERT_TRUE(client);
    auto server = listener->accept();
    ASSERT_TRUE(server);
    server->set_read_deadline(std::chrono::steady_clock::now() + std::chrono::milliseconds(50));
    auto line = server->read_line(100);
    ASSERT_FALSE(line);
    EXPECT_EQ(line.error(), std::make_error_code(std::errc::timed_out));
}

TEST(Random, FillsTheWholeBuffer) {
    std::array<uint8_t, 64> a{}, b{};
    ASSERT_TRUE(platform::random_bytes(a));
    ASSERT_TRUE(platform::random_bytes(b));
    EXPECT_NE(a, b);
}

TEST(Animation, AnswerReading) {
    EXPECT_EQ(platform::parse_animation_answer("true\n"), true);
    EXPECT_EQ(platform::parse_animation_answer(" false "), false);
    EXPECT_FALSE(platform::parse_animation_answer("No such key \"enable-animations\""));
}

}  // namespace
