#pragma once
// Reading just the "N G obj" header of an indirect object. Internal to libs/cos.

#include <cstdint>
#include <optional>
#include <span>

namespace kv::cos {

// The object number of the header at or after `offset` (white space and
// comments before it skipped): two unsigned decimal numbers and the keyword
// obj. The number is capped at 4294967295. None when there is no header.
std::optional<std::uint32_t> read_object_header_number(std::span<const std::uint8_t> bytes,
                                                       std::uint64_t offset);

}  // namespace kv::cos
