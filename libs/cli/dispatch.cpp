#include <fmt/format.h>
#include <signal.h>

#include "cli/commands.h"
#include "cli/output.h"
#include "cli/usage.h"

namespace cli {
namespace {

constexpr const char* kDefaultProgramName = "orvane-cli";

// Subcommands whose work belongs to subsystems this build does not carry yet.
constexpr std::string_view kUnavailable[] = {"export", "convert", "ocr", "lineart", "compress",
                                             "batch",  "tools",   "run", "mcp"};

CommandResult print_version() {
    if (auto r = print_stdout("mirvel-cli " + version_text()); !r) return r;
    if (auto r = print_stdout("Community: " KV_COMMUNITY_ADDRESS "  (help and feedback)"); !r)
        return r;
    return print_stdout("Website: " KV_WEBSITE_ADDRESS);
}

CommandResult dispatch(const std::string& program, Args args) {
    if (args.empty()) return fail("usage:\n" + usage_text(program));
    std::string_view name = args[0];
    if (args.size() >= 2 && (args[1] == "-h" || args[1] == "--help")) name = "--help";
    const Args rest = args.subspan(1);
    if (name == "-h" || name == "--help" || name == "help")
        return print_stdout(usage_text(program));
    if (name == "--version") return print_version();
    if (name == "info") return info_command(rest);
    if (name == "render") return render_command(rest);
    if (name == "text") return text_command(rest);
    if (name == "check") return check_command(rest);
    if (name == "check-one") return check_one_command(rest);
    if (name == "edit") return edit_command(rest);
    if (name == "combine") return combine_command(rest);
    if (name == "extract") return extract_command(rest);
    if (name == "split") return split_command(rest);
    if (name == "audit") return audit_command(rest);
    if (name == "ui") return ui_control_client(rest);
    for (auto unavailable : kUnavailable) {
        if (name == unavailable) return fail(fmt::format("{}: not available in this build", name));
    }
    return fail(fmt::format("unknown command '{}'; see {} --help", name, program));
}

}  // namespace

std::string program_name(std::string_view argv0) {
    const auto slash = argv0.find_last_of('/');
    std::string_view last = slash == std::string_view::npos ? argv0 : argv0.substr(slash + 1);
    if (last != "..") {
        const auto dot = last.rfind('.');
        if (dot != std::string_view::npos && dot > 0) last = last.substr(0, dot);
    }
    if (last.empty()) return kDefaultProgramName;
    return to_valid_utf8(last);
}

int cli_main(const std::vector<std::string>& argv) {
    // A closed standard output must show up as a write error, not a signal.
    ::signal(SIGPIPE, SIG_IGN);
    const std::string program =
        program_name(argv.empty() ? std::string_view() : std::string_view(argv[0]));
    const Args args = argv.empty() ? Args() : Args(argv).subspan(1);
    const CommandResult outcome = dispatch(program, args);
    if (outcome) return 0;
    if (outcome.error().is_broken_pipe()) return 0;
    write_stderr(fmt::format("{}: {}\n", program, outcome.error().text()));
    return 1;
}

std::string to_valid_utf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        std::size_t len = 0;
        std::uint32_t min = 0;
        if (c < 0x80)
            len = 1;
        else if ((c & 0xE0) == 0xC0)
            len = 2, min = 0x80;
        else if ((c & 0xF0) == 0xE0)
            len = 3, min = 0x800;
        else if ((c & 0xF8) == 0xF0)
            len = 4, min = 0x10000;
        bool ok = len > 0 && i + len <= bytes.size();
        std::uint32_t cp = len == 1 ? c : (c & (0x7F >> len));
        for (std::size_t k = 1; ok && k < len; ++k) {
            const auto b = static_cast<unsigned char>(bytes[i + k]);
            if ((b & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (b & 0x3F);
        }
        if (ok && len > 1 && (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)))
            ok = false;
        if (ok) {
            out.append(bytes.substr(i, len));
            i += len;
        } else {
            out.append("\xEF\xBF\xBD");
            ++i;
        }
    }
    return out;
}

bool is_valid_utf8(std::string_view bytes) {
    return to_valid_utf8(bytes) == bytes;
}

}  // namespace cli
