#include "cos/pdf_date.h"

#include <fmt/format.h>

namespace kv::cos {

namespace {

std::int64_t floor_div(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

struct CivilDate {
    std::int64_t year;
    unsigned month;
    unsigned day;
};

// Proleptic Gregorian calendar date of a day count since 1970-01-01
// (H. Hinnant's civil_from_days).
CivilDate civil_from_days(std::int64_t days) {
    days += 719468;
    const std::int64_t era = floor_div(days, 146097);
    const std::int64_t doe = days - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const auto day = static_cast<unsigned>(doy - (153 * mp + 2) / 5 + 1);
    const auto month = static_cast<unsigned>(mp < 10 ? mp + 3 : mp - 9);
    const std::int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);
    return {year, month, day};
}

}  // namespace

CivilTime civil_from_unix_seconds(std::int64_t unix_seconds) {
    const std::int64_t days = floor_div(unix_seconds, 86400);
    const std::int64_t secs = unix_seconds - days * 86400;
    const CivilDate date = civil_from_days(days);
    return {date.year,
            date.month,
            date.day,
            static_cast<unsigned>(secs / 3600),
            static_cast<unsigned>((secs / 60) % 60),
            static_cast<unsigned>(secs % 60)};
}

std::string format_pdf_date(std::int64_t unix_seconds) {
    const CivilTime t = civil_from_unix_seconds(unix_seconds);
    return fmt::format("D:{:04}{:02}{:02}{:02}{:02}{:02}Z", t.year, t.month, t.day, t.hour,
                       t.minute, t.second);
}

}  // namespace kv::cos
