// Date patterns typed in the preferences or read back from stored settings.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/dates_languages.h"
#include "engine/dates_pattern.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto checked = kv::engine::parse_date_format_pattern(text);
    // A pattern that passes the check passes it again unchanged.
    if (checked) {
        const auto again = kv::engine::parse_date_format_pattern(*checked);
        if (!again || *again != *checked) __builtin_trap();
    }
    // Formatting never fails, whatever the pattern, date or language.
    const std::int64_t year = size > 0 ? static_cast<std::int8_t>(data[0]) * 100 : 2024;
    const std::uint32_t month = size > 1 ? data[1] % 14 : 3;
    const std::uint32_t day = size > 2 ? data[2] % 33 : 5;
    const auto languages = kv::engine::date_languages();
    const auto& language = languages[size % languages.size()];
    (void)kv::engine::render_date_pattern(text, {year, month, day}, language);
    (void)kv::engine::filter_unsupported_characters(text);
    return 0;
}
