#include "desktop-ui/control_channel.h"

namespace desktop_ui {

namespace detail {
struct RequestQueueState {
    std::mutex mutex;
    std::deque<ControlRequest> queue;
    bool receiver_alive = true;
};
}  // namespace detail

ReplySender& ReplySender::operator=(ReplySender&& other) noexcept {
    if (this != &other) {
        close();
        slot_ = std::move(other.slot_);
    }
    return *this;
}

ReplySender::~ReplySender() {
    close();
}

void ReplySender::close() {
    if (!slot_) return;
    {
        std::lock_guard lock(slot_->mutex);
        slot_->sender_gone = true;
    }
    slot_->ready.notify_all();
    slot_.reset();
}

void ReplySender::send(ControlAnswer answer) {
    if (!slot_) return;
    {
        std::lock_guard lock(slot_->mutex);
        if (!slot_->answer && !slot_->sender_gone) slot_->answer = std::move(answer);
    }
    close();
}

std::optional<ControlAnswer> ReplyReceiver::wait_until(
    std::chrono::steady_clock::time_point deadline) {
    std::unique_lock lock(slot_->mutex);
    slot_->ready.wait_until(lock, deadline,
                            [&] { return slot_->answer.has_value() || slot_->sender_gone; });
    return std::move(slot_->answer);
}

std::pair<ReplySender, ReplyReceiver> make_reply_channel() {
    auto slot = std::make_shared<detail::ReplySlot>();
    return {ReplySender(slot), ReplyReceiver(slot)};
}

std::optional<ControlRequest> RequestSender::send(ControlRequest request) {
    std::lock_guard lock(state_->mutex);
    if (!state_->receiver_alive) return request;
    state_->queue.push_back(std::move(request));
    return std::nullopt;
}

RequestReceiver::~RequestReceiver() {
    if (!state_) return;
    std::deque<ControlRequest> dropped;
    {
        std::lock_guard lock(state_->mutex);
        state_->receiver_alive = false;
        dropped.swap(state_->queue);
    }
    // Dropping the requests closes their answer channels outside the lock.
}

std::vector<ControlRequest> RequestReceiver::drain() {
    std::deque<ControlRequest> taken;
    {
        std::lock_guard lock(state_->mutex);
        taken.swap(state_->queue);
    }
    return {std::make_move_iterator(taken.begin()), std::make_move_iterator(taken.end())};
}

std::pair<ControlState, ListenerHandle> start_control_channel(std::function<void()> request_frame) {
    auto state = std::make_shared<detail::RequestQueueState>();
    return {ControlState{RequestReceiver(state)},
            ListenerHandle{std::make_shared<RequestSender>(state), std::move(request_frame)}};
}

ReplyReceiver send_control_request(const ListenerHandle& handle, std::string method,
                                   nlohmann::json params) {
    auto [sender, receiver] = make_reply_channel();
    auto refused = handle.sender->send(
        ControlRequest{std::move(method), std::move(params), std::move(sender)});
    if (refused) refused->reply.send(tl::unexpected(std::string("the app has closed")));
    if (handle.request_frame) handle.request_frame();
    return receiver;
}

}  // namespace desktop_ui
