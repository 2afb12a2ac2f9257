#pragma once
// The fixed table of date languages: month and weekday names of the 22
// languages whose dates Fill & Sign can write.

#include <array>
#include <optional>
#include <span>
#include <string_view>

namespace kv::engine {

struct DateLanguage {
    std::string_view code;
    std::string_view own_name;
    std::array<std::string_view, 12> months;
    std::array<std::string_view, 12> short_months;
    std::array<std::string_view, 7> weekdays;  // from Sunday
    std::array<std::string_view, 7> short_weekdays;
    // The form a month name takes after a day number, where it differs.
    std::optional<std::array<std::string_view, 12>> genitive_months;
};

inline constexpr std::size_t kDateLanguageCount = 22;

// In table order; the first row (English) is the fallback.
std::span<const DateLanguage> date_languages();
const DateLanguage& english_date_language();
// Trimmed, ASCII case ignored; the first matching row.
const DateLanguage* find_date_language(std::string_view code);

}  // namespace kv::engine
