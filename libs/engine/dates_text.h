#pragma once
// Small text helpers of the date and shortcut services.

#include <string>
#include <string_view>
#include <vector>

namespace kv::engine {

// Without Unicode white space at either end.
std::string_view trim_white_space(std::string_view text);

// The text's characters with the byte offset each starts at; a malformed
// sequence reads as U+FFFD over one byte.
struct CodePoint {
    char32_t value = 0;
    std::size_t offset = 0;
    std::size_t length = 0;
};
std::vector<CodePoint> decode_code_points(std::string_view text);

}  // namespace kv::engine

namespace kv::engine {

// Without Unicode white space at the end.
std::string_view trim_white_space_end(std::string_view text);

}  // namespace kv::engine
