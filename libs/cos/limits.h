#pragma once

#include <cstdint>

namespace kv::cos {

// Deepest nesting the parser accepts: objects at depth 0..kMaxNesting parse, deeper ones
// are refused. Real files nest a handful of levels; the bound keeps hostile input from
// exhausting the stack, since every recursive walk over objects follows this depth.
inline constexpr std::uint32_t kMaxNesting = 128;

// Largest decoded output any single stream decode may produce, whatever the caller asks
// for. A few bytes of Flate data can inflate to gigabytes; this bounds one decode's memory.
inline constexpr std::uint64_t kMaxDecodeLimit = 1ull << 30;

}  // namespace kv::cos
