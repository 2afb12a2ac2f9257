#include "orvane-app/launcher.h"

#include <sys/stat.h>

#include "platform/environment.h"
#include "platform/folders.h"
#include "platform/process.h"
#include "platform/thread.h"

namespace orvane_app {

std::vector<std::filesystem::path> launcher_candidates() {
    std::vector<std::filesystem::path> out;
    if (auto home = platform::env_nonempty("HOME")) {
        out.push_back(std::filesystem::path(*home) / ".local/bin/kelvora-launcher");
    }
    if (auto data = platform::data_home()) {
        out.push_back(*data / "Kelvora Launcher/kelvora-launcher");
        out.push_back(*data / "KvLauncher/kvlauncher");
    }
    out.emplace_back("/opt/kelvora-launcher/kelvora-launcher");
    out.emplace_back("/opt/kvlauncher/kvlauncher");
    out.emplace_back("/usr/local/bin/kelvora-launcher");
    out.emplace_back("/usr/bin/kelvora-launcher");
    return out;
}

LauncherStart start_launcher_from(const std::vector<std::filesystem::path>& candidates) {
    for (const auto& candidate : candidates) {
        if (!candidate.is_absolute()) continue;
        struct stat st {};
        if (::lstat(candidate.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        auto pid = platform::spawn_detached(candidate, candidate.parent_path());
        if (!pid) continue;
        const pid_t child = *pid;
        // The waiting thread only reaps the launcher; without it the launcher
        // still runs and is reaped when this program ends.
        (void)platform::start_named_thread("", [child] { platform::wait_for_exit(child); });
        return LauncherStart::Started;
    }
    return LauncherStart::NotStarted;
}

LauncherStart start_update_launcher() {
    return start_launcher_from(launcher_candidates());
}

}  // namespace orvane_app
