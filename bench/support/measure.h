#pragma once

// What the throughput benchmarks share besides the input: the file to measure (the
// `KV_BENCH_PDF` environment variable, else a default), the peak memory of this process,
// and peer programs run with their own time and peak memory.

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

extern char** environ;

namespace kv::bench {

// The file named by KV_BENCH_PDF when it is set, else what `fallback()` makes.
template <typename Fallback>
std::filesystem::path pdf_to_measure(Fallback fallback) {
    if (const char* chosen = std::getenv("KV_BENCH_PDF"); chosen && *chosen) return chosen;
    return fallback();
}

// The kernel's high-water mark of a process's resident memory ("VmHWM"), in bytes.
inline std::uint64_t peak_memory_bytes(const std::string& process = "self") {
    std::ifstream status("/proc/" + process + "/status");
    std::string key;
    while (status >> key) {
        if (key == "VmHWM:") {
            std::uint64_t kib = 0;
            status >> kib;
            return kib * 1024;
        }
        std::getline(status, key);
    }
    return 0;
}

// Starts the high-water mark again from the current resident size, so each
// benchmark reports its own peak.
inline void reset_peak_memory() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
}

struct ChildRun {
    int status = -1;
    double seconds = 0;
    std::uint64_t peak_bytes = 0;
};

// Runs `command` through /bin/sh and measures it alone: wall time and peak
// memory. The command should start with `exec`, so the measured process is
// the program itself. The peak is read from /proc while the program runs:
// the kernel's own figure for a child also counts this process's memory at
// the moment it started the child.
inline ChildRun run_measured(const std::string& command) {
    ChildRun run;
    const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char* const*>(argv), environ) !=
        0)
        return run;
    const std::string process = std::to_string(pid);
    int status = 0;
    for (;;) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (done < 0) return run;
        run.peak_bytes = std::max(run.peak_bytes, peak_memory_bytes(process));
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.status = status;
    return run;
}

inline constexpr double kMiB = 1024.0 * 1024.0;

}  // namespace kv::bench
