#pragma once
// Standard streams, whole-file reads and replacing writes of the command line.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <tl/expected.hpp>
#include <vector>

#include "cli/outcome.h"

namespace cli {

using SharedBytes = std::shared_ptr<const std::vector<std::uint8_t>>;

// Writes `text` and a line break to standard output under its lock and
// flushes; a failed write is the standard-output failure.
CommandResult print_stdout(std::string_view text);

// Writes `text` as it is to standard error under its lock; failures are
// ignored (there is nobody left to tell).
void write_stderr(std::string_view text);

// The whole file in one shared buffer; the failure reads "{path}: {error}".
tl::expected<SharedBytes, std::string> read_document_bytes(const std::string& path);

// Reads at most `limit` bytes of the file (the caller checks the size).
tl::expected<std::string, std::error_code> read_file_prefix(const std::string& path,
                                                            std::size_t limit);

// Writes `bytes` into a new sibling of `path`, flushes it to disk and renames
// it over `path` (the platform layer's atomic write): a failure leaves
// whatever was at `path` untouched, and a replaced file keeps its permission
// bits. An existing folder at `path` is refused.
tl::expected<void, std::error_code> write_file_replacing(const std::string& path,
                                                         std::string_view bytes);

}  // namespace cli
