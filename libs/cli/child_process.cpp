#include "cli/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

extern char** environ;

namespace cli {

tl::expected<ChildProcess, std::error_code> ChildProcess::start(
    const std::vector<std::string>& argv) {
    if (argv.empty()) return tl::unexpected(std::make_error_code(std::errc::invalid_argument));
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return tl::unexpected(std::error_code(errno, std::generic_category()));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // The child starts with the default SIGPIPE action, whatever this process set.
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    std::vector<char*> raw;
    for (const auto& arg : argv) raw.push_back(const_cast<char*>(arg.c_str()));
    raw.push_back(nullptr);
    pid_t pid = -1;
    const int rc = ::posix_spawn(&pid, argv[0].c_str(), &actions, &attributes, raw.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(fds[1]);
    if (rc != 0) {
        ::close(fds[0]);
        return tl::unexpected(std::error_code(rc, std::generic_category()));
    }
    ::fcntl(fds[0], F_SETFL, ::fcntl(fds[0], F_GETFL) | O_NONBLOCK);
    return ChildProcess(pid, fds[0]);
}

ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : pid_(std::exchange(other.pid_, -1)),
      out_fd_(std::exchange(other.out_fd_, -1)),
      reaped_(other.reaped_),
      output_(std::move(other.output_)) {}

ChildProcess::~ChildProcess() {
    if (pid_ > 0 && !reaped_) terminate();
    if (out_fd_ >= 0) ::close(out_fd_);
}

void ChildProcess::drain() {
    if (out_fd_ < 0) return;
    char chunk[8192];
    for (;;) {
        const ssize_t n = ::read(out_fd_, chunk, sizeof chunk);
        if (n > 0) {
            const std::size_t room = kMaxOutput - std::min(kMaxOutput, output_.size());
            output_.append(chunk, std::min(room, static_cast<std::size_t>(n)));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) {
            ::close(out_fd_);
            out_fd_ = -1;
        }
        return;  // EAGAIN: nothing more for now; other errors keep what was read
    }
}

tl::expected<std::optional<ChildExit>, std::error_code> ChildProcess::poll() {
    drain();
    int status = 0;
    const pid_t r = ::waitpid(pid_, &status, WNOHANG);
    if (r < 0) {
        if (errno == EINTR) return std::optional<ChildExit>{};
        return tl::unexpected(std::error_code(errno, std::generic_category()));
    }
    if (r == 0) return std::optional<ChildExit>{};
    reaped_ = true;
    // Whatever the child left in the pipe before it ended is there now; the
    // read stays non-blocking in case something else still holds the pipe.
    drain();
    if (WIFSIGNALED(status)) return std::optional<ChildExit>{ChildExit{true, WTERMSIG(status)}};
    return std::optional<ChildExit>{ChildExit{false, WEXITSTATUS(status)}};
}

void ChildProcess::terminate() {
    if (pid_ <= 0 || reaped_) return;
    ::kill(pid_, SIGKILL);
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    reaped_ = true;
}

tl::expected<std::string, std::error_code> own_executable_path() {
    std::error_code error;
    auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return tl::unexpected(error);
    return path.string();
}

}  // namespace cli
