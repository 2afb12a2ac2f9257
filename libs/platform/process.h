#pragma once
// Starting helper programs.

#include <sys/types.h>

#include <filesystem>
#include <system_error>
#include <tl/expected.hpp>

namespace platform {

// Starts `program` with no arguments in `working_folder`, with standard input,
// output and error on /dev/null. Succeeds only when the program was executed:
// a file that cannot be executed is an error, not a started process.
tl::expected<pid_t, std::error_code> spawn_detached(const std::filesystem::path& program,
                                                    const std::filesystem::path& working_folder);

// Waits for the process to end and reaps it; its exit status is not reported.
void wait_for_exit(pid_t pid);

}  // namespace platform
