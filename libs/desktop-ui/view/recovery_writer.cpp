#include "desktop-ui/view/recovery_writer.h"

#include <span>

namespace desktop_ui::view {

RecoveryWriter::RecoveryWriter(RecoveryStore store)
    : store_(std::move(store)), thread_([this] { run(); }) {}

RecoveryWriter::~RecoveryWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void RecoveryWriter::write(SnapshotWrite job) {
    {
        std::lock_guard lock(mutex_);
        queue_.emplace_back(std::move(job));
    }
    wake_.notify_all();
}

void RecoveryWriter::remove(std::string key) {
    {
        std::lock_guard lock(mutex_);
        queue_.emplace_back(std::move(key));
    }
    wake_.notify_all();
}

std::vector<SnapshotWritten> RecoveryWriter::take_finished() {
    std::lock_guard lock(mutex_);
    return std::exchange(finished_, {});
}

void RecoveryWriter::wait_idle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

void RecoveryWriter::run() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return;  // stopping, and everything is done
        auto item = std::move(queue_.front());
        queue_.pop_front();
        busy_ = true;
        lock.unlock();
        std::optional<SnapshotWritten> done;
        if (auto* job = std::get_if<SnapshotWrite>(&item)) {
            done = SnapshotWritten{job->doc, job->generation, job->meta.key, std::nullopt};
            const std::span<const std::uint8_t> bytes =
                job->bytes ? std::span<const std::uint8_t>(*job->bytes)
                           : std::span<const std::uint8_t>();
            if (auto ok = write_recovery_snapshot(store_, job->meta, bytes); !ok) {
                done->error = ok.error().message();
            }
        } else {
            remove_recovery_snapshot(store_, std::get<std::string>(item));
        }
        lock.lock();
        if (done) finished_.push_back(std::move(*done));
        busy_ = false;
        if (queue_.empty()) idle_.notify_all();
    }
}

}  // namespace desktop_ui::view
