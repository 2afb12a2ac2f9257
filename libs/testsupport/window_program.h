#pragma once

// The desktop program started under a virtual display (xvfb-run) with its own
// HOME and XDG folders, driven through `mirvel-cli ui` over its control file.
// Header-only; the including test target defines KV_BINARY_DIR.

#include <signal.h>
#include <sys/types.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "testsupport/commands.h"
#include "testsupport/files.h"

namespace kv::testsupport {

// Polls until `ready` holds or the limit passes; the last answer.
inline bool wait_for(const std::function<bool()>& ready, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        if (ready()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return ready();
}

// Whether the programs and a virtual display are there; empty when so,
// otherwise why the test is skipped.
inline std::string window_program_missing() {
    namespace fs = std::filesystem;
    if (!fs::exists(fs::path(KV_BINARY_DIR) / "apps/orvane/KelvoraPDF") ||
        !fs::exists(fs::path(KV_BINARY_DIR) / "apps/orvane-cli/mirvel-cli"))
        return "programs not built";
    if (run_command("command -v xvfb-run").exit_status != 0) return "xvfb-run is not installed";
    return {};
}

// One run of the program. The folders home, config, data and run are made
// below `dir`; settings may be stored under config before the start.
// `extra_env`: more shell assignments for the program's environment.
class WindowProgram {
  public:
    static std::filesystem::path config_dir(const std::filesystem::path& dir) {
        return dir / "config";
    }

    WindowProgram(const std::filesystem::path& dir,
                  const std::vector<std::filesystem::path>& documents,
                  const std::string& name = "program", const std::string& extra_env = {})
        : control_(dir / (name + ".json")),
          out_(dir / (name + ".out")),
          rc_(dir / (name + ".rc")),
          display_(dir / (name + ".display")) {
        namespace fs = std::filesystem;
        for (const char* sub : {"home", "config", "data", "run"}) fs::create_directories(dir / sub);
        fs::permissions(dir / "run", fs::perms::owner_all);
        // Leaks of the GL driver and the window system are not ours.
        std::ofstream(dir / "lsan.supp")
            << "leak:libGLX_mesa\nleak:libGLX\nleak:libGL.so\nleak:libgallium\nleak:swrast_dri\n"
               "leak:libLLVM\nleak:libX11\nleak:libxcb\nleak:libglapi\nleak:libdrm\nleak:libEGL\n"
               "leak:_XlcDefaultLoader\nleak:libdbus\nleak:libglfw\n";
        // The software OpenGL driver is unloaded before the leak check runs, which
        // leaves its allocations without a module name to suppress them by; keeping
        // it loaded (preloaded, so the program's own unload does not drop it) lets
        // them be attributed.
        constexpr const char* kSoftwareDriver = "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so";
        const std::string env =
            "HOME=" + shell_quote((dir / "home").string()) +
            " XDG_CONFIG_HOME=" + shell_quote((dir / "config").string()) +
            " XDG_DATA_HOME=" + shell_quote((dir / "data").string()) +
            " XDG_RUNTIME_DIR=" + shell_quote((dir / "run").string()) + " KV_NO_SPLASH=1" +
            (extra_env.empty() ? std::string() : " " + extra_env) +
            " LSAN_OPTIONS=suppressions=" + shell_quote((dir / "lsan.supp").string()) +
            (fs::exists(kSoftwareDriver)
                 ? std::string(" LD_PRELOAD=") + kSoftwareDriver +
                       " ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0\""
                 : std::string());
        std::string files;
        for (const auto& d : documents) files += " " + shell_quote(d.string());
        // The display and its authority file are written down before the
        // program starts, for tools run against the same display (xclip).
        const std::string inner =
            "printf '%s\\n%s\\n' \"$DISPLAY\" \"$XAUTHORITY\" >" + shell_quote(display_.string()) +
            "; exec " + shell_quote((fs::path(KV_BINARY_DIR) / "apps/orvane/KelvoraPDF").string()) +
            " --control " + shell_quote(control_.string()) + files;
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
        if (!started_ || std::filesystem::exists(rc_)) return;
        const auto parsed = nlohmann::json::parse(read_file(control_), nullptr, false);
        if (parsed.is_object() && parsed.contains("pid"))
            ::kill(parsed["pid"].get<pid_t>(), SIGTERM);
    }
    WindowProgram(const WindowProgram&) = delete;
    WindowProgram& operator=(const WindowProgram&) = delete;

    bool started() const { return started_; }
    const std::filesystem::path& control_file() const { return control_; }
    std::string log() const { return read_file(out_); }

    // A request; the answer, or a discarded value when there was none.
    nlohmann::json ui(const std::string& args) const {
        const auto result = run_command(
            shell_quote(
                (std::filesystem::path(KV_BINARY_DIR) / "apps/orvane-cli/mirvel-cli").string()) +
            " ui --control " + shell_quote(control_.string()) + " " + args + " 2>/dev/null");
        return nlohmann::json::parse(result.output, nullptr, false);
    }
    nlohmann::json state() const { return ui("ui.state"); }
    // The screen rectangle [x0, y0, x1, y1] of a page (counted from 1) once the
    // view shows it; null when it does not within the limit.
    nlohmann::json page_rect(int page, std::chrono::milliseconds limit) const {
        nlohmann::json rect;
        wait_for(
            [&] {
                const auto now = state();
                if (!now.is_object()) return false;
                for (const auto& p : now["active"]["pages_on_screen"])
                    if (p["page"] == page) rect = p["rect"];
                return rect.is_array();
            },
            limit);
        return rect;
    }
    // A request with its exit status and everything it printed.
    CommandResult call(const std::string& args) const {
        return run_command(
            shell_quote(
                (std::filesystem::path(KV_BINARY_DIR) / "apps/orvane-cli/mirvel-cli").string()) +
            " ui --control " + shell_quote(control_.string()) + " " + args + " 2>&1");
    }

    // Waits for the program to end after ui.quit; false when it did not.
    bool ended() const {
        return wait_for(
            [&] { return std::filesystem::exists(rc_) && std::filesystem::file_size(rc_) > 0; },
            std::chrono::seconds(60));
    }
    std::string exit_status() const { return read_file(rc_); }

    // The environment that reaches the program's display
    // ("DISPLAY=... XAUTHORITY=..."), for tools such as xclip.
    std::string display_env() const {
        std::ifstream in(display_);
        std::string display, authority;
        std::getline(in, display);
        std::getline(in, authority);
        return "DISPLAY=" + shell_quote(display) + " XAUTHORITY=" + shell_quote(authority);
    }

  private:
    std::filesystem::path control_, out_, rc_, display_;
    bool started_ = false;
};

}  // namespace kv::testsupport
