#pragma once

// The desktop program in a real window under a virtual display, driven
// through `mirvel-cli ui`: a temporary home and XDG folders, the software GL
// driver, leak suppressions for the display's own libraries, and the
// display's name for tools such as xclip. Header-only, for end-to-end tests.

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "testsupport/commands.h"
#include "testsupport/files.h"

namespace kv::testsupport {

inline constexpr const char* kSoftwareDriver = "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so";
// Leaks of the display's libraries are theirs.
inline constexpr const char* kThirdPartyLeaks =
    "leak:libGLX_mesa\nleak:libGLX\nleak:libGL.so\nleak:libgallium\nleak:swrast_dri\nleak:"
    "libLLVM\nleak:libX11\n"
    "leak:libxcb\nleak:libglapi\nleak:libdrm\nleak:libEGL\nleak:_XlcDefaultLoader\nleak:"
    "libdbus\nleak:libglfw\n";

inline bool wait_for(const std::function<bool()>& ready, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        if (ready()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return ready();
}

// One run of the program on a document. `dir` holds the run's home, XDG
// folders and logs (made here); a `bin` folder in it comes first on PATH, so
// a test can put stand-ins for outside tools (the file picker) there.
class WindowProgram {
  public:
    WindowProgram(const std::filesystem::path& binary_dir, const std::filesystem::path& dir,
                  const std::filesystem::path& document, const std::string& name)
        : cli_(binary_dir / "apps/orvane-cli/mirvel-cli"),
          control_(dir / (name + ".json")),
          out_(dir / (name + ".out")),
          rc_(dir / (name + ".rc")),
          display_(dir / (name + ".display")) {
        namespace fs = std::filesystem;
        for (const char* sub : {"home", "config", "data", "run", "bin"})
            fs::create_directories(dir / sub);
        fs::permissions(dir / "run", fs::perms::owner_all);
        std::ofstream(dir / "lsan.supp") << kThirdPartyLeaks;
        const std::string env =
            "HOME=" + shell_quote((dir / "home").string()) +
            " XDG_CONFIG_HOME=" + shell_quote((dir / "config").string()) +
            " XDG_DATA_HOME=" + shell_quote((dir / "data").string()) +
            " XDG_RUNTIME_DIR=" + shell_quote((dir / "run").string()) + " KV_NO_SPLASH=1" +
            " PATH=" + shell_quote((dir / "bin").string()) + ":\"$PATH\"" +
            " LSAN_OPTIONS=suppressions=" + shell_quote((dir / "lsan.supp").string()) +
            (fs::exists(kSoftwareDriver)
                 ? std::string(" LD_PRELOAD=") + kSoftwareDriver +
                       " ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0\""
                 : std::string());
        // The display and its authority file are written down before the
        // program starts, for tools run against the same display.
        const std::string inner =
            "printf '%s\\n%s\\n' \"$DISPLAY\" \"$XAUTHORITY\" >" + shell_quote(display_.string()) +
            "; exec " + shell_quote((binary_dir / "apps/orvane/KelvoraPDF").string()) +
            " --control " + shell_quote(control_.string()) + " " + shell_quote(document.string());
        const std::string start = "(" + env + " xvfb-run -a -s '-screen 0 1280x1024x24' sh -c " +
                                  shell_quote(inner) + " >" + shell_quote(out_.string()) +
                                  " 2>&1; echo $? >" + shell_quote(rc_.string()) +
                                  ") >/dev/null 2>&1 &";
        started_ = std::system(start.c_str()) == 0 &&
                   wait_for([&] { return fs::exists(control_) && fs::file_size(control_) > 0; },
                            std::chrono::seconds(60));
    }
    // A failed check must not leave the program running: it is ended by the
    // process id its control file names.
    ~WindowProgram() {
        if (std::filesystem::exists(rc_)) return;
        const auto parsed = nlohmann::json::parse(read_file(control_), nullptr, false);
        if (parsed.is_object() && parsed.contains("pid"))
            ::kill(parsed["pid"].get<pid_t>(), SIGTERM);
    }
    WindowProgram(const WindowProgram&) = delete;
    WindowProgram& operator=(const WindowProgram&) = delete;

    bool started() const { return started_; }
    std::string log() const { return read_file(out_); }

    // A request; the answer, or null when there was none (the program quit).
    nlohmann::json ui(const std::string& args) const {
        const auto result =
            run_command(shell_quote(cli_.string()) + " ui --control " +
                        shell_quote(control_.string()) + " " + args + " 2>/dev/null");
        return nlohmann::json::parse(result.output, nullptr, false);
    }
    std::string notice() const {
        const auto state = ui("ui.state");
        return state.is_object() && state["notice"].is_string() ? state["notice"].get<std::string>()
                                                                : "";
    }
    // The environment that reaches the program's display ("DISPLAY=... XAUTHORITY=...").
    std::string display_env() const {
        std::ifstream in(display_);
        std::string display, authority;
        std::getline(in, display);
        std::getline(in, authority);
        return "DISPLAY=" + shell_quote(display) + " XAUTHORITY=" + shell_quote(authority);
    }
    bool ended() const {
        return wait_for(
            [&] { return std::filesystem::exists(rc_) && std::filesystem::file_size(rc_) > 0; },
            std::chrono::seconds(60));
    }
    std::string exit_status() const { return read_file(rc_); }

  private:
    std::filesystem::path cli_, control_, out_, rc_, display_;
    bool started_ = false;
};

}  // namespace kv::testsupport
