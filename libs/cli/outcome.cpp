#include "cli/outcome.h"

#include <fmt/format.h>

#include <cerrno>

namespace cli {

std::string CliError::text() const {
    if (const auto* m = std::get_if<std::string>(&value)) return *m;
    return "stdout: " + std::get<Stdout>(value).error.message();
}

bool CliError::is_broken_pipe() const {
    const auto* s = std::get_if<Stdout>(&value);
    return s != nullptr && s->error == std::errc::broken_pipe;
}

std::string path_error_text(const std::string& path, const std::error_code& error) {
    return fmt::format("{}: {}", path, error.message());
}

}  // namespace cli
