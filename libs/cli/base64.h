#pragma once
// Strict standard Base64 (RFC 4648 alphabet, canonical "=" padding, no white space).

#include <cstdint>
#include <string>
#include <string_view>
#include <tl/expected.hpp>
#include <vector>

namespace cli {

tl::expected<std::vector<std::uint8_t>, std::string> decode_base64(std::string_view text);

}  // namespace cli
