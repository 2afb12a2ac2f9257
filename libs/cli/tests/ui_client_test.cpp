// End-to-end tests of the ui client against a scripted loopback server.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <thread>

#include "platform/tcp.h"
#include "program_runner.h"

namespace cli::test {
namespace {

using nlohmann::json;

// Accepts one connection, records each request line and answers it with
// `answer(request)`; an empty answer closes the connection instead.
class ScriptedApp {
  public:
    explicit ScriptedApp(std::function<std::string(const json&)> answer) {
        auto listener = platform::LoopbackListener::bind(0);
        if (!listener) throw std::runtime_error("no loopback listener");
        port_ = *listener->local_port();
        thread_ =
            std::thread([this, answer = std::move(answer), l = std::move(*listener)]() mutable {
                auto stream = l.accept();
                if (!stream) return;
                for (;;) {
                    auto line = stream->read_line(1 << 20);
                    if (!line || line->text.empty()) return;
                    const json request = json::parse(line->text, nullptr, false);
                    requests_.push_back(request);
                    const std::string reply = answer(request);
                    if (reply.empty() || !stream->write_all(reply + "\n")) return;
                }
            });
    }
    ~ScriptedApp() {
        if (thread_.joinable()) finish();
    }

    std::uint16_t port() const { return port_; }

    // Waits for the connection to end and gives the requests it carried. A
    // server that never saw a client is released by one empty connection.
    std::vector<json> finish() {
        if (!client_seen_) (void)platform::connect_loopback(port_);
        thread_.join();
        return requests_;
    }
    void client_ran() { client_seen_ = true; }

