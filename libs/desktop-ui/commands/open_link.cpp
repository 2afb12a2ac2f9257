#include "desktop-ui/commands/open_link.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>

#include "platform/thread.h"

extern char** environ;

namespace desktop_ui {

bool open_link(std::string_view url) {
    // Only web links: never a path or an option that xdg-open would act on.
    if (!url.starts_with("https://") && !url.starts_with("http://")) return false;
    std::string link(url);
    auto started = platform::start_named_thread("open-link", [link] {
        char program[] = "xdg-open";
        char* argv[] = {program, const_cast<char*>(link.c_str()), nullptr};
        pid_t pid = 0;
        if (::posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0) return;
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    });
    return started.has_value();
}

}  // namespace desktop_ui
