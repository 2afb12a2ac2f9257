#pragma once

// Running outside tools (qpdf, poppler) from tests and reading what they print.
// Header-only, so that test suites of libraries below the object layer can use it too.

#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <string_view>

namespace kv::testsupport {

struct CommandResult {
    std::string output;  // standard output
    int exit_status = -1;
};

inline CommandResult run_command(const std::string& command) {
    CommandResult result;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return result;
    char buf[4096];
    std::size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) result.output.append(buf, n);
    const int status = ::pclose(pipe);
    result.exit_status = WEXITSTATUS(status);
    return result;
}

// Standard output of the command; empty when it could not be started.
inline std::string command_output(const std::string& command) {
    return run_command(command).output;
}

// A word (a path, a password) in single quotes for the shell.
inline std::string shell_quote(std::string_view text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

}  // namespace kv::testsupport
