#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

// <unistd.h>, which the C++20 standard headers pull in, declares a global
// function named crypt(); a global namespace of that name cannot coexist with
// it. The library therefore lives in kv::crypt and is reached as crypt:: through
// this using-directive (qualified lookup of crypt:: only considers namespaces).
namespace kv::crypt {}
using namespace kv;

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
