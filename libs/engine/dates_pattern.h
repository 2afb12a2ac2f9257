#pragma once
// The date pattern language of Fill & Sign dates ("m/d/yyyy", "dd.mm.yyyy",
// "dddd, d mmmm yyyy"): tokens, the check that explains a bad pattern, the
// formatter, and the characters Fill & Sign text cannot carry.

#include <cstdint>
#include <string>
#include <string_view>
#include <tl/expected.hpp>
#include <vector>

#include "engine/dates_languages.h"

namespace kv::engine {

// A longer pattern is no date any more.
inline constexpr std::size_t kMaxDatePatternLength = 64;
inline constexpr std::string_view kDefaultDatePattern = "m/d/yyyy";

struct DatePatternToken {
    std::uint64_t count = 1;
    char32_t character = 0;
    bool escaped = false;
    bool operator==(const DatePatternToken&) const = default;
};

struct DateValue {
    std::int64_t year = 1970;
    std::uint32_t month = 1;  // 1 = January
    std::uint32_t day = 1;
};

// A backslash makes the next character a token of its own; other characters
// extend the previous unescaped token of the same character.
std::vector<DatePatternToken> tokenize_date_pattern(std::string_view pattern);

// The pattern without surrounding white space, or the text that says what is
// wrong with it.
tl::expected<std::string, std::string> parse_date_format_pattern(std::string_view pattern);

// Never fails: a date without a weekday or a month out of range falls back
// to numbers.
std::string render_date_pattern(std::string_view pattern, const DateValue& date,
                                const DateLanguage& language);

// The distinct characters (other than "?") that the single-byte Western
// European encoding of Fill & Sign text cannot carry, in order of first
// appearance; empty when everything can be written.
std::string filter_unsupported_characters(std::string_view text);

}  // namespace kv::engine
