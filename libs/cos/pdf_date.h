#pragma once
// PDF date texts for the modification date written on save.

#include <cstdint>
#include <string>

namespace kv::cos {

// "D:YYYYMMDDHHmmSSZ" for a Unix time in seconds, in UTC. Times before 1970
// count back with floor division, so -1 is the last second of 1969.
std::string format_pdf_date(std::int64_t unix_seconds);

}  // namespace kv::cos
