#pragma once
// Random bytes from the kernel's generator.

#include <cstddef>
#include <cstdint>
#include <span>
#include <system_error>
#include <tl/expected.hpp>

namespace platform {

// Fills `out` completely from getrandom(2), or fails.
tl::expected<void, std::error_code> random_bytes(std::span<uint8_t> out);

}  // namespace platform
