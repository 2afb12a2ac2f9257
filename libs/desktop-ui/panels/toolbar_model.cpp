#include "desktop-ui/panels/toolbar_model.h"

#include <cmath>
#include <limits>

#include "desktop-ui/unicode_text.h"

namespace desktop_ui {

namespace {

constexpr std::uint64_t kMaxPage = std::numeric_limits<std::uint64_t>::max();

std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) {
    return a > kMaxPage - b ? kMaxPage : a + b;
}

char ascii_lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equal_ignoring_ascii_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
    }
    return true;
}

std::optional<std::uint64_t> parse_page_number(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        const auto digit = static_cast<std::uint64_t>(c - '0');
        if (value > (kMaxPage - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

}  // namespace

std::uint64_t toolbar_next_page(std::uint64_t page, SpreadLayout layout) {
    if (!layout.two_up) return saturating_add(page, 1);
    if (!layout.cover) return saturating_add(page & ~std::uint64_t{1}, 2);
    if (page == 0) return 1;
    const std::uint64_t spread_start = (page % 2 == 1) ? page : page - 1;
    return saturating_add(spread_start, 2);
}

std::uint64_t toolbar_previous_page(std::uint64_t page, SpreadLayout layout) {
    if (!layout.two_up) return page == 0 ? 0 : page - 1;
    if (!layout.cover) return page < 2 ? 0 : (page & ~std::uint64_t{1}) - 2;
    const std::uint64_t spread_start = (page == 0 || page % 2 == 1) ? page : page - 1;
    return spread_start < 2 ? 0 : spread_start - 2;
}

std::string zoom_percent_text(float zoom) {
    const double percent = std::round(static_cast<double>(zoom) * 100.0);
    return std::to_string(static_cast<long long>(percent)) + "%";
}

void toggle_fit(DocView& view) {
    view.fit_mode = view.fit_mode == FitMode::Width ? FitMode::Page : FitMode::Width;
    view.scroll_request = view::ScrollRequest{view.current_page, 0.0f};
}

void rotate_view_clockwise(DocView& view) {
    view.rotation = static_cast<std::uint16_t>((view.rotation + 90) % 360);
    view.scroll_request = view::ScrollRequest{view.current_page, 0.0f};
}

std::string_view fit_toggle_icon(FitMode mode) {
    return mode == FitMode::Width ? "maximize" : "maximize-2";
}

std::optional<std::uint64_t> typed_page_target(std::string_view text,
                                               std::span<const std::string> labels,
                                               std::uint64_t page_count) {
    const std::string_view trimmed = trim_white_space(text);
    for (std::size_t i = 0; i < labels.size(); ++i) {
        if (labels[i].empty() || !equal_ignoring_ascii_case(labels[i], trimmed)) continue;
        if (i >= page_count) return std::nullopt;
        return i;
    }
    const auto number = parse_page_number(trimmed);
    if (!number || *number < 1 || *number > page_count) return std::nullopt;
    return *number - 1;
}

}  // namespace desktop_ui
