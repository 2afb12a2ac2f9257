#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>

#include "cli/base64.h"
#include "cli/commands.h"
#include "cli/output.h"
#include "platform/tcp.h"

namespace cli {
namespace {

using nlohmann::json;

constexpr OptionRow kUiOptions[] = {{"--control", true}, {"--out", true}};
// A control file is a few dozen bytes; anything near this is not one.
constexpr std::size_t kMaxControlFileBytes = 65536;
constexpr std::uint64_t kMaxControlFileKiB = kMaxControlFileBytes / 1024;
// Longer than the program's own 30 s answer limit, so its message comes first.
constexpr auto kReplyTimeout = std::chrono::seconds(40);
// A reply is read in pieces of this size; a screenshot answer is one long line.
constexpr std::size_t kReplyChunk = 8192;
// Bounds the memory a misbehaving peer can make us hold for one reply.
constexpr std::size_t kMaxReplyBytes = 512u * 1024u * 1024u;
constexpr const char* kHint =
    "Start the app with a control file in a folder only you can write, such as `KelvoraPDF "
    "--control "
    "~/.mirvel-control.json`";

// The desktop program's executable, whose process wrote the control file.
constexpr std::string_view kAppProgramName = "KelvoraPDF";

struct ControlFile {
    std::uint16_t port = 0;
    std::string token;
};

// A control file left behind by a crash names a port someone else may have
// bound since: the token goes out only while the process that wrote the
// file still runs, is ours and is the desktop program.
std::optional<std::string> check_app_process(const std::string& file, pid_t pid) {
    const std::string proc = "/proc/" + std::to_string(pid);
    struct stat st {};
    if (::stat(proc.c_str(), &st) != 0) {
        return fmt::format(
            "{}: the Kelvora PDF that wrote it (process {}) is no longer running. {}", file, pid,
            kHint);
    }
    if (st.st_uid != ::geteuid())
        return fmt::format("{}: process {} belongs to another user. {}", file, pid, kHint);
    std::error_code ec;
    std::string exe = std::filesystem::read_symlink(proc + "/exe", ec).filename().string();
    constexpr std::string_view kDeleted = " (deleted)";
    if (exe.size() > kDeleted.size() &&
        exe.compare(exe.size() - kDeleted.size(), kDeleted.size(), kDeleted) == 0) {
        exe.resize(exe.size() - kDeleted.size());
    }
    if (ec || exe != kAppProgramName) {
        return fmt::format("{}: process {} is not Kelvora PDF (the control file is stale). {}",
                           file, pid, kHint);
    }
    return std::nullopt;
}

tl::expected<ControlFile, std::string> read_control_file(const std::string& file) {
    struct stat st {};
    if (::lstat(file.c_str(), &st) != 0)
        return tl::unexpected(path_error_text(file, {errno, std::generic_category()}));
    if (S_ISLNK(st.st_mode)) {
        return tl::unexpected(fmt::format(
            "{}: is a symbolic link, which could point at another user's file. {}", file, kHint));
    }
    if (S_ISDIR(st.st_mode))
        return tl::unexpected(fmt::format("{}: not a regular file. {}", file, kHint));
    // The file hands out the token: one that another user wrote, or could
    // have changed, may send it (and what is typed) to someone else's port.
    if (st.st_uid != ::geteuid()) {
        return tl::unexpected(
            fmt::format("{}: belongs to another user, so it can't be trusted. {}", file, kHint));
    }
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        return tl::unexpected(
            fmt::format("{}: others may change it, so it can't be trusted. {}", file, kHint));
    }
    auto text = read_file_prefix(file, kMaxControlFileBytes + 1);
    if (!text) return tl::unexpected(path_error_text(file, text.error()));
    if (!is_valid_utf8(*text))
        return tl::unexpected(fmt::format("{}: stream did not contain valid UTF-8", file));
    if (text->size() > kMaxControlFileBytes) {
        return tl::unexpected(fmt::format("{}: too large for a control file (over {} KiB)", file,
                                          kMaxControlFileKiB));
    }
    json parsed;
    try {
        parsed = json::parse(*text);
    } catch (const json::exception& e) {
        return tl::unexpected(fmt::format("{}: {}", file, e.what()));
    }
    const json* port = parsed.is_object() && parsed.contains("port") ? &parsed["port"] : nullptr;
    // The parser keeps non-negative integers unsigned; -1, "5000" and 5000.0 are no port.
    if (port == nullptr || !port->is_number_unsigned())
        return tl::unexpected(fmt::format("{}: no port", file));
    const std::uint64_t port_number = port->get<std::uint64_t>();
    if (port_number >= 65536)
        return tl::unexpected(fmt::format("{}: {} is not a port number", file, port_number));
    const json* token = parsed.contains("token") ? &parsed["token"] : nullptr;
    if (token == nullptr || !token->is_string())
        return tl::unexpected(fmt::format("{}: no token", file));
    const json* pid = parsed.contains("pid") ? &parsed["pid"] : nullptr;
    if (pid == nullptr || !pid->is_number_unsigned() || pid->get<std::uint64_t>() == 0 ||
        pid->get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<pid_t>::max())) {
        return tl::unexpected(fmt::format("{}: no pid", file));
    }
    if (auto refused = check_app_process(file, static_cast<pid_t>(pid->get<std::uint64_t>()))) {
        return tl::unexpected(*refused);
    }
    return ControlFile{static_cast<std::uint16_t>(port_number), token->get<std::string>()};
}

