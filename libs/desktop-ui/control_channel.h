#pragma once
// The hand-over between control connection threads and the interface thread:
// a many-senders, one-receiver request channel, and one single-use answer
// channel per request.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <tl/expected.hpp>
#include <utility>
#include <vector>

#include "desktop-ui/control/control_shared.h"

namespace desktop_ui {

// An answer for the client: a JSON result, or an error message (sent as -32000).
using ControlAnswer = tl::expected<nlohmann::json, std::string>;

namespace detail {
struct ReplySlot {
    std::mutex mutex;
    std::condition_variable ready;
    std::optional<ControlAnswer> answer;
    bool sender_gone = false;
};
struct RequestQueueState;
}  // namespace detail

// The sending end of an answer channel; dropping it unused closes the channel.
class ReplySender {
  public:
    explicit ReplySender(std::shared_ptr<detail::ReplySlot> slot) : slot_(std::move(slot)) {}
    ReplySender(ReplySender&&) noexcept = default;
    ReplySender& operator=(ReplySender&&) noexcept;
    ReplySender(const ReplySender&) = delete;
    ReplySender& operator=(const ReplySender&) = delete;
    ~ReplySender();

    // Delivers the one answer; later calls are ignored.
    void send(ControlAnswer answer);

  private:
    void close();
    std::shared_ptr<detail::ReplySlot> slot_;
};

class ReplyReceiver {
  public:
    explicit ReplyReceiver(std::shared_ptr<detail::ReplySlot> slot) : slot_(std::move(slot)) {}
    // The answer when it arrives before the deadline; none on time-out or when
    // the sender was dropped without answering.
    std::optional<ControlAnswer> wait_until(std::chrono::steady_clock::time_point deadline);

  private:
    std::shared_ptr<detail::ReplySlot> slot_;
};

std::pair<ReplySender, ReplyReceiver> make_reply_channel();

// What a connection thread hands to the interface thread.
struct ControlRequest {
    std::string method;     // empty when missing or not a string
    nlohmann::json params;  // null when missing
    ReplySender reply;
};

class RequestSender {
  public:
    explicit RequestSender(std::shared_ptr<detail::RequestQueueState> state)
        : state_(std::move(state)) {}
    // Queues the request; gives it back when the receiver no longer exists.
    std::optional<ControlRequest> send(ControlRequest request);

  private:
    std::shared_ptr<detail::RequestQueueState> state_;
};

class RequestReceiver {
  public:
    explicit RequestReceiver(std::shared_ptr<detail::RequestQueueState> state)
        : state_(std::move(state)) {}
    RequestReceiver(RequestReceiver&&) noexcept = default;
    RequestReceiver& operator=(RequestReceiver&&) noexcept = default;
    ~RequestReceiver();

    // Every request queued so far, in sending order; never waits.
    std::vector<ControlRequest> drain();

  private:
    std::shared_ptr<detail::RequestQueueState> state_;
};

// Sending end of the request channel plus a way to ask the interface for a
// new frame; one per listener, cloned for every connection.
struct ListenerHandle {
    std::shared_ptr<RequestSender> sender;
    std::function<void()> request_frame;
};

// The control file this run wrote: removed when the channel ends, unless
// another run has written the file since (it then names that run's process).
class OwnedControlFile {
  public:
    OwnedControlFile() = default;
    explicit OwnedControlFile(std::string path) : path_(std::move(path)) {}
    OwnedControlFile(OwnedControlFile&& other) noexcept : path_(std::exchange(other.path_, {})) {}
    OwnedControlFile& operator=(OwnedControlFile&& other) noexcept {
        if (this != &other) {
            remove();
            path_ = std::exchange(other.path_, {});
        }
        return *this;
    }
    OwnedControlFile(const OwnedControlFile&) = delete;
    OwnedControlFile& operator=(const OwnedControlFile&) = delete;
    ~OwnedControlFile() { remove(); }
    const std::string& path() const { return path_; }

  private:
    void remove();
    std::string path_;
};

// The control channel's state on the interface thread. The frame hooks and
// deferred replies add their members when they arrive.
struct ControlState {
    RequestReceiver requests;
    uint64_t next_screenshot_id = 1;
    OwnedControlFile file;
    // Shared with the frame hooks: widget tree, queued input, frame count.
    std::shared_ptr<ControlShared> shared = std::make_shared<ControlShared>();
    // Answers that wait for frames or for a screenshot, in creation order.
    struct PendingReply {
        ReplySender reply;
        double started = 0.0;
        // An input wait: answered once the frame count reaches `due`.
        std::uint64_t due = 0;
        nlohmann::json answer;
        // A screenshot: answered when the image with this id arrives.
        std::optional<std::uint64_t> screenshot;
        std::optional<ControlRegion> region;
    };
    std::vector<PendingReply> pending;
};

// Creates the request channel. `request_frame` must be callable from any thread.
std::pair<ControlState, ListenerHandle> start_control_channel(std::function<void()> request_frame);

// Hands one request to the interface thread and asks for a frame. When the
// interface no longer exists the answer is "the app has closed" at once.
ReplyReceiver send_control_request(const ListenerHandle& handle, std::string method,
                                   nlohmann::json params);

}  // namespace desktop_ui
