#pragma once
// How a subcommand ends: success, or one failure with its display text.

#include <string>
#include <system_error>
#include <tl/expected.hpp>
#include <variant>

namespace cli {

struct CliError {
    // A failure of a write or flush on standard output.
    struct Stdout {
        std::error_code error;
    };
    std::variant<std::string, Stdout> value;

    static CliError message(std::string text) { return {std::move(text)}; }
    static CliError stdout_failed(std::error_code error) { return {Stdout{error}}; }

    // The message, or "stdout: " and the system's error text.
    std::string text() const;
    // The reader of standard output went away: the run ends quietly.
    bool is_broken_pipe() const;
};

using CommandResult = tl::expected<void, CliError>;

inline tl::unexpected<CliError> fail(std::string text) {
    return tl::unexpected(CliError::message(std::move(text)));
}

// "{path}: {system error text}".
std::string path_error_text(const std::string& path, const std::error_code& error);

}  // namespace cli
