#include "platform/thread.h"

#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <system_error>
#include <thread>

namespace platform {
namespace {

// The kernel's limit of a thread name, without the terminating zero.
constexpr size_t kKernelThreadNameMax = 15;

thread_local std::optional<std::string> t_name;

}  // namespace

void set_current_thread_name(const std::string& name) {
    t_name = name;
    ::pthread_setname_np(::pthread_self(), name.substr(0, kKernelThreadNameMax).c_str());
}

std::optional<std::string> current_thread_name() {
    return t_name;
}

bool is_main_thread() {
    return ::syscall(SYS_gettid) == ::getpid();
}

tl::expected<void, std::error_code> start_named_thread(std::string name,
                                                       std::function<void()> body) {
    try {
        std::thread t([name = std::move(name), body = std::move(body)]() mutable {
            if (!name.empty()) set_current_thread_name(name);
            body();
        });
        t.detach();
        return {};
    } catch (const std::system_error& e) {
        return tl::unexpected(e.code());
    }
}

}  // namespace platform
