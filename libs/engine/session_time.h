#pragma once
// The session's one notion of the current time, the date texts made from it
// and the whole-document writer that stamps them.

#include <cstdint>
#include <optional>
#include <string>
#include <tl/expected.hpp>

#include "cos/document.h"
#include "engine/engine_error.h"

namespace kv::engine {

struct DocumentSession;
using SharedBytes = std::shared_ptr<const std::vector<std::uint8_t>>;

struct CalendarDate {
    std::int64_t year = 1970;
    std::uint32_t month = 1;
    std::uint32_t day = 1;
    bool operator==(const CalendarDate&) const = default;
};

// Seconds since 1970 from the session clock, else the system clock; absent
// when the system clock reads before 1970.
std::optional<std::int64_t> session_now(const DocumentSession& session);
// "D:YYYYMMDDHHmmSSZ" in UTC.
std::string pdf_date_string(std::int64_t unix_seconds);
// Today's date: with a session clock its UTC date, else the local date.
CalendarDate pdf_date_now(const DocumentSession& session);
// Seconds for a signing time: the clock's value, else the system time (0
// before 1970).
std::int64_t signing_time_now(const DocumentSession& session);
// A PDF date in local time with its offset ("Z" for offset 0, else
// "+HH'MM'" or "-HH'MM'").
std::string format_local_pdf_date(std::int64_t unix_seconds, std::int64_t offset_seconds);
// The current local time as a PDF date; with a session clock the offset is 0.
std::string pdf_date_local_now(const DocumentSession& session);
// "By {name} at h:mm am, Mon DD, YYYY" (no "By" part for a blank name).
std::string format_time_of_day(const DocumentSession& session, const std::string& name);

// The saves of the session all carry the same fixed identifier seed and
// pack objects.
cos::SaveOptions session_save_options(std::optional<std::string> mod_date);
// A complete rewrite stamped with the session's time.
tl::expected<SharedBytes, EngineError> write_document_bytes(const DocumentSession& session,
                                                            const cos::Document& document);

}  // namespace kv::engine
