#pragma once
// The date pattern and date language of Fill & Sign dates: checked and
// stored settings, and today's date written with them.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <tl/expected.hpp>

namespace kv::engine {

struct DateSettings {
    // Unset means "m/d/yyyy", which is never stored.
    std::optional<std::string> date_format;
    // A code of the date-language table in its own spelling; unset is English.
    std::optional<std::string> date_language;
    // Seconds since 1970; when set it replaces the system clock.
    std::function<std::int64_t()> clock;
};

// Today's date with the given (checked) pattern or the stored one, in the
// given language or the stored one; an unknown language writes English.
tl::expected<std::string, std::string> format_date_with_pattern(
    const DateSettings& settings, std::optional<std::string_view> pattern,
    std::optional<std::string_view> language);
// A failed setter leaves the setting as it was.
tl::expected<void, std::string> set_date_format(DateSettings& settings, std::string_view pattern);
tl::expected<void, std::string> set_date_language(DateSettings& settings,
                                                  std::optional<std::string_view> code);
// Today's date as Fill & Sign writes it, refused when its encoding cannot
// carry every character.
tl::expected<std::string, std::string> fill_sign_date_text(
    const DateSettings& settings, std::optional<std::string_view> pattern,
    std::optional<std::string_view> language);

}  // namespace kv::engine
