#include "orvane-app/single_instance.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/local_socket.h"
#include "testsupport/files.h"

namespace fs = std::filesystem;
using orvane_app::ElectionResult;

namespace {

using kv::testsupport::read_file;

fs::path fresh_dir(const std::string& name) {
    return kv::testsupport::fresh_temp_dir("kv-si-" + name);
}

// Waits until the queue holds `count` paths (or two seconds pass).
std::vector<std::string> wait_for(orvane_app::InstanceQueue& queue, size_t count) {
    std::vector<std::string> got;
    for (int i = 0; i < 200 && got.size() < count; ++i) {
        auto more = queue.take();
        got.insert(got.end(), more.begin(), more.end());
        if (got.size() < count) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return got;
}

TEST(SingleInstance, SocketNames) {
    using O = std::optional<std::string>;
    EXPECT_EQ(orvane_app::instance_socket_name(O{":0"}, false), "instance-0.sock");
    EXPECT_EQ(orvane_app::instance_socket_name(O{"wayland-1"}, false), "instance-wayland-1.sock");
    EXPECT_EQ(orvane_app::instance_socket_name(O{"RDP-Tcp#3"}, false), "instance-RDP-Tcp3.sock");
    EXPECT_EQ(orvane_app::instance_socket_name(O{std::string(40, 'a')}, false),
              "instance-" + std::string(32, 'a') + ".sock");
    EXPECT_EQ(orvane_app::instance_socket_name(O{}, false), "instance.sock");
    EXPECT_EQ(orvane_app::instance_socket_name(O{":."}, true), "portable-instance.sock");
    EXPECT_EQ(orvane_app::instance_socket_name(O{":1"}, true), "portable-instance-1.sock");
}

TEST(SingleInstance, OpenRequests) {
    EXPECT_EQ(orvane_app::open_request_line({"/a \"q\".pdf", "/\xC3\xA9\\.pdf"}),
              "{\"open\":[\"/a \\\"q\\\".pdf\",\"/\xC3\xA9\\\\.pdf\"]}\n");
    using V = std::vector<std::string>;
    EXPECT_EQ(
        orvane_app::parse_open_request("{\"open\":[\"/a\",\"/b\"],\"page\":3}\r\n\xE3\x80\x80"),
        (V{"/a", "/b"}));
    for (const char* bad : {R"({"open":[]})", R"({"open":[""]})", R"({"open":"/a"})", R"(["/a"])",
                            "nonsense", R"({"open":["/a"]} x)", R"({"open":["/a",1]})", ""}) {
        auto r = orvane_app::parse_open_request(bad);
        ASSERT_FALSE(r) << bad;
        EXPECT_EQ(r.error(), "not an open request");
    }
}

TEST(SingleInstance, StaleSocketIsReplacedAndBadRequestsDoNotStopTheListener) {
    const fs::path dir = fresh_dir("stale");
    const fs::path sock = dir / "KelvoraPDF" / "instance.sock";
    fs::create_directories(sock.parent_path());
    {
        auto dead = platform::LocalListener::bind(sock);
        ASSERT_TRUE(dead);
    }  // a killed server leaves its file
    orvane_app::InstanceTimings fast;
    fast.failure_pause = std::chrono::milliseconds(1);
    auto first = orvane_app::single_instance_election({}, false, sock, fast);
    ASSERT_EQ(first.result, ElectionResult::Listening);
    ASSERT_TRUE(first.queue);
    int wakes = 0;
    first.queue->set_waker([&] { ++wakes; });

    for (const std::string& bad : std::vector<std::string>{"[1]\n", "{\"open\":[]}\n", "\xFF\n"}) {
        auto c = platform::connect_local(sock);
        ASSERT_TRUE(c);
        ASSERT_TRUE(c->write_all(bad));
        auto reply = c->read_line(16);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->text, "") << bad;  // no answer, the connection is closed
    }
    // a launch allowed to hand off is confirmed and its paths are queued
    auto second = orvane_app::single_instance_election({"/x/a.pdf", "/x/b.pdf"}, true, sock, fast);
    EXPECT_EQ(second.result, ElectionResult::HandedOff);
    EXPECT_EQ(wait_for(*first.queue, 2), (std::vector<std::string>{"/x/a.pdf", "/x/b.pdf"}));
    EXPECT_EQ(wakes, 1);
    // a launch that may not hand off opens its own window and sends nothing
    auto third = orvane_app::single_instance_election({"/x/c.pdf"}, false, sock, fast);
    EXPECT_EQ(third.result, ElectionResult::Standalone);
    EXPECT_TRUE(third.other_instance_running);
    EXPECT_FALSE(orvane_app::take_instance_requests(*first.queue));
}

// A launch that opens its own window only checks whether a program answers:
// it connects and closes without a line. The server must not treat that as a
// failed request and pause, or the next real hand-off would time out.
TEST(SingleInstance, ProbeConnectionIsNotAFailure) {
    const fs::path dir = fresh_dir("probe");
    const fs::path sock = dir / "KelvoraPDF" / "instance.sock";
    fs::create_directories(sock.parent_path());
    orvane_app::InstanceTimings server;
    server.failure_pause = std::chrono::seconds(60);
    auto first = orvane_app::single_instance_election({}, false, sock, server);
    ASSERT_EQ(first.result, ElectionResult::Listening);
    {
        auto probe = platform::connect_local(sock);
        ASSERT_TRUE(probe);
    }
    orvane_app::InstanceTimings client;
    client.io_timeout = std::chrono::seconds(3);
    auto second = orvane_app::single_instance_election({"/x/a.pdf"}, true, sock, client);
    EXPECT_EQ(second.result, ElectionResult::HandedOff);
    EXPECT_EQ(wait_for(*first.queue, 1), (std::vector<std::string>{"/x/a.pdf"}));
}

TEST(SingleInstance, SilentServerTimesOut) {
    const fs::path dir = fresh_dir("silent");
    const fs::path sock = dir / "KelvoraPDF" / "instance.sock";
    fs::create_directories(sock.parent_path());
    auto listener = platform::LocalListener::bind(sock);
    ASSERT_TRUE(listener);
    orvane_app::InstanceTimings fast;
    fast.io_timeout = std::chrono::milliseconds(100);
    auto outcome = orvane_app::single_instance_election(
        {"/a.pdf"}, true, sock, fast);  // accepted by the backlog, never answered
    EXPECT_EQ(outcome.result, ElectionResult::Standalone);
    EXPECT_TRUE(outcome.other_instance_running);
}

// The second launch is the real program: it hands its documents over, exits
// with 0, and leaves the running program's log file alone.
TEST(SingleInstance, SecondProcessHandsOffAndExits) {
    const fs::path program = fs::path(KV_BINARY_DIR) / "apps/orvane/KelvoraPDF";
    if (!fs::exists(program)) GTEST_SKIP() << "KelvoraPDF not built";
    const fs::path dir = fresh_dir("two");
    const fs::path runtime = dir / "run";
    fs::create_directories(runtime);
    fs::permissions(runtime, fs::perms::owner_all);
    const fs::path logs = dir / "cfg/KelvoraPDF/logs";
    fs::create_directories(logs);
    std::ofstream(logs / "mirvel.log") << "the running program's log\n";
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (dir / "cfg").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
    ::setenv("DISPLAY", ":77", 1);
    ::unsetenv("WAYLAND_DISPLAY");
    auto first =
        orvane_app::single_instance_election({}, false, orvane_app::instance_socket_path(false));
    ASSERT_EQ(first.result, ElectionResult::Listening);

    auto run = [&](std::vector<std::string> args) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            if (::chdir(dir.c_str()) != 0) ::_exit(126);
            std::vector<char*> argv{const_cast<char*>(program.c_str())};
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(program.c_str(), argv.data());
            ::_exit(127);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    EXPECT_EQ(run({"a.pdf", "sub/../b.pdf"}), 0);
    EXPECT_EQ(wait_for(*first.queue, 2),
              (std::vector<std::string>{(dir / "a.pdf").string(), (dir / "b.pdf").string()}));
    EXPECT_EQ(read_file(logs / "mirvel.log"), "the running program's log\n");
    EXPECT_FALSE(fs::exists(logs / "mirvel.1.log"));

    // with an option it opens its own window (no display here: exit 1) and sends nothing
    EXPECT_EQ(run({"--new-window", "c.pdf"}), 1);
    EXPECT_FALSE(orvane_app::take_instance_requests(*first.queue));
    EXPECT_EQ(read_file(logs / "mirvel.log"), "the running program's log\n");
}

}  // namespace
