#include "desktop-ui/control_server.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "desktop-ui/control_channel.h"
#include "desktop-ui/control_file.h"
#include "desktop-ui/control_start.h"
#include "platform/tcp.h"
#include "testsupport/files.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

using kv::testsupport::read_file;

fs::path fresh_dir(const std::string& name) {
    return kv::testsupport::fresh_temp_dir("kv-control-" + name);
}

// Stands in for the interface thread: answers queued requests every few ms.
class FakeInterface {
  public:
    explicit FakeInterface(desktop_ui::ControlState state) : state_(std::move(state)) {
        thread_ = std::thread([this] { run(); });
    }
    ~FakeInterface() {
        stop_ = true;
        thread_.join();
    }
    std::vector<std::string> methods() {
        std::lock_guard lock(mutex_);
        return methods_;
    }

  private:
    void run() {
        while (!stop_) {
            for (auto& r : state_.requests.drain()) {
                {
                    std::lock_guard lock(mutex_);
                    methods_.push_back(r.method);
                }
                if (r.method == "ui.echo")
                    r.reply.send(r.params);
                else if (r.method == "ui.fail")
                    r.reply.send(tl::unexpected(std::string("boom")));
                else if (r.method == "ui.slow")
                    held_.push_back(std::move(r.reply));
                else if (r.method == "ui.dropped") {
                }  // the answer channel closes unanswered
                else
                    r.reply.send(tl::unexpected("unknown method " + r.method));
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    desktop_ui::ControlState state_;
    std::vector<desktop_ui::ReplySender> held_;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::vector<std::string> methods_;
    std::thread thread_;
};

// A minimal client: writes lines, reads response lines.
class Client {
  public:
    explicit Client(uint16_t port) {
        auto s = platform::connect_loopback(port);
        EXPECT_TRUE(s);
        if (s) stream_ = std::move(*s);
        stream_.set_read_deadline(std::chrono::steady_clock::now() + std::chrono::seconds(10));
    }
    void send(const std::string& bytes) { ASSERT_TRUE(stream_.write_all(bytes)); }
    // The next response line without its line feed; "<closed>" at end of stream.
    std::string receive() {
        auto line = stream_.read_line(1 << 20);
        if (!line) return "<error " + line.error().message() + ">";
        if (line->text.empty()) return "<closed>";
        EXPECT_EQ(line->end, platform::LineEnd::Newline);
        if (line->text.back() == '\n') line->text.pop_back();
        return line->text;
    }
    std::string call(const std::string& line) {
        send(line + "\n");
        return receive();
    }
    void authenticate(const std::string& token) {
        EXPECT_EQ(
            call(R"({"id":1,"jsonrpc":"2.0","method":"auth","params":{"token":")" + token + "\"}}"),
            R"({"id":1,"jsonrpc":"2.0","result":{"ok":true}})");
    }

  private:
    platform::Stream stream_;
};

struct Channel {
    explicit Channel(desktop_ui::ControlServerLimits limits = {}) {
        auto [state, handle] = desktop_ui::start_control_channel([] {});
        auto started = desktop_ui::start_control_listener(std::move(handle), limits);
        EXPECT_TRUE(started);
        info = *started;
        ui = std::make_unique<FakeInterface>(std::move(state));
    }
    desktop_ui::ControlListenerInfo info;
    std::unique_ptr<FakeInterface> ui;
};

const std::string kAuthFirst =
    R"({"error":{"code":-32001,"message":"authenticate first: auth {token}"},"id":7,"jsonrpc":"2.0"})";

TEST(ControlServer, TokenDecidesAuthentication) {
    Channel ch;
    ASSERT_EQ(ch.info.token.size(), 32u);
    EXPECT_EQ(ch.info.token.find_first_not_of("0123456789abcdef"), std::string::npos);
    {
        // right length, one digit off
        std::string wrong = ch.info.token;
        wrong[5] = wrong[5] == '0' ? '1' : '0';
        Client c(ch.info.port);
        EXPECT_EQ(c.call(R"({"id":7,"method":"auth","params":{"token":")" + wrong + "\"}}"),
                  kAuthFirst);
        EXPECT_EQ(c.receive(), "<closed>");
    }
    {
        // any other first request is refused with its own id
        Client c(ch.info.port);
        EXPECT_EQ(c.call(R"({"id":7,"method":"ui.echo","params":{}})"), kAuthFirst);
        EXPECT_EQ(c.receive(), "<closed>");
    }
    {
        Client c(ch.info.port);
        EXPECT_EQ(
            c.call(R"(["not","an","object"])"),
            R"({"error":{"code":-32001,"message":"authenticate first: auth {token}"},"id":null,"jsonrpc":"2.0"})");
    }
    EXPECT_TRUE(ch.ui->methods().empty());  // nothing reached the interface
}

TEST(ControlServer, AuthenticatedRequestsAndTheirAnswers) {
    desktop_ui::ControlServerLimits limits;
    limits.answer_timeout = std::chrono::milliseconds(200);
    Channel ch(limits);
    Client c(ch.info.port);
    c.authenticate(ch.info.token);
    EXPECT_EQ(c.call(R"({"id":"a","method":"ui.echo","params":{"z":1,"a":[true]}})"),
              R"({"id":"a","jsonrpc":"2.0","result":{"a":[true],"z":1}})");
    EXPECT_EQ(c.call(R"({"method":"ui.echo"})"), R"({"id":null,"jsonrpc":"2.0","result":null})");
    EXPECT_EQ(c.call(R"({"id":{"n":2},"method":"ui.fail"})"),
              R"({"error":{"code":-32000,"message":"boom"},"id":{"n":2},"jsonrpc":"2.0"})");
    EXPECT_EQ(c.call(R"({"id":3})"),
              R"({"error":{"code":-32000,"message":"unknown method "},"id":3,"jsonrpc":"2.0"})");
    EXPECT_EQ(
        c.call(R"({"id":4,"method":"ui.slow"})"),
        R"({"error":{"code":-32002,"message":"the app did not answer within 30 s"},"id":4,"jsonrpc":"2.0"})");
    EXPECT_EQ(
        c.call(R"({"id":5,"method":"ui.dropped"})"),
        R"({"error":{"code":-32002,"message":"the app did not answer within 30 s"},"id":5,"jsonrpc":"2.0"})");
    // blank lines get no answer; a malformed line is answered and the connection stays
    c.send("\n   \r\n");
    const std::string bad = c.call("{\"id\":");
    const json parsed = json::parse(bad);
    EXPECT_EQ(parsed["error"]["code"], -32700);
    EXPECT_EQ(parsed["id"], nullptr);
    EXPECT_EQ(parsed["error"]["message"].get<std::string>().rfind("parse error: ", 0), 0u) << bad;
    EXPECT_NE(bad.find("line 1, column"), std::string::npos) << bad;
    EXPECT_EQ(
        c.call(R"({"id":6,"method":"auth","params":{}})"),
        R"({"error":{"code":-32000,"message":"unknown method auth"},"id":6,"jsonrpc":"2.0"})");
    EXPECT_EQ(c.call("{\"id\":8,\"method\":\"ui.echo\",\"params\":[1]}\r"),
              R"({"id":8,"jsonrpc":"2.0","result":[1]})");
}

TEST(ControlServer, LineLimits) {
    desktop_ui::ControlServerLimits limits;
    limits.line_limit_after_auth = 1000;
    Channel ch(limits);
    {
        // exactly 4096 bytes and a line feed is still read before authentication
        std::string auth =
            R"({"id":1,"method":"auth","params":{"token":")" + ch.info.token + "\"}}";
        auth.resize(4096, ' ');
        Client c(ch.info.port);
        EXPECT_EQ(c.call(auth), R"({"id":1,"jsonrpc":"2.0","result":{"ok":true}})");
        // after authentication the (configured) limit holds too
        EXPECT_EQ(
            c.call(std::string(1001, ' ')),
            R"({"error":{"code":-32600,"message":"request line longer than 1000 bytes"},"id":null,"jsonrpc":"2.0"})");
        EXPECT_EQ(c.receive(), "<closed>");
    }
    {
        Client c(ch.info.port);
        c.send(std::string(4097, '{'));
        EXPECT_EQ(
            c.receive(),
            R"({"error":{"code":-32600,"message":"request line longer than 4096 bytes before auth"},"id":null,"jsonrpc":"2.0"})");
        EXPECT_EQ(c.receive(), "<closed>");
    }
    {
        Client c(ch.info.port);
        c.send("\xff\xfe\n");
        EXPECT_EQ(c.receive(), "<closed>");
    }
    {
        // deep nesting is refused before it is parsed
        Client c(ch.info.port);
        c.authenticate(ch.info.token);
        EXPECT_EQ(
            c.call("{\"id\":" + std::string(300, '[') + std::string(300, ']') + "}"),
            R"({"error":{"code":-32700,"message":"parse error: nesting deeper than 256 levels"},"id":null,"jsonrpc":"2.0"})");
        EXPECT_EQ(c.call(R"({"id":2,"method":"ui.echo","params":"still open"})"),
                  R"({"id":2,"jsonrpc":"2.0","result":"still open"})");
    }
}

