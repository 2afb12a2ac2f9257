#include "platform/animation.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "platform/unique_fd.h"

extern char** environ;

namespace platform {
namespace {

// The settings tool answers in a few milliseconds; the interface thread must
// not stall on a hung one.
constexpr int kAnswerTimeoutMs = 500;
// "true\n" or "false\n"; anything longer is not an answer.
constexpr size_t kAnswerMaxBytes = 64;

std::string trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

}  // namespace

tl::expected<bool, std::string> parse_animation_answer(const std::string& text) {
    const std::string t = trim(text);
    if (t == "true") return true;
    if (t == "false") return false;
    return tl::unexpected(std::string("the desktop gave no animation setting"));
}

tl::expected<bool, std::string> read_animation_setting() {
    int pipe_fds[2];
    if (::pipe2(pipe_fds, O_CLOEXEC) != 0) return tl::unexpected(std::string(std::strerror(errno)));
    UniqueFd read_end(pipe_fds[0]);
    UniqueFd write_end(pipe_fds[1]);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, write_end.get(), 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    char arg0[] = "gsettings";
    char arg1[] = "get";
    char arg2[] = "org.gnome.desktop.interface";
    char arg3[] = "enable-animations";
    char* argv[] = {arg0, arg1, arg2, arg3, nullptr};
    pid_t pid = -1;
    const int rc = ::posix_spawnp(&pid, "gsettings", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    write_end.reset();
    if (rc != 0)
        return tl::unexpected("no desktop settings service (" + std::string(std::strerror(rc)) +
                              ")");

    std::string answer;
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kAnswerTimeoutMs);
    bool timed_out = false;
    while (answer.size() <= kAnswerMaxBytes) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timed_out = true;
            break;
        }
        pollfd p{read_end.get(), POLLIN, 0};
        const int r = ::poll(&p, 1, static_cast<int>(left.count()));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) {
            timed_out = r == 0;
            break;
        }
        char buf[kAnswerMaxBytes + 1];
        const ssize_t n = ::read(read_end.get(), buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        answer.append(buf, static_cast<size_t>(n));
    }
    if (timed_out) ::kill(pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (timed_out)
        return tl::unexpected(std::string("the desktop settings service did not answer"));
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return tl::unexpected(std::string("the desktop has no animation setting"));
    }
    return parse_animation_answer(answer);
}

}  // namespace platform
