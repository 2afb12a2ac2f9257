#include "orvane-app/command_line.h"

#include <fmt/format.h>

#include "platform/environment.h"

namespace orvane_app {
namespace {

// Extra renderer words: the OpenGL binding library and the GPU layer.
constexpr std::string_view kOpenGlBindingWord = "opengl3";
constexpr std::string_view kGpuLayerWord = "gpu";

std::string trim(std::string_view s) {
    const auto b = s.find_first_not_of(" \t\r\n\f\v");
    if (b == std::string_view::npos) return {};
    const auto e = s.find_last_not_of(" \t\r\n\f\v");
    return std::string(s.substr(b, e - b + 1));
}

std::string ascii_lower(std::string s) {
    for (char& c : s) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    }
    return s;
}

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

ParsedCommandLine parse_command_line(const std::vector<std::string>& args) {
    ParsedCommandLine parsed;
    parsed.program_path = args.empty() ? std::string(kProgramName) : args[0];
    LaunchOptions& o = parsed.options;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "-h" || a == "--help") {
            parsed.action = CommandLineAction::Help;
            return parsed;
        }
        if (a == "--version") {
            parsed.action = CommandLineAction::Version;
            return parsed;
        }
        if (a == "--control") {
            if (i + 1 < args.size()) o.control_file = args[++i];
        } else if (a == "--new-window") {
            o.new_window = true;
        } else if (a == "--create-images") {
            o.create_images = true;
        } else if (a.rfind("--", 0) == 0) {
            std::string_view name = a;
            while (name.substr(0, 2) == "--") name.remove_prefix(2);
            std::string value = i + 1 < args.size() ? args[++i] : std::string();
            o.ui_options.emplace_back(std::string(name), std::move(value));
        } else if (a.rfind("file://", 0) == 0) {
            o.files.push_back(decode_file_url(a));
        } else {
            o.files.push_back(a);
        }
    }
    return parsed;
}

std::string help_text(std::string_view program_path) {
    std::string name = std::filesystem::path(program_path).filename().string();
    if (name.empty()) name = kProgramName;
    return fmt::format(
        "Kelvora PDF\n"
        "Usage: {} [options] [files]\n"
        "\n"
        "Options:\n"
        "  --help, -h          Show this help and exit\n"
        "  --version           Show the version and exit\n"
        "  --control FILE      Enable the local UI control channel\n"
        "  --create-images     Combine input images into a PDF\n"
        "  --new-window        Open a separate window\n"
        "  --page N            Open at page N\n"
        "  --zoom PERCENT      Set the initial zoom\n"
        "  --theme THEME       light, dark or system\n"
        "  --language CODE     auto or a language code\n"
        "\n"
        "Files are opened as tabs; with --create-images they are input images.\n",
        name);
}

std::string release_label() {
    std::string label = trim(kReleaseLabel);
    return label.empty() ? std::string(kPackageVersion) : label;
}

std::string version_line() {
    return "Kelvora PDF " + release_label() + "\n";
}

std::string decode_file_url(std::string_view argument) {
    const std::string whole(argument);
    std::string_view rest = argument.substr(7);  // after "file://"
    constexpr std::string_view kLocalhost = "localhost";
    if (rest.substr(0, kLocalhost.size()) == kLocalhost) {
        if (rest.size() == kLocalhost.size()) return whole;
        rest.remove_prefix(kLocalhost.size());
    }
    if (rest.empty() || rest.front() != '/') return whole;
    if (rest.size() > 2 && rest[2] == ':') rest.remove_prefix(1);
    std::string decoded;
    decoded.reserve(rest.size());
    for (size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] == '%' && i + 2 < rest.size() && hex_value(rest[i + 1]) >= 0 &&
            hex_value(rest[i + 2]) >= 0) {
            decoded.push_back(
                static_cast<char>(hex_value(rest[i + 1]) * 16 + hex_value(rest[i + 2])));
            i += 2;
        } else {
            decoded.push_back(rest[i]);
        }
    }
    if (!platform::is_valid_utf8(decoded)) return whole;
    return decoded;
}

bool names_existing_file(const std::string& path) {
    std::error_code ec;
    const auto st = std::filesystem::status(path, ec);
    return !ec && std::filesystem::exists(st) && !std::filesystem::is_directory(st);
}

std::vector<std::string> join_split_paths(const std::vector<std::string>& files,
                                          const FileExists& exists) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < files.size()) {
        if (exists(files[i])) {
            out.push_back(files[i]);
            ++i;
            continue;
        }
        bool joined = false;
        for (size_t j = std::min(i + kMaxJoinedArguments, files.size()); j >= i + 2; --j) {
            std::string candidate = files[i];
            for (size_t k = i + 1; k < j; ++k) candidate += " " + files[k];
            if (exists(candidate)) {
                out.push_back(std::move(candidate));
                i = j;
                joined = true;
                break;
            }
        }
        if (!joined) {
            out.push_back(files[i]);
            ++i;
        }
    }
    return out;
}

bool hand_off_allowed(const LaunchOptions& o) {
    return !o.files.empty() && !o.new_window && !o.create_images && !o.control_file &&
           o.ui_options.empty();
}

RendererChoice choose_renderer(const std::optional<std::string>& mirvel_renderer,
                               const std::optional<std::string>& orvane_renderer) {
    std::string value;
    if (mirvel_renderer && !trim(*mirvel_renderer).empty())
        value = *mirvel_renderer;
    else if (orvane_renderer)
        value = *orvane_renderer;
    value = ascii_lower(trim(value));
    if (value == "gl" || value == "opengl" || value == kOpenGlBindingWord)
        return RendererChoice::OpenGlOnly;
    if (value == kGpuLayerWord) return RendererChoice::GpuOnly;
    return RendererChoice::Automatic;
}

RendererChoice choose_renderer_from_environment() {
    return choose_renderer(platform::env_text("MIRVEL_RENDERER"),
                           platform::env_text("ORVANE_RENDERER"));
}

}  // namespace orvane_app
