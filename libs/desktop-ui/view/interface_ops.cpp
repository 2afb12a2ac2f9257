#include "desktop-ui/view/interface_ops.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

#include "desktop-ui/translate.h"
#include "desktop-ui/view/ascii_text.h"

namespace desktop_ui::view {

tl::expected<std::optional<float>, std::string> ui_scale_option(std::string_view text) {
    const std::string_view trimmed = trim_ascii(text);
    if (ascii_iequal(trimmed, "auto")) return std::optional<float>{};
    std::string_view number = trimmed;
    while (!number.empty() && number.back() == '%') number.remove_suffix(1);
    number = trim_ascii(number);
    double value = 0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (number.empty() || ec != std::errc() || end != number.data() + number.size() ||
        !std::isfinite(value)) {
        return tl::unexpected("ui-scale must be auto or a percentage, not " + std::string(trimmed));
    }
    const double factor = value / 100.0;
    if (!(factor >= kMinInterfaceScale && factor <= kMaxInterfaceScale)) {
        return tl::unexpected(std::string("ui-scale must be between 50% and 300%"));
    }
    return std::optional<float>(static_cast<float>(factor));
}

bool valid_interface_scale(float factor) {
    return std::isfinite(factor) && factor >= kMinInterfaceScale && factor <= kMaxInterfaceScale;
}

float wanted_interface_zoom(std::optional<float> setting, float display_scale) {
    if (setting && valid_interface_scale(*setting)) return *setting;
    if (!std::isfinite(display_scale)) return 1.0f;
    return std::clamp(display_scale, kMinInterfaceScale, kMaxInterfaceScale);
}

std::optional<float> interface_zoom_to_apply(AppState& state, float wanted) {
    if (state.applied_zoom && *state.applied_zoom == wanted) return std::nullopt;
    state.applied_zoom = wanted;
    state.interface_zoom = wanted;
    return wanted;
}

std::string_view preference_row_section(std::string_view label) {
    static constexpr std::string_view kReadingRows[] = {
        "Text colour", "Page background", "Change the colour of line art as well as text",
        "Only change the colour of black text or line art"};
    for (auto row : kReadingRows) {
        if (label == row) return "Reading colours";
    }
    return label;
}

std::string_view reading_colour_name(std::string_view id) {
    static constexpr std::pair<std::string_view, std::string_view> kNames[] = {
        {"black-on-white", "Black on white"},
        {"white-on-black", "White on black"},
        {"yellow-on-black", "Yellow on black"},
        {"green-on-black", "Green on black"},
        {"custom", "Custom"}};
    for (const auto& [key, name] : kNames) {
        if (id == key) return name;
    }
    return "Off";
}

std::string browser_print_label(std::string_view name) {
    if (name == std::string_view("\x01"
                                 "browser"))
        return std::string(tr("Browser's print dialog"));
    return std::string(name);
}

std::vector<OutlinePoint> rounded_outline_points(float min_x, float min_y, float max_x, float max_y,
                                                 float radius) {
    const OutlinePoint centres[4] = {{max_x - radius, min_y + radius},
                                     {max_x - radius, max_y - radius},
                                     {min_x + radius, max_y - radius},
                                     {min_x + radius, min_y + radius}};
    std::vector<OutlinePoint> points;
    points.reserve(29);
    for (int k = 0; k < 4; ++k) {
        for (int s = 0; s <= 6; ++s) {
            const double angle = (k - 1 + s / 6.0) * std::numbers::pi / 2;
            points.push_back({static_cast<float>(centres[k].x + radius * std::cos(angle)),
                              static_cast<float>(centres[k].y + radius * std::sin(angle))});
        }
    }
    points.push_back(points.front());
    return points;
}

std::vector<std::uint64_t> page_box_pages(const PageBoxRange& range, std::uint64_t current,
                                          std::uint64_t page_count) {
    std::vector<std::uint64_t> pages;
    if (page_count == 0) return pages;
    switch (range.kind) {
        case PageBoxRange::Kind::All:
            for (std::uint64_t p = 0; p < page_count; ++p) pages.push_back(p);
            break;
        case PageBoxRange::Kind::Current:
            pages.push_back(std::min(current, page_count - 1));
            break;
        case PageBoxRange::Kind::Span: {
            const std::uint64_t first = range.from > 0 ? range.from - 1 : 0;
            const std::uint64_t end = std::min(range.to, page_count);
            for (std::uint64_t p = first; p < end; ++p) pages.push_back(p);
            break;
        }
    }
    return pages;
}

}  // namespace desktop_ui::view
