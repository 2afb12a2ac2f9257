// Byte-level searches over file bytes used by loading and object lookup:
// header and trailer keywords, object headers. Internal to libs/cos.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace kv::cos::scan {

inline bool is_whitespace(std::uint8_t b) {
    return b == 0 || b == '\t' || b == '\n' || b == '\f' || b == '\r' || b == ' ';
}
inline bool is_delimiter(std::uint8_t b) {
    switch (b) {
        case '%':
        case '(':
        case ')':
        case '/':
        case '<':
        case '>':
        case '[':
        case ']':
        case '{':
        case '}':
            return true;
        default:
            return false;
    }
}
inline bool is_digit(std::uint8_t b) {
    return b >= '0' && b <= '9';
}

// First position of `needle` in bytes[from, to), or none.
std::optional<std::size_t> find(std::span<const std::uint8_t> bytes, std::string_view needle,
                                std::size_t from = 0, std::size_t to = SIZE_MAX);
// Last position of `needle` lying wholly inside bytes[from, end), or none.
std::optional<std::size_t> rfind(std::span<const std::uint8_t> bytes, std::string_view needle,
                                 std::size_t from);

// Skips whitespace and comments from `pos`; returns the new position.
std::size_t skip_whitespace(std::span<const std::uint8_t> bytes, std::size_t pos);

// An object header found by the repair scan: "N G obj" where the byte
// before N is whitespace or ">" (or N starts the file).
struct FoundHeader {
    std::uint32_t number = 0;
    std::uint16_t generation = 0;
    std::uint64_t offset = 0;
};
// Every header in file order, also those inside stream data. Headers whose
// number does not fit 32 bits are left out.
std::vector<FoundHeader> find_object_headers(std::span<const std::uint8_t> bytes);

// Positions at which a search for "N " (N in canonical decimal, preceded by
// whitespace or the start of the file) could find an indirect object "N G
// obj", as (N, position), sorted by N and then by position. A superset
// filter: the caller still parses at each position.
std::vector<std::pair<std::uint32_t, std::uint64_t>> index_object_headers(
    std::span<const std::uint8_t> bytes);

}  // namespace kv::cos::scan
