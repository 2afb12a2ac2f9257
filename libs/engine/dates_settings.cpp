#include "engine/dates_settings.h"

#include <fmt/format.h>

#include <ctime>

#include "engine/dates_languages.h"
#include "engine/dates_pattern.h"

namespace kv::engine {
namespace {

// With a clock its date in UTC (the session's clock is a UTC instant, as
// every other time stamp of the session reads it), otherwise the local date.
DateValue today(const DateSettings& settings) {
    std::tm parts{};
    if (settings.clock) {
        const std::time_t seconds = static_cast<std::time_t>(settings.clock());
        gmtime_r(&seconds, &parts);
    } else {
        const std::time_t seconds = std::time(nullptr);
        localtime_r(&seconds, &parts);
    }
    return {static_cast<std::int64_t>(parts.tm_year) + 1900,
            static_cast<std::uint32_t>(parts.tm_mon + 1),
            static_cast<std::uint32_t>(parts.tm_mday)};
}

}  // namespace

tl::expected<std::string, std::string> format_date_with_pattern(
    const DateSettings& settings, std::optional<std::string_view> pattern,
    std::optional<std::string_view> language) {
    std::string chosen(kDefaultDatePattern);
    if (pattern) {
        auto checked = parse_date_format_pattern(*pattern);
        if (!checked) return tl::unexpected(checked.error());
        chosen = std::move(*checked);
    } else if (settings.date_format) {
        chosen = *settings.date_format;
    }
    const DateLanguage* row = nullptr;
    if (language) {
        row = find_date_language(*language);
    } else if (settings.date_language) {
        row = find_date_language(*settings.date_language);
    }
    if (row == nullptr) row = &english_date_language();
    return render_date_pattern(chosen, today(settings), *row);
}

tl::expected<void, std::string> set_date_format(DateSettings& settings, std::string_view pattern) {
    auto checked = parse_date_format_pattern(pattern);
    if (!checked) return tl::unexpected(checked.error());
    if (*checked == kDefaultDatePattern) {
        settings.date_format.reset();
    } else {
        settings.date_format = std::move(*checked);
    }
    return {};
}

tl::expected<void, std::string> set_date_language(DateSettings& settings,
                                                  std::optional<std::string_view> code) {
    if (!code) {
        settings.date_language.reset();
        return {};
    }
    if (const DateLanguage* row = find_date_language(*code)) {
        settings.date_language = std::string(row->code);
        return {};
    }
    std::string codes;
    for (const DateLanguage& row : date_languages()) {
        if (!codes.empty()) codes += ", ";
        codes += row.code;
    }
    return tl::unexpected(fmt::format("unknown date language {} (use one of {})", *code, codes));
}

tl::expected<std::string, std::string> fill_sign_date_text(
    const DateSettings& settings, std::optional<std::string_view> pattern,
    std::optional<std::string_view> language) {
    auto date = format_date_with_pattern(settings, pattern, language);
    if (!date) return date;
    const std::string unsupported = filter_unsupported_characters(*date);
    if (!unsupported.empty()) {
        return tl::unexpected(
            fmt::format("\"{}\" can't be written into the PDF yet: Fill & Sign text is Western "
                        "European only ({}); pick a numeric "
                        "format such as dd.mm.yyyy",
                        *date, unsupported));
    }
    return date;
}

}  // namespace kv::engine
