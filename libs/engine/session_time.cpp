#include "engine/session_time.h"

#include <fmt/format.h>

#include <chrono>
#include <ctime>

#include "cos/pdf_date.h"
#include "engine/crash_guard.h"
#include "engine/session.h"

namespace kv::engine {
namespace {

std::optional<std::int64_t> system_now() {
    const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
    if (since_epoch.count() < 0) return std::nullopt;
    return std::chrono::duration_cast<std::chrono::seconds>(since_epoch).count();
}

std::int64_t local_offset_now() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr) return 0;
    return local.tm_gmtoff;
}

}  // namespace

std::optional<std::int64_t> session_now(const DocumentSession& session) {
    if (session.clock) return session.clock();
    return system_now();
}

std::string pdf_date_string(std::int64_t unix_seconds) {
    return cos::format_pdf_date(unix_seconds);
}

CalendarDate pdf_date_now(const DocumentSession& session) {
    std::int64_t t = 0;
    if (session.clock) {
        t = session.clock();
    } else {
        const std::int64_t offset = local_offset_now();
        const auto now = system_now();
        if (!now) return {};
        t = *now + offset;
    }
    const cos::CivilTime civil = cos::civil_from_unix_seconds(t);
    if (civil.year < 0 || civil.year > 9999) return {};
    return {civil.year, civil.month, civil.day};
}

std::int64_t signing_time_now(const DocumentSession& session) {
    if (session.clock) return session.clock();
    return system_now().value_or(0);
}

std::string format_local_pdf_date(std::int64_t unix_seconds, std::int64_t offset_seconds) {
    std::string text = cos::format_pdf_date(unix_seconds + offset_seconds);
    while (!text.empty() && text.back() == 'Z') text.pop_back();
    if (offset_seconds == 0) return text + "Z";
    const std::int64_t magnitude = offset_seconds < 0 ? -offset_seconds : offset_seconds;
    return fmt::format("{}{}{:02}'{:02}'", text, offset_seconds < 0 ? '-' : '+', magnitude / 3600,
                       magnitude / 60 % 60);
}

std::string pdf_date_local_now(const DocumentSession& session) {
    if (session.clock) return format_local_pdf_date(session.clock(), 0);
    return format_local_pdf_date(system_now().value_or(0), local_offset_now());
}

std::string format_time_of_day(const DocumentSession& session, const std::string& name) {
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::int64_t t =
        session.clock ? session.clock() : system_now().value_or(0) + local_offset_now();
    const cos::CivilTime civil = cos::civil_from_unix_seconds(t);
    const auto first = name.find_first_not_of(" \t\r\n\f\v");
    const std::string trimmed =
        first == std::string::npos
            ? std::string()
            : name.substr(first, name.find_last_not_of(" \t\r\n\f\v") - first + 1);
    const std::string prefix = trimmed.empty() ? std::string() : "By " + trimmed + " ";
    const unsigned hour12 = civil.hour % 12 == 0 ? 12 : civil.hour % 12;
    return fmt::format("{}at {}:{:02} {}, {} {:02}, {}", prefix, hour12, civil.minute,
                       civil.hour < 12 ? "am" : "pm", kMonths[civil.month - 1], civil.day,
                       civil.year);
}

cos::SaveOptions session_save_options(std::optional<std::string> mod_date) {
    cos::SaveOptions options;
    options.mod_date = std::move(mod_date);
    options.id_seed = cos::kFileIdSeed;
    options.object_streams = true;
    return options;
}

tl::expected<SharedBytes, EngineError> write_document_bytes(const DocumentSession& session,
                                                            const cos::Document& document) {
    std::optional<std::string> date;
    if (auto now = session_now(session)) date = pdf_date_string(*now);
    auto written = run_guarded([&] { return document.write_full(session_save_options(date)); });
    if (!written) return tl::unexpected(EngineError::write_failed(written.error()));
    if (!*written) return tl::unexpected(EngineError::write_failed(written->error().message()));
    return std::make_shared<const std::vector<std::uint8_t>>(std::move(**written));
}

}  // namespace kv::engine
