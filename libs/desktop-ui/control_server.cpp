#include "desktop-ui/control_server.h"

#include <fmt/format.h>
#include <sys/socket.h>

#include <atomic>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

#include "logging/log.h"
#include "platform/environment.h"
#include "platform/random.h"
#include "platform/stream.h"
#include "platform/tcp.h"
#include "platform/thread.h"

namespace desktop_ui {
namespace {

constexpr std::string_view kTarget = "orvane::control";

// The connections still waiting for "auth", oldest first. When a new one
// would exceed the limit, the oldest is shut down: idle connections of
// someone without the token must not lock the owner out.
struct WaitingConnections {
    std::mutex mutex;
    std::list<std::pair<std::uint64_t, int>> waiting;  // id, socket
    std::uint64_t next_id = 0;
    std::chrono::steady_clock::time_point last_log{};
    std::uint64_t unlogged = 0;
};

// A connection's place in the waiting list; given back once (on
// authentication or when the connection ends, before its socket closes).
class UnauthenticatedSlot {
  public:
    UnauthenticatedSlot(std::shared_ptr<WaitingConnections> waiting, std::uint64_t id)
        : waiting_(std::move(waiting)), id_(id) {}
    UnauthenticatedSlot(const UnauthenticatedSlot&) = delete;
    UnauthenticatedSlot& operator=(const UnauthenticatedSlot&) = delete;
    ~UnauthenticatedSlot() { release(); }
    void release() {
        if (!waiting_) return;
        std::lock_guard lock(waiting_->mutex);
        waiting_->waiting.remove_if([&](const auto& entry) { return entry.first == id_; });
        waiting_.reset();
    }

