#include "desktop-ui/settings_checks.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

#include "desktop-ui/locale.h"
#include "engine/dates_pattern.h"
#include "engine/dates_settings.h"

namespace desktop_ui {

namespace {

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string ascii_lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

}  // namespace

std::string_view trim_blanks(std::string_view text) {
    while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
    return text;
}

std::size_t utf8_length(std::string_view text) {
    std::size_t n = 0;
    for (char c : text) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    }
    return n;
}

std::string utf8_prefix(std::string_view text, std::size_t count) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            if (seen == count) return std::string(text.substr(0, i));
            ++seen;
        }
    }
    return std::string(text);
}

std::optional<PageLayout> parse_page_layout(std::string_view text) {
    const std::string name = ascii_lower(trim_blanks(text));
    if (name == "single") return PageLayout{false, false};
    if (name == "continuous") return PageLayout{false, true};
    if (name == "two-page" || name == "two-up-single") return PageLayout{true, false};
    if (name == "two-up") return PageLayout{true, true};
    return std::nullopt;
}

std::optional<ZoomChoice> parse_default_zoom(std::string_view text) {
    std::string_view t = trim_blanks(text);
    const std::string lower = ascii_lower(t);
    if (lower == "fit-page") return ZoomChoice{ZoomFit::FitPage, 1.0F};
    if (lower == "fit-width") return ZoomChoice{ZoomFit::FitWidth, 1.0F};
    if (!t.empty() && t.back() == '%') t = trim_blanks(t.substr(0, t.size() - 1));
    if (t.empty()) return std::nullopt;
    double percent = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), percent);
    if (ec != std::errc() || end != t.data() + t.size() || !std::isfinite(percent))
        return std::nullopt;
    if (percent < kMinZoomPercent || percent > kMaxZoomPercent) return std::nullopt;
    return ZoomChoice{ZoomFit::Fixed, static_cast<float>(percent / 100.0)};
}

std::optional<std::string> validate_date_format(EngineOptions& options, std::string_view pattern) {
    auto checked = kv::engine::parse_date_format_pattern(pattern);
    if (!checked) return checked.error();
    if (*checked == kDefaultDateFormat) {
        options.date_format.reset();
    } else {
        options.date_format = std::move(*checked);
    }
    return std::nullopt;
}

std::optional<std::string> ui_language_for_locale(EngineOptions& options,
                                                  std::optional<std::string_view> code) {
    kv::engine::DateSettings date;
    date.date_language = options.date_language;
    if (auto set = kv::engine::set_date_language(date, code); !set) return set.error();
    options.date_language = std::move(date.date_language);
    return std::nullopt;
}

std::optional<std::string> normalize_pinned_folder(std::string_view text) {
    std::string_view t = trim_blanks(text);
    if (t.empty() || utf8_length(t) > kMaxPinnedFolderChars) return std::nullopt;
    if (t.find('\0') != std::string_view::npos) return std::nullopt;
    if (t.front() != '/') return std::nullopt;
    while (t.size() > 1 && (t.back() == '/' || t.back() == '\\') && t[t.size() - 2] != ':') {
        t.remove_suffix(1);
    }
    return std::string(t);
}

}  // namespace desktop_ui