json parameter_value(const std::string& text) {
    json value = json::parse(text, nullptr, false);
    if (value.is_discarded()) return json(text);
    return value;
}

tl::expected<std::string, std::string> read_reply_line(platform::Stream& stream) {
    std::string line;
    for (;;) {
        auto piece = stream.read_line(kReplyChunk);
        if (!piece) return tl::unexpected(piece.error().message());
        line += piece->text;
        if (piece->end != platform::LineEnd::Limit) break;
        if (line.size() > kMaxReplyBytes)
            return tl::unexpected(std::string("the app's answer is too large"));
    }
    return line;
}

tl::expected<json, std::string> control_call(platform::Stream& stream, std::uint64_t id,
                                             const std::string& method, const json& params) {
    json request = json::object();
    request["id"] = id;
    request["jsonrpc"] = "2.0";
    request["method"] = method;
    request["params"] = params;
    if (auto written =
            stream.write_all(request.dump(-1, ' ', false, json::error_handler_t::replace) + "\n");
        !written) {
        return tl::unexpected(written.error().message());
    }
    auto line = read_reply_line(stream);
    if (!line) return tl::unexpected(line.error());
    if (line->empty()) return tl::unexpected(std::string("the app closed the connection"));
    if (!is_valid_utf8(*line))
        return tl::unexpected(std::string("stream did not contain valid UTF-8"));
    if (line->back() == '\n') line->pop_back();
    if (!line->empty() && line->back() == '\r') line->pop_back();
    json reply;
    try {
        reply = json::parse(*line);
    } catch (const json::exception& e) {
        return tl::unexpected(std::string(e.what()));
    }
    if (!reply.is_object()) return json(nullptr);
    if (reply.contains("error")) {
        const json& error = reply["error"];
        if (error.is_object() && error.contains("message") && error["message"].is_string()) {
            return tl::unexpected(error["message"].get<std::string>());
        }
        return tl::unexpected(std::string("error"));
    }
    return reply.contains("result") ? reply["result"] : json(nullptr);
}

}  // namespace

CommandResult ui_control_client(Args args) {
    if (auto message = check_options("ui", args, kUiOptions)) return fail(*message);
    const auto control = option_value(args, "--control");
    if (!control)
        return fail("ui: missing --control FILE (start the app with `KelvoraPDF --control FILE`)");
    auto file = read_control_file(*control);
    if (!file) return fail(file.error());
    const auto positional = positional_args(args);
    if (positional.empty()) {
        return fail(
            "ui: missing method (state, inspect, click, drag, type, key, command, commands, set, "
            "open, screenshot)");
    }
    std::string method = positional.front();
    if (method.rfind("ui.", 0) != 0) method = "ui." + method;
    json params = json::object();
    for (std::size_t i = 1; i < positional.size(); ++i) {
        const std::string& word = positional[i];
        const auto eq = word.find('=');
        if (eq == std::string::npos)
            return fail(fmt::format("ui: expected key=value, got {}", word));
        params[word.substr(0, eq)] = parameter_value(word.substr(eq + 1));
    }

    auto stream = platform::connect_loopback(file->port);
    if (!stream) {
        return fail(fmt::format("can't reach the app on port {}: {} (is it still running?)",
                                file->port, stream.error().message()));
    }
    stream->set_read_deadline(std::nullopt);
    if (auto set = stream->set_read_timeout(kReplyTimeout); !set)
        return fail(set.error().message());

    json auth = json::object();
    auth["token"] = file->token;
    if (auto answer = control_call(*stream, 1, "auth", auth); !answer) return fail(answer.error());
    auto answer = control_call(*stream, 2, method, params);
    if (!answer) return fail(answer.error());

    const auto out = option_value(args, "--out");
    if (out && answer->is_object() && answer->contains("png_base64") &&
        (*answer)["png_base64"].is_string()) {
        auto image = decode_base64((*answer)["png_base64"].get_ref<const std::string&>());
        if (!image) return fail(image.error());
        const std::string_view data(reinterpret_cast<const char*>(image->data()), image->size());
        if (auto written = write_file_replacing(*out, data); !written)
            return fail(path_error_text(*out, written.error()));
        (*answer)["png_base64"] = "written to " + *out;
    }
    return print_stdout(answer->dump(2, ' ', false, json::error_handler_t::replace));
}

}  // namespace cli
