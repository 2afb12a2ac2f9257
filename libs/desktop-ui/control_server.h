#pragma once
// The control channel's server: JSON-RPC 2.0 over TCP on 127.0.0.1, one
// request per line, every connection opened with the per-run token.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <system_error>
#include <tl/expected.hpp>

#include "desktop-ui/control_channel.h"

namespace desktop_ui {

// Error codes the channel answers with.
enum class ControlErrorCode : int {
    ParseError = -32700,
    LineTooLong = -32600,
    AuthenticateFirst = -32001,
    AppError = -32000,
    NoAnswer = -32002,
};

inline constexpr std::string_view kAuthenticateFirstMessage = "authenticate first: auth {token}";
inline constexpr std::string_view kLineTooLongBeforeAuthMessage =
    "request line longer than 4096 bytes before auth";
inline constexpr std::string_view kNoAnswerMessage = "the app did not answer within 30 s";

// Bytes of 16 random bytes written as lower-case hex.
inline constexpr size_t kTokenBytes = 16;

struct ControlServerLimits {
    // Before authentication a line is a short "auth" request.
    size_t line_limit_before_auth = 4096;
    // Requests after authentication carry parameters, not documents; a client
    // that streams without a line break must not grow memory without bound.
    size_t line_limit_after_auth = 1024 * 1024;
    // JSON nesting deeper than this is refused before parsing, so echoing an
    // id or handing params on never recurses deeply.
    size_t max_nesting = 256;
    // Connections that have not authenticated yet, at the same time: each holds
    // a thread, and only a client that knows the token has any business here.
    // A new connection beyond this drops the oldest waiting one.
    size_t max_unauthenticated = 8;
    // Time from accept until "auth" must have succeeded; a client that knows
    // the token sends it at once.
    std::chrono::milliseconds auth_deadline{3'000};
    // How long a connection waits for the interface to answer one request.
    std::chrono::milliseconds answer_timeout{30'000};
    // A client that stops reading cannot hold a connection thread forever.
    std::chrono::milliseconds write_timeout{30'000};
};

struct ControlListenerInfo {
    std::string token;  // never logged
    uint16_t port = 0;
};

// Binds 127.0.0.1 on a free port, draws the token and starts the accepting
// thread "orvane-control".
tl::expected<ControlListenerInfo, std::error_code> start_control_listener(
    ListenerHandle handle, ControlServerLimits limits = {});

// {"error":{"code":..,"message":..},"id":..,"jsonrpc":"2.0"}
nlohmann::json control_error_response(const nlohmann::json& id, ControlErrorCode code,
                                      std::string_view message);

// {"id":..,"jsonrpc":"2.0","result":..}
nlohmann::json control_success_response(const nlohmann::json& id, nlohmann::json result);

// Compact JSON text with keys in byte order; invalid UTF-8 is replaced.
std::string control_json_text(const nlohmann::json& value);

// 32 lower-case hexadecimal digits of 16 bytes.
std::string token_hex(const uint8_t (&bytes)[kTokenBytes]);

}  // namespace desktop_ui
