#pragma once
// The small hand-over records between worker threads and the interface
// thread. The interface never waits on them: a result is polled, a queue is
// swapped out under its lock and worked off after the lock is released.

#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace desktop_ui {

namespace detail {
template <typename T>
struct ResultState {
    std::mutex mutex;
    std::optional<T> value;
    bool sender_gone = false;
};
}  // namespace detail

enum class PollState { Waiting, Ready, Disconnected };

// The sending end of a one-result channel. Dropping it without sending
// disconnects the channel, so the receiver can tell a stopped worker apart
// from a slow one.
template <typename T>
class ResultSender {
  public:
    ResultSender() = default;
    explicit ResultSender(std::shared_ptr<detail::ResultState<T>> state)
        : state_(std::move(state)) {}
    ResultSender(ResultSender&&) noexcept = default;
    ResultSender& operator=(ResultSender&& other) noexcept {
        if (this != &other) {
            close();
            state_ = std::move(other.state_);
        }
        return *this;
    }
    ResultSender(const ResultSender&) = delete;
    ResultSender& operator=(const ResultSender&) = delete;
    ~ResultSender() { close(); }

    // Later values replace an earlier one the receiver has not taken yet.
    void send(T value) {
        if (!state_) return;
        std::lock_guard lock(state_->mutex);
        state_->value = std::move(value);
    }

  private:
    void close() {
        if (!state_) return;
        std::lock_guard lock(state_->mutex);
        state_->sender_gone = true;
        state_.reset();
    }
    std::shared_ptr<detail::ResultState<T>> state_;
};

template <typename T>
class ResultReceiver {
  public:
    ResultReceiver() = default;
    explicit ResultReceiver(std::shared_ptr<detail::ResultState<T>> state)
        : state_(std::move(state)) {}

    // Takes the value when there is one; never waits. A value sent before the
    // sender went away is still delivered.
    PollState try_receive(std::optional<T>& out) {
        if (!state_) return PollState::Disconnected;
        std::lock_guard lock(state_->mutex);
        if (state_->value) {
            out = std::move(state_->value);
            state_->value.reset();
            return PollState::Ready;
        }
        return state_->sender_gone ? PollState::Disconnected : PollState::Waiting;
    }

  private:
    std::shared_ptr<detail::ResultState<T>> state_;
};

template <typename T>
std::pair<ResultSender<T>, ResultReceiver<T>> make_result_channel() {
    auto state = std::make_shared<detail::ResultState<T>>();
    return {ResultSender<T>(state), ResultReceiver<T>(state)};
}

// A list filled by other threads and emptied by the interface thread.
template <typename T>
class SharedQueue {
  public:
    void push(T value) {
        std::lock_guard lock(mutex_);
        items_.push_back(std::move(value));
    }
    // Everything queued so far, in order; the queue is left empty.
    std::vector<T> take_all() {
        std::vector<T> out;
        std::lock_guard lock(mutex_);
        out.swap(items_);
        return out;
    }
    bool empty() const {
        std::lock_guard lock(mutex_);
        return items_.empty();
    }

  private:
    mutable std::mutex mutex_;
    std::vector<T> items_;
};

// A value shared by threads behind one lock.
template <typename T>
class SharedSlot {
  public:
    explicit SharedSlot(T value = T{}) : value_(std::move(value)) {}
    void set(T value) {
        std::lock_guard lock(mutex_);
        value_ = std::move(value);
    }
    T get() const {
        std::lock_guard lock(mutex_);
        return value_;
    }

  private:
    mutable std::mutex mutex_;
    T value_;
};

}  // namespace desktop_ui
