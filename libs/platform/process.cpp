#include "platform/process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>

extern char** environ;

namespace platform {

tl::expected<pid_t, std::error_code> spawn_detached(const std::filesystem::path& program,
                                                    const std::filesystem::path& working_folder) {
    posix_spawn_file_actions_t actions;
    if (int rc = posix_spawn_file_actions_init(&actions); rc != 0) {
        return tl::unexpected(std::error_code(rc, std::generic_category()));
    }
    int rc = posix_spawn_file_actions_addchdir_np(&actions, working_folder.c_str());
    for (int fd = 0; fd < 3 && rc == 0; ++fd) {
        rc = posix_spawn_file_actions_addopen(&actions, fd, "/dev/null",
                                              fd == 0 ? O_RDONLY : O_WRONLY, 0);
    }
    pid_t pid = -1;
    if (rc == 0) {
        const std::string path = program.native();
        char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
        // glibc's posix_spawn reports a failed exec as an error of the call, so a
        // returned pid is a program that really runs.
        rc = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, environ);
    }
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return tl::unexpected(std::error_code(rc, std::generic_category()));
    return pid;
}

void wait_for_exit(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

}  // namespace platform
