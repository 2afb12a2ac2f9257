#pragma once
// A thread with a name and a stack size whose owner can ask whether it has
// finished, and can let it go without waiting for it.

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <tl/expected.hpp>

namespace kv::render {

class WorkerThread {
  public:
    // Starts `body` on a new thread; the error is the operating system's text.
    static tl::expected<WorkerThread, std::string> start(const std::string& name,
                                                         std::size_t stack_bytes,
                                                         std::function<void()> body);
    WorkerThread(WorkerThread&& other) noexcept;
    WorkerThread& operator=(WorkerThread&& other) noexcept;
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;
    // Detaches a thread that is still running; never waits.
    ~WorkerThread();

    bool finished() const { return finished_ && finished_->load(); }
    // Waits for a finished thread and closes the handle.
    void join();

  private:
    WorkerThread() = default;
    unsigned long handle_ = 0;
    bool joinable_ = false;
    std::shared_ptr<std::atomic<bool>> finished_;
};

}  // namespace kv::render
