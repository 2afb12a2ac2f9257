#pragma once
// Writes and removes recovery snapshots on a worker thread of its own, in
// the order they were asked for, so a snapshot removed after a write is
// never brought back by that write finishing late, and the interface thread
// never waits for the disk.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "desktop-ui/app/doc_id.h"
#include "desktop-ui/recovery_store.h"
#include "engine/session.h"

namespace desktop_ui::view {

struct SnapshotWrite {
    DocId doc = 0;
    // The document's change generation the bytes belong to.
    std::uint64_t generation = 0;
    RecoveryMeta meta;
    kv::engine::SharedBytes bytes;
};

struct SnapshotWritten {
    DocId doc = 0;
    std::uint64_t generation = 0;
    std::string key;
    // The write's error text; none when it succeeded.
    std::optional<std::string> error;
};

class RecoveryWriter {
  public:
    explicit RecoveryWriter(RecoveryStore store);
    // Finishes every queued write and removal before it returns.
    ~RecoveryWriter();
    RecoveryWriter(const RecoveryWriter&) = delete;
    RecoveryWriter& operator=(const RecoveryWriter&) = delete;

    void write(SnapshotWrite job);
    void remove(std::string key);
    // Writes that finished since the last call, in order.
    std::vector<SnapshotWritten> take_finished();
    // Blocks until the queue is empty (tests and the end of the run).
    void wait_idle();

  private:
    void run();

    RecoveryStore store_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::variant<SnapshotWrite, std::string>> queue_;
    std::vector<SnapshotWritten> finished_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace desktop_ui::view
