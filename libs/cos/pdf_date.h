#pragma once
// PDF date texts for the modification date written on save, and the calendar arithmetic
// behind them.

#include <cstdint>
#include <string>

namespace kv::cos {

// A moment in the proleptic Gregorian calendar.
struct CivilTime {
    std::int64_t year;
    unsigned month;  // 1..12
    unsigned day;    // 1..31
    unsigned hour;
    unsigned minute;
    unsigned second;
};

// The calendar time of a Unix time in seconds, in UTC; times before 1970 count back with
// floor division.
CivilTime civil_from_unix_seconds(std::int64_t unix_seconds);

// "D:YYYYMMDDHHmmSSZ" for a Unix time in seconds, in UTC. Times before 1970
// count back with floor division, so -1 is the last second of 1969.
std::string format_pdf_date(std::int64_t unix_seconds);

}  // namespace kv::cos