TEST(ControlServer, UnauthenticatedConnectionsAreBoundedInNumberAndTime) {
    desktop_ui::ControlServerLimits limits;
    limits.max_unauthenticated = 2;
    limits.auth_deadline = std::chrono::milliseconds(400);
    Channel ch(limits);
    Client a(ch.info.port);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    Client b(ch.info.port);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Idle connections never lock the owner out: the oldest makes room.
    Client owner(ch.info.port);
    EXPECT_EQ(a.receive(), "<closed>");
    owner.authenticate(ch.info.token);
    // the silent one is closed once its time is up
    EXPECT_EQ(b.receive(), "<closed>");
}

TEST(ControlServer, ClosedInterfaceAnswersAtOnce) {
    auto [state, handle] = desktop_ui::start_control_channel(nullptr);
    { auto gone = std::move(state.requests); }
    auto answer = desktop_ui::send_control_request(handle, "ui.state", nullptr)
                      .wait_until(std::chrono::steady_clock::now() + std::chrono::seconds(5));
    ASSERT_TRUE(answer);
    ASSERT_FALSE(*answer);
    EXPECT_EQ(answer->error(), "the app has closed");
}

TEST(ControlFile, WrittenPrivatelyAndReplacedWhole) {
    const fs::path dir = fresh_dir("file");
    const fs::path file = dir / "c.json";
    const std::string token(32, 'a');
    const mode_t old_mask = ::umask(0);
    ASSERT_TRUE(desktop_ui::write_control_file(file, 40000, token, 1234));
    ::umask(old_mask);
    EXPECT_EQ(read_file(file),
              R"({"pid":1234,"port":40000,"token":"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"})");
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // a second run replaces the file, also when it is a symbolic link elsewhere
    const fs::path elsewhere = dir / "elsewhere";
    std::ofstream(elsewhere) << "keep";
    fs::remove(file);
    fs::create_symlink(elsewhere, file);
    ASSERT_TRUE(desktop_ui::write_control_file(file, 40001, token, 1234));
    EXPECT_FALSE(fs::is_symlink(file));
    EXPECT_EQ(read_file(elsewhere), "keep");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()),
              2);  // no temporary left
}

TEST(ControlFile, Failures) {
    const fs::path dir = fresh_dir("fail");
    auto no_name = desktop_ui::write_control_file(dir / "", 1, "t", 1);
    ASSERT_FALSE(no_name);
    EXPECT_EQ(no_name.error().message(), "not a file name");
    auto missing = desktop_ui::start_control((dir / "missing" / "c.json").string(), nullptr);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error(),
              "--control " + (dir / "missing" / "c.json").string() +
                  ": No such file or directory. Use a control file in a folder only you can "
                  "write, such as ~/.mirvel-control.json");
}

}  // namespace
