#include "render/worker_thread.h"

#include <pthread.h>

#include <cstring>

namespace kv::render {
namespace {

struct Start {
    std::string name;
    std::function<void()> body;
    std::shared_ptr<std::atomic<bool>> finished;
};

void* run(void* arg) {
    std::unique_ptr<Start> start(static_cast<Start*>(arg));
    // Kernel thread names hold 15 bytes.
    pthread_setname_np(pthread_self(), start->name.substr(0, 15).c_str());
    try {
        start->body();
    } catch (...) {
    }
    start->finished->store(true);
    return nullptr;
}

}  // namespace

tl::expected<WorkerThread, std::string> WorkerThread::start(const std::string& name,
                                                            std::size_t stack_bytes,
                                                            std::function<void()> body) {
    auto finished = std::make_shared<std::atomic<bool>>(false);
    auto* arg = new Start{name, std::move(body), finished};
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, stack_bytes);
    pthread_t thread;
    const int rc = pthread_create(&thread, &attr, run, arg);
    pthread_attr_destroy(&attr);
    if (rc != 0) {
        delete arg;
        return tl::unexpected(std::string(std::strerror(rc)));
    }
    WorkerThread handle;
    handle.handle_ = thread;
    handle.joinable_ = true;
    handle.finished_ = std::move(finished);
    return handle;
}

WorkerThread::WorkerThread(WorkerThread&& other) noexcept
    : handle_(other.handle_), joinable_(other.joinable_), finished_(std::move(other.finished_)) {
    other.joinable_ = false;
}

WorkerThread& WorkerThread::operator=(WorkerThread&& other) noexcept {
    if (this != &other) {
        if (joinable_) pthread_detach(handle_);
        handle_ = other.handle_;
        joinable_ = other.joinable_;
        finished_ = std::move(other.finished_);
        other.joinable_ = false;
    }
    return *this;
}

WorkerThread::~WorkerThread() {
    if (joinable_) pthread_detach(handle_);
}

void WorkerThread::join() {
    if (joinable_) pthread_join(handle_, nullptr);
    joinable_ = false;
}

}  // namespace kv::render
