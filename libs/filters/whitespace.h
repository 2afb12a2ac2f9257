// The six PDF white-space bytes, which the ASCII decoders skip.
#pragma once

#include <cstdint>

namespace kv::filters {

constexpr bool is_pdf_whitespace(std::uint8_t b) {
    return b == 0 || b == '\t' || b == '\n' || b == '\f' || b == '\r' || b == ' ';
}

}  // namespace kv::filters
