#pragma once

// UTF-8 helpers shared by the object layer's sources; not part of the public interface.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kv::cos::utf8 {

bool is_valid(std::span<const std::uint8_t> bytes);
// The bytes as UTF-8 text, each invalid sequence replaced by U+FFFD.
std::string lossy(std::span<const std::uint8_t> bytes);

inline std::span<const std::uint8_t> as_bytes(std::string_view s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

}  // namespace kv::cos::utf8
