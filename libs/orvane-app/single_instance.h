#pragma once
// One window per display session serves all document launches: a later
// launch hands its documents to the running program over a local socket.

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <tl/expected.hpp>
#include <vector>

namespace orvane_app {

// Paths handed over by later launches, waiting for the interface thread.
class InstanceQueue {
  public:
    // Replaces the wake callback (callable from any thread).
    void set_waker(std::function<void()> waker);
    // Appends paths and wakes the interface, under the one lock.
    void push(const std::vector<std::string>& paths);
    // Takes everything queued so far.
    std::vector<std::string> take();

  private:
    std::mutex mutex_;
    std::vector<std::string> pending_;
    std::function<void()> waker_;
};

// The interface thread's poll: one request holding every path that arrived
// since the last call, or none. The caller raises and focuses the window
// when a request comes back.
std::optional<std::vector<std::string>> take_instance_requests(InstanceQueue& queue);

enum class ElectionResult { HandedOff, Listening, Standalone };

struct ElectionOutcome {
    ElectionResult result = ElectionResult::Standalone;
    std::shared_ptr<InstanceQueue> queue;  // when Listening
    // A running instance answered the connection (this launch may still open
    // its own window when it was not allowed to hand off, or the hand-off failed).
    bool other_instance_running = false;
};

struct InstanceTimings {
    std::chrono::milliseconds lock_deadline{5000};
    std::chrono::milliseconds lock_poll{10};
    std::chrono::milliseconds access_retry{50};
    std::chrono::milliseconds io_timeout{5000};
    std::chrono::milliseconds failure_pause{100};
};

// Largest open request the listener reads.
inline constexpr size_t kMaxOpenRequestBytes = 1024 * 1024;
// Longest display part of the socket name.
inline constexpr size_t kMaxSessionPartChars = 32;

// "instance-{display}.sock" (or "instance.sock"), with "portable-" in front in
// portable mode so that a portable copy and an installed one never meet.
std::string instance_socket_name(const std::optional<std::string>& display, bool portable);

// $XDG_RUNTIME_DIR/KelvoraPDF/ + the socket name for $WAYLAND_DISPLAY or $DISPLAY;
// none without a runtime folder.
std::optional<std::filesystem::path> instance_socket_path(bool portable);

// {"open":[...]} followed by a line feed.
std::string open_request_line(const std::vector<std::string>& paths);

// The paths of a well-formed open request line, or "not an open request".
tl::expected<std::vector<std::string>, std::string> parse_open_request(std::string_view line);

// Runs the election at `socket_path` (none: Standalone at once).
ElectionOutcome single_instance_election(const std::vector<std::string>& paths,
                                         bool hand_off_allowed,
                                         const std::optional<std::filesystem::path>& socket_path,
                                         const InstanceTimings& timings = {});

}  // namespace orvane_app
