#pragma once
// Named threads. Linux caps kernel thread names at 15 bytes and lets new
// threads inherit their creator's name, so the full name is also kept here.

#include <functional>
#include <optional>
#include <string>
#include <system_error>
#include <tl/expected.hpp>

namespace platform {

// Starts a detached thread running `body`, named unless `name` is empty.
tl::expected<void, std::error_code> start_named_thread(std::string name,
                                                       std::function<void()> body);

// Names the calling thread.
void set_current_thread_name(const std::string& name);

// The name given through this layer to the calling thread, if any.
std::optional<std::string> current_thread_name();

// True on the process's initial thread.
bool is_main_thread();

}  // namespace platform