  private:
    std::shared_ptr<WaitingConnections> waiting_;
    std::uint64_t id_;
};

// The line about dropped connections is written at most this often.
constexpr auto kDropLogInterval = std::chrono::seconds(10);

bool is_blank(std::string_view s) {
    return s.find_first_not_of(" \t\r\n\f\v") == std::string_view::npos;
}

// Deepest nesting of arrays and objects outside strings; stops counting past
// `limit`. Malformed text is left to the parser.
size_t nesting_depth(std::string_view text, size_t limit) {
    size_t depth = 0, deepest = 0;
    bool in_string = false, escaped = false;
    for (char c : text) {
        if (in_string) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                in_string = false;
            continue;
        }
        if (c == '"')
            in_string = true;
        else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
            if (deepest > limit) return deepest;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

// "syntax error while parsing value - invalid literal; last read: 'x' at line 1, column 1"
std::string describe_parse_error(const nlohmann::json::parse_error& e) {
    std::string_view what = e.what();
    if (auto close = what.find("] "); close != std::string_view::npos)
        what.remove_prefix(close + 2);
    constexpr std::string_view kAt = "parse error at ";
    if (what.substr(0, kAt.size()) == kAt) {
        const std::string_view rest = what.substr(kAt.size());
        if (auto colon = rest.find(": "); colon != std::string_view::npos) {
            return fmt::format("{} at {}", rest.substr(colon + 2), rest.substr(0, colon));
        }
    }
    return std::string(what);
}

bool tokens_equal(std::string_view given, std::string_view token) {
    if (given.size() != token.size()) return false;
    unsigned char diff = 0;
    for (size_t i = 0; i < token.size(); ++i) {
        diff |= static_cast<unsigned char>(given[i] ^ token[i]);
    }
    return diff == 0;
}

struct Connection {
    platform::Stream stream;
    ListenerHandle handle;
    std::string token;
    ControlServerLimits limits;
    std::shared_ptr<WaitingConnections> waiting;
    std::uint64_t id = 0;
};

bool respond(platform::Stream& stream, const nlohmann::json& response) {
    return stream.write_all(control_json_text(response) + "\n").has_value();
}

void serve_control_connection(Connection c) {
    UnauthenticatedSlot slot(c.waiting, c.id);
    auto& stream = c.stream;
    (void)stream.set_write_timeout(c.limits.write_timeout);
    stream.set_read_deadline(std::chrono::steady_clock::now() + c.limits.auth_deadline);
    bool authenticated = false;
    for (;;) {
        const size_t limit =
            authenticated ? c.limits.line_limit_after_auth : c.limits.line_limit_before_auth;
        auto read = stream.read_line(limit + 1);
        if (!read) return;
        std::string line = std::move(read->text);
        if (line.empty() && read->end == platform::LineEnd::Eof) return;
        const bool had_newline = read->end == platform::LineEnd::Newline;
        if (had_newline) {
            line.pop_back();
            if (!line.empty() && line.back() == '\r') line.pop_back();
        }
        if (!had_newline && line.size() > limit) {
            const std::string message =
                authenticated ? fmt::format("request line longer than {} bytes", limit)
                              : std::string(kLineTooLongBeforeAuthMessage);
            (void)respond(stream,
                          control_error_response(nullptr, ControlErrorCode::LineTooLong, message));
            return;
        }
        if (!platform::is_valid_utf8(line)) return;
        if (is_blank(line)) continue;

        nlohmann::json request;
        if (nesting_depth(line, c.limits.max_nesting) > c.limits.max_nesting) {
            const auto message =
                fmt::format("parse error: nesting deeper than {} levels", c.limits.max_nesting);
            if (!respond(stream,
                         control_error_response(nullptr, ControlErrorCode::ParseError, message)) ||
                !authenticated) {
                return;
            }
            continue;
        }
        try {
            request = nlohmann::json::parse(line);
        } catch (const nlohmann::json::parse_error& e) {
            const auto message = "parse error: " + describe_parse_error(e);
            if (!respond(stream,
                         control_error_response(nullptr, ControlErrorCode::ParseError, message)) ||
                !authenticated) {
                return;
            }
            continue;
        }

        nlohmann::json id = nullptr;
        std::string method;
        nlohmann::json params = nullptr;
        if (request.is_object()) {
            if (auto it = request.find("id"); it != request.end()) id = std::move(*it);
            if (auto it = request.find("method"); it != request.end() && it->is_string())
                method = it->get<std::string>();
            if (auto it = request.find("params"); it != request.end()) params = std::move(*it);
        }

        if (!authenticated) {
            bool ok = false;
            if (method == "auth" && params.is_object()) {
                auto it = params.find("token");
                ok = it != params.end() && it->is_string() &&
                     tokens_equal(it->get_ref<const std::string&>(), c.token);
            }
            if (!ok) {
                (void)respond(stream,
                              control_error_response(id, ControlErrorCode::AuthenticateFirst,
                                                     kAuthenticateFirstMessage));
                return;
            }
            authenticated = true;
            slot.release();
            stream.set_read_deadline(std::nullopt);
            if (!respond(stream, control_success_response(id, {{"ok", true}}))) return;
            continue;
        }

        auto receiver = send_control_request(c.handle, std::move(method), std::move(params));
        auto answer =
            receiver.wait_until(std::chrono::steady_clock::now() + c.limits.answer_timeout);
        nlohmann::json response;
        if (!answer) {
            response = control_error_response(id, ControlErrorCode::NoAnswer, kNoAnswerMessage);
        } else if (*answer) {
            response = control_success_response(id, std::move(**answer));
        } else {
            response = control_error_response(id, ControlErrorCode::AppError, answer->error());
        }
        if (!respond(stream, response)) return;
    }
}

void control_accept_loop(std::shared_ptr<platform::LoopbackListener> listener,
                         ListenerHandle handle, std::string token, ControlServerLimits limits) {
    auto waiting = std::make_shared<WaitingConnections>();
    for (;;) {
        auto accepted = listener->accept();
        if (!accepted) {
            // A failed accept (for example too many open files) must not spin.
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
        }
        std::uint64_t id = 0;
        {
            std::lock_guard lock(waiting->mutex);
            while (!waiting->waiting.empty() &&
                   waiting->waiting.size() >= limits.max_unauthenticated) {
                // The oldest waiting connection makes room; its thread sees the
                // stream end and goes.
                ::shutdown(waiting->waiting.front().second, SHUT_RDWR);
                waiting->waiting.pop_front();
                const auto now = std::chrono::steady_clock::now();
                ++waiting->unlogged;
                if (now - waiting->last_log >= kDropLogInterval) {
                    logging::warn(kTarget,
                                  "dropped {} control connection(s) that had not authenticated ({} "
                                  "may wait at once)",
                                  waiting->unlogged, limits.max_unauthenticated);
                    waiting->last_log = now;
                    waiting->unlogged = 0;
                }
            }
            id = ++waiting->next_id;
            waiting->waiting.emplace_back(id, accepted->fd());
        }
        auto conn = std::make_shared<Connection>(
            Connection{std::move(*accepted), handle, token, limits, waiting, id});
        auto started = platform::start_named_thread(
            "orvane-control-conn", [conn] { serve_control_connection(std::move(*conn)); });
        if (!started) {
            // The connection closes with the record; its place is given back first.
            UnauthenticatedSlot(waiting, id).release();
            conn.reset();
        }
    }
}

}  // namespace

nlohmann::json control_error_response(const nlohmann::json& id, ControlErrorCode code,
                                      std::string_view message) {
    return {{"error", {{"code", static_cast<int>(code)}, {"message", std::string(message)}}},
            {"id", id},
            {"jsonrpc", "2.0"}};
}

nlohmann::json control_success_response(const nlohmann::json& id, nlohmann::json result) {
    nlohmann::json response = nlohmann::json::object();
    response["id"] = id;
    response["jsonrpc"] = "2.0";
    response["result"] = std::move(result);
    return response;
}

std::string control_json_text(const nlohmann::json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string token_hex(const uint8_t (&bytes)[kTokenBytes]) {
    std::string hex;
    hex.reserve(2 * kTokenBytes);
    for (uint8_t b : bytes) hex += fmt::format("{:02x}", b);
    return hex;
}

tl::expected<ControlListenerInfo, std::error_code> start_control_listener(
    ListenerHandle handle, ControlServerLimits limits) {
    auto listener = platform::LoopbackListener::bind(0);
    if (!listener) return tl::unexpected(listener.error());
    auto port = listener->local_port();
    if (!port) return tl::unexpected(port.error());
    uint8_t bytes[kTokenBytes];
    if (auto r = platform::random_bytes(bytes); !r) return tl::unexpected(r.error());
    ControlListenerInfo info{token_hex(bytes), *port};
    auto shared_listener = std::make_shared<platform::LoopbackListener>(std::move(*listener));
    auto started = platform::start_named_thread(
        "orvane-control",
        [shared_listener, handle = std::move(handle), token = info.token, limits]() mutable {
            control_accept_loop(std::move(shared_listener), std::move(handle), std::move(token),
                                limits);
        });
    if (!started) return tl::unexpected(started.error());
    return info;
}

}  // namespace desktop_ui
