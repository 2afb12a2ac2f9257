#pragma once
// A child program started directly (never through a shell) with its standard
// output on a pipe and its standard error on the null device.

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <system_error>
#include <tl/expected.hpp>
#include <vector>

namespace cli {

// How a finished child ended.
struct ChildExit {
    bool signalled = false;
    int code = 0;  // exit code, or the signal number
};

class ChildProcess {
  public:
    // `argv[0]` is the program path, executed as it is.
    static tl::expected<ChildProcess, std::error_code> start(const std::vector<std::string>& argv);

    ChildProcess(ChildProcess&& other) noexcept;
    ChildProcess& operator=(ChildProcess&&) = delete;
    ~ChildProcess();

    // Reads what the child has written so far without blocking, then asks
    // whether it has ended. The pipe is drained as it goes, so a chatty child
    // never blocks on a full pipe.
    tl::expected<std::optional<ChildExit>, std::error_code> poll();

    // Kills the child and reaps it; failures are ignored.
    void terminate();

    // Standard output read so far (at most kMaxOutput bytes are kept).
    const std::string& output() const { return output_; }

    static constexpr std::size_t kMaxOutput = 16 * 1024 * 1024;

  private:
    ChildProcess(pid_t pid, int out_fd) : pid_(pid), out_fd_(out_fd) {}
    void drain();

    pid_t pid_ = -1;
    int out_fd_ = -1;
    bool reaped_ = false;
    std::string output_;
};

// The running program's own executable.
tl::expected<std::string, std::error_code> own_executable_path();

}  // namespace cli
