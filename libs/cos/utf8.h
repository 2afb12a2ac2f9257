#pragma once

// UTF-8 reading and writing for every library that handles text: one encoder and one
// decoder, so that every place agrees on what is valid and on what replaces the rest.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kv::cos::utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;

inline bool is_scalar_value(char32_t cp) {
    return cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
}

// Appends `cp` as UTF-8; a value that is no Unicode scalar value (a surrogate, or beyond
// U+10FFFF) is written as U+FFFD.
void append(std::string& out, char32_t cp);

// How far the decoder moves past an invalid sequence.
enum class Resync {
    OneByte,        // only the lead byte; what follows is read again on its own
    InvalidPrefix,  // every byte read before the sequence turned out invalid (at least one)
};

// Reads one UTF-8 sequence at `i` (which must be inside `s`) and moves `i` past it. An
// invalid sequence (overlong, surrogate, beyond U+10FFFF, truncated) gives nothing and
// moves `i` as `resync` says.
std::optional<char32_t> next(std::string_view s, std::size_t& i, Resync resync = Resync::OneByte);

inline std::span<const std::uint8_t> as_bytes(std::string_view s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}
inline std::string_view as_chars(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Unicode's White_Space property (the 25 code points of PropList.txt).
bool is_white_space(char32_t cp);
// `text` without White_Space characters at either end; invalid sequences are
// never trimmed.
std::string trim_white_space(std::string_view text);

// CR LF and a lone CR each become one LF.
std::string unify_line_breaks(std::string_view text);

bool is_valid(std::span<const std::uint8_t> bytes);
// The bytes as UTF-8 text, each invalid sequence (read with Resync::InvalidPrefix)
// replaced by U+FFFD.
std::string lossy(std::span<const std::uint8_t> bytes);

}  // namespace kv::cos::utf8
