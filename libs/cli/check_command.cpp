#include <fmt/format.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <thread>

#include "cli/child_process.h"
#include "cli/commands.h"
#include "cli/output.h"

namespace cli {
namespace {

namespace fs = std::filesystem;

constexpr OptionRow kCheckOptions[] = {{"--timeout", true}, {"--dpi", true}, {"--json", true}};
constexpr auto kPollInterval = std::chrono::milliseconds(20);
constexpr std::size_t kStatusWidth = 28;
constexpr std::size_t kShownDetailChars = 160;

bool is_folder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool has_pdf_extension(const std::string& path) {
    const auto slash = path.find_last_of('/');
    const std::string_view name = slash == std::string::npos
                                      ? std::string_view(path)
                                      : std::string_view(path).substr(slash + 1);
    if (name == "..") return false;
    const auto dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return false;
    const auto ext = name.substr(dot + 1);
    if (!is_valid_utf8(ext) || ext.size() != 3) return false;
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return lower(ext[0]) == 'p' && lower(ext[1]) == 'd' && lower(ext[2]) == 'f';
}

// Component by component, each name compared byte by byte. The root is an
// empty component, so a rooted path sorts before a relative one whatever its
// first name ("./a.pdf" and "../a.pdf" included).
std::vector<std::string> components(const std::string& path) {
    std::vector<std::string> out;
    if (!path.empty() && (path[0] == '/' || path[0] == '\\')) out.emplace_back();
    std::string current;
    for (char c : path) {
        if (c == '/' || c == '\\') {
            if (!current.empty()) out.push_back(std::move(current));
            current.clear();
        } else {
            current.push_back(c);
        }
    }
    if (!current.empty()) out.push_back(std::move(current));
    return out;
}

std::vector<std::string> expand(const std::vector<std::string>& roots) {
    // Filled in command-line order and taken from the top.
    std::vector<std::string> stack(roots.begin(), roots.end());
    std::set<std::string> searched;
    std::vector<std::string> files;
    while (!stack.empty()) {
        std::string path = std::move(stack.back());
        stack.pop_back();
        if (is_folder(path)) {
            std::error_code error;
            const auto canonical = fs::canonical(path, error);
            if (error) {
                write_stderr(fmt::format("{}: could not resolve directory: {}\n",
                                         to_valid_utf8(path), error.message()));
                continue;
            }
            if (!searched.insert(canonical.string()).second) continue;
            fs::directory_iterator it(path, error);
            if (error) continue;
            std::vector<std::string> entries;
            for (; it != fs::directory_iterator(); it.increment(error)) {
                if (error) break;
                entries.push_back((fs::path(path) / it->path().filename()).string());
            }
            for (auto& entry : entries) stack.push_back(std::move(entry));
        } else if (has_pdf_extension(path)) {
            files.push_back(std::move(path));
        }
    }
    std::stable_sort(files.begin(), files.end(), [](const std::string& a, const std::string& b) {
        return components(a) < components(b);
    });
    return files;
}

nlohmann::json own_result(const std::string& file, const char* status, std::string detail) {
    nlohmann::json r = nlohmann::json::object();
    r["detail"] = std::move(detail);
    r["file"] = file;
    r["status"] = status;
    return r;
}

std::string exit_text(const ChildExit& exit) {
    if (exit.signalled) return fmt::format("signal: {}", exit.code);
    const auto code = static_cast<std::uint32_t>(exit.code);
    if ((code & 0x80000000u) != 0) return fmt::format("exit code: {:#x}", code);
    return fmt::format("exit code: {}", code);
}

// The child's time limit as a clock duration. A count of seconds that the
// clock cannot hold is clamped to its longest duration rather than left to
// wrap round to a negative one.
std::chrono::steady_clock::duration time_limit(std::uint64_t seconds) {
    using Duration = std::chrono::steady_clock::duration;
    constexpr auto kLongest =
        std::chrono::duration_cast<std::chrono::seconds>(Duration::max()).count();
    if (seconds >= static_cast<std::uint64_t>(kLongest)) return Duration::max();
    return std::chrono::seconds(static_cast<std::int64_t>(seconds));
}

nlohmann::json check_file(const std::string& program, const std::string& file,
                          const std::string& dpi, std::uint64_t timeout_seconds) {
    const std::string file_text = to_valid_utf8(file);
    auto child = ChildProcess::start({program, "check-one", file_text, "--dpi", dpi});
    if (!child) return own_result(file_text, "harness-error", child.error().message());
    const auto start = std::chrono::steady_clock::now();
    const auto limit = time_limit(timeout_seconds);
    std::optional<ChildExit> exit;
    for (;;) {
        auto polled = child->poll();
        if (!polled) {
            child->terminate();
            return own_result(file_text, "harness-error", polled.error().message());
        }
        if (*polled) {
            exit = **polled;
            break;
        }
        if (std::chrono::steady_clock::now() - start > limit) {
            child->terminate();
            return own_result(file_text, "timeout", fmt::format("exceeded {}s", timeout_seconds));
        }
        std::this_thread::sleep_for(kPollInterval);
    }
    std::string text = is_valid_utf8(child->output()) ? child->output() : std::string();
    const auto first = text.find_first_not_of(" \t\r\n\f\v");
    const auto last = text.find_last_not_of(" \t\r\n\f\v");
    text = first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
    auto parsed = nlohmann::json::parse(text, nullptr, false);
    if (!parsed.is_discarded()) return parsed;
    return own_result(file_text, "crash", "child exited with " + exit_text(*exit));
}

std::string status_kind(const nlohmann::json& result) {
    if (!result.is_object()) return "?";
    const auto it = result.find("status");
    if (it == result.end() || !it->is_string()) return "?";
    const auto& status = it->get_ref<const std::string&>();
    return status.substr(0, status.find(':'));
}

std::string first_chars(const std::string& text, std::size_t count) {
    std::size_t i = 0;
    std::size_t chars = 0;
    while (i < text.size() && chars < count) {
        const auto c = static_cast<unsigned char>(text[i]);
        i += c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
        ++chars;
    }
    return text.substr(0, std::min(i, text.size()));
}

}  // namespace

CommandResult check_command(Args args) {
    if (auto message = check_options("check", args, kCheckOptions)) return fail(*message);
    const auto files = expand(positional_args(args));
    if (files.empty()) return fail("check: no PDF files found");
    const auto timeout = parse_unsigned(option_value(args, "--timeout").value_or("20"));
    if (!timeout) return fail("bad --timeout");
    const std::string dpi = option_value(args, "--dpi").value_or("36");
    auto program = own_executable_path();
    if (!program) return fail(program.error().message());

    nlohmann::json results = nlohmann::json::array();
    std::map<std::string, std::uint64_t> counts;
    for (std::size_t i = 0; i < files.size(); ++i) {
        nlohmann::json result = check_file(*program, files[i], dpi, *timeout);
        const std::string kind = status_kind(result);
        counts[kind] += 1;
        std::string status = "?";
        if (result.is_object() && result.contains("status") && result["status"].is_string())
            status = result["status"];
        if (status != "ok") {
            std::string detail;
            if (result.is_object() && result.contains("detail") && result["detail"].is_string())
                detail = result["detail"];
            write_stderr(fmt::format("[{}/{}] {:<{}} {}  {}\n", i + 1, files.size(), status,
                                     kStatusWidth, to_valid_utf8(files[i]),
                                     first_chars(detail, kShownDetailChars)));
        }
        results.push_back(std::move(result));
    }
    std::vector<std::string> entries;
    for (const auto& [kind, count] : counts) {
        entries.push_back(fmt::format(
            "{}: {}",
            nlohmann::json(kind).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
            count));
    }
    write_stderr(
        fmt::format("\nchecked {} files: {{{}}}\n", files.size(), fmt::join(entries, ", ")));

    if (const auto report = option_value(args, "--json")) {
        const std::string text =
            results.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
        if (auto written = write_file_replacing(*report, text); !written)
            return fail(written.error().message());
    }
    return {};
}

}  // namespace cli
