#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

// The library lives in kv::crypt, not in a top-level `crypt`: <unistd.h>, which
// the C++20 standard headers pull in, declares the global function ::crypt, and
// a namespace of the same name at global scope does not compile. Code inside
// namespace kv (or after `using namespace kv;`) still writes crypt::rc4.
namespace kv::crypt {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

inline ByteView as_bytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

inline Bytes to_bytes(std::string_view text) {
    const ByteView view = as_bytes(text);
    return Bytes(view.begin(), view.end());
}

}  // namespace kv::crypt