  private:
    std::uint16_t port_ = 0;
    bool client_seen_ = false;
    std::vector<json> requests_;
    std::thread thread_;
};

// A process that looks like the desktop program to the client: a copy of
// sleep named KelvoraPDF, owned by us and running while the test needs it.
class FakeAppProcess {
  public:
    explicit FakeAppProcess(const Scratch& scratch) {
        const auto exe = scratch.dir() / "KelvoraPDF";
        std::error_code ec;
        if (!std::filesystem::exists(exe)) {
            std::filesystem::copy_file(
                std::filesystem::exists("/usr/bin/sleep") ? "/usr/bin/sleep" : "/bin/sleep", exe,
                ec);
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            ::execl(exe.c_str(), "KelvoraPDF", "60", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // The client reads the program from /proc; wait until the exec is done.
        for (int i = 0; i < 500; ++i) {
            std::error_code link_ec;
            if (std::filesystem::read_symlink("/proc/" + std::to_string(pid_) + "/exe", link_ec)
                    .filename() == "KelvoraPDF") {
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    ~FakeAppProcess() {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    pid_t pid() const { return pid_; }

  private:
    pid_t pid_ = -1;
};

std::string auth_then(const json& request, const std::string& second) {
    if (request["method"] == "auth") return R"({"id":1,"jsonrpc":"2.0","result":{"ok":true}})";
    return second;
}

struct Exchange {
    ProgramRun run;
    std::vector<json> requests;
};

Exchange exchange(const Scratch& scratch, const std::string& second_reply,
                  std::vector<std::string> args) {
    ScriptedApp app([second_reply](const json& r) { return auth_then(r, second_reply); });
    const std::string control = scratch.path("c.json");
    FakeAppProcess process(scratch);
    write_text(control,
               json({{"pid", process.pid()}, {"port", app.port()}, {"token", "t0k"}}).dump());
    args.insert(args.begin(), {"ui", "--control", control});
    Exchange e;
    e.run = run_program(args);
    app.client_ran();
    e.requests = app.finish();
    return e;
}

TEST(UiClient, SendsTheMethodWithTypedParametersAndPrintsTheResult) {
    Scratch scratch;
    const auto e = exchange(scratch, R"({"jsonrpc":"2.0","id":2,"result":{"ok":true}})",
                            {"click", "id=17", "label=Open", "x=1.5", "text=\"12\"", "n=12",
                             "ids=[1,2]", "name=", "a=1", "a=2", "k==v"});
    ASSERT_EQ(e.run.status, 0) << e.run.err;
    EXPECT_EQ(e.run.out, "{\n  \"ok\": true\n}\n");
    ASSERT_EQ(e.requests.size(), 2u);
    EXPECT_EQ(e.requests[0],
              json::parse(R"({"id":1,"jsonrpc":"2.0","method":"auth","params":{"token":"t0k"}})"));
    EXPECT_EQ(e.requests[1]["method"], "ui.click");
    EXPECT_EQ(e.requests[1]["id"], 2);
    EXPECT_EQ(
        e.requests[1]["params"],
        json::parse(
            R"({"id":17,"label":"Open","x":1.5,"text":"12","n":12,"ids":[1,2],"name":"","a":2,"k":"=v"})"));
}

TEST(UiClient, MethodPrefixAndEmptyParameters) {
    Scratch scratch;
    const auto plain = exchange(scratch, R"({"id":2})", {"state"});
    EXPECT_EQ(plain.run.out, "null\n");
    ASSERT_EQ(plain.requests.size(), 2u);
    EXPECT_EQ(plain.requests[1]["method"], "ui.state");
    EXPECT_EQ(plain.requests[1]["params"], json::object());
    const auto dotted = exchange(scratch, R"([1])", {"ui.dock.reset"});
    EXPECT_EQ(dotted.requests[1]["method"], "ui.dock.reset");
    EXPECT_EQ(dotted.run.out, "null\n");
}

TEST(UiClient, ErrorsFromTheApp) {
    Scratch scratch;
    EXPECT_EQ(
        exchange(scratch,
                 R"({"error":{"code":-32000,"message":"ui.click: pass id, label, or x and y"}})",
                 {"click"})
            .run.err,
        "mirvel-cli: ui.click: pass id, label, or x and y\n");
    EXPECT_EQ(exchange(scratch, R"({"error":{"code":-32000}})", {"click"}).run.err,
              "mirvel-cli: error\n");
    EXPECT_EQ(exchange(scratch, "", {"state"}).run.err,
              "mirvel-cli: the app closed the connection\n");
}

TEST(UiClient, ScreenshotWrittenToOut) {
    Scratch scratch;
    const std::string shot = scratch.path("shot.png");
    const auto written = exchange(scratch, R"({"id":2,"result":{"png_base64":"aGk=","width":1}})",
                                  {"screenshot", "--out", shot});
    ASSERT_EQ(written.run.status, 0) << written.run.err;
    EXPECT_EQ(read_text(shot), "hi");
    EXPECT_EQ(json::parse(written.run.out)["png_base64"], "written to " + shot);
    const auto inline_text =
        exchange(scratch, R"({"id":2,"result":{"png_base64":"aGk="}})", {"screenshot"});
    EXPECT_EQ(json::parse(inline_text.run.out)["png_base64"], "aGk=");
    write_text(shot, "earlier");
    const auto bad = exchange(scratch, R"({"id":2,"result":{"png_base64":"a*k="}})",
                              {"screenshot", "--out", shot});
    EXPECT_EQ(bad.run.status, 1);
    EXPECT_EQ(read_text(shot), "earlier");
}

TEST(UiClient, ControlFileChecks) {
    Scratch scratch;
    const std::string c = scratch.path("c.json");
    FakeAppProcess process(scratch);
    struct Case {
        std::string content;
        std::string message;
    };
    const Case cases[] = {
        {R"({"port":-1,"token":"t"})", c + ": no port"},
        {R"({"port":"5000","token":"t"})", c + ": no port"},
        {R"({"port":5000.0,"token":"t"})", c + ": no port"},
        {R"({"port":70000,"token":"t"})", c + ": 70000 is not a port number"},
        {R"({"port":5000,"token":5})", c + ": no token"},
        {std::string(65537, ' '), c + ": too large for a control file (over 64 KiB)"},
    };
    for (const auto& k : cases) {
        write_text(c, k.content);
        EXPECT_EQ(run_program({"ui", "--control", c, "state"}).err,
                  "mirvel-cli: " + k.message + "\n")
            << k.content;
    }
    write_text(c, json({{"pid", process.pid()}, {"port", 5000}, {"token", ""}}).dump());
    EXPECT_EQ(run_program({"ui", "--control", c}).err,
              "mirvel-cli: ui: missing method (state, inspect, click, drag, type, key, command, "
              "commands, set, open, "
              "screenshot)\n");
    EXPECT_EQ(run_program({"ui", "--control", c, "set", "novalue"}).err,
              "mirvel-cli: ui: expected key=value, got novalue\n");
    EXPECT_EQ(run_program({"ui"}).err,
              "mirvel-cli: ui: missing --control FILE (start the app with `KelvoraPDF --control "
              "FILE`)\n");
    EXPECT_EQ(run_program({"ui", "--control"}).err,
              "mirvel-cli: ui: missing --control FILE (start the app with `KelvoraPDF --control "
              "FILE`)\n");
    const std::string link = scratch.path("link.json");
    std::filesystem::create_symlink(c, link);
    EXPECT_EQ(
        run_program({"ui", "--control", link, "state"})
            .err.rfind(
                "mirvel-cli: " + link +
                    ": is a symbolic link, which could point at another user's file. Start the app",
                0),
        0u);
    EXPECT_EQ(run_program({"ui", "--control", scratch.dir().string(), "state"})
                  .err.rfind("mirvel-cli: " + scratch.dir().string() + ": not a regular file. ", 0),
              0u);

    // The file must be ours alone, and name a running desktop program of ours.
    write_text(c, json({{"pid", process.pid()}, {"port", 5000}, {"token", "t"}}).dump());
    std::filesystem::permissions(c, std::filesystem::perms::group_write,
                                 std::filesystem::perm_options::add);
    EXPECT_EQ(
        run_program({"ui", "--control", c, "state"})
            .err.rfind("mirvel-cli: " + c + ": others may change it, so it can't be trusted. ", 0),
        0u);
    std::filesystem::permissions(c, std::filesystem::perms::group_write,
                                 std::filesystem::perm_options::remove);
    write_text(c, R"({"port":5000,"token":"t"})");
    EXPECT_EQ(run_program({"ui", "--control", c, "state"}).err, "mirvel-cli: " + c + ": no pid\n");
    write_text(c, json({{"pid", ::getpid()}, {"port", 5000}, {"token", "t"}}).dump());
    EXPECT_EQ(run_program({"ui", "--control", c, "state"})
                  .err.rfind("mirvel-cli: " + c + ": process " + std::to_string(::getpid()) +
                                 " is not Kelvora PDF (the control file is stale). ",
                             0),
              0u);
    pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    write_text(c, json({{"pid", gone}, {"port", 5000}, {"token", "t"}}).dump());
    EXPECT_EQ(run_program({"ui", "--control", c, "state"})
                  .err.rfind("mirvel-cli: " + c + ": the Kelvora PDF that wrote it (process " +
                                 std::to_string(gone) + ") is no longer running. ",
                             0),
              0u);

    // Nobody listens on a port we bound and released.
    std::uint16_t port = 0;
    {
        auto listener = platform::LoopbackListener::bind(0);
        ASSERT_TRUE(listener);
        port = *listener->local_port();
    }
    write_text(c, json({{"pid", process.pid()}, {"port", port}, {"token", "t"}}).dump());
    EXPECT_EQ(
        run_program({"ui", "--control", c, "state"})
            .err.rfind("mirvel-cli: can't reach the app on port " + std::to_string(port) + ": ", 0),
        0u);
}

}  // namespace
}  // namespace cli::test
