#pragma once
// Small operations of the preferences window, the dialogs and the per-frame
// update: the interface scale option and factor, row sections, reading
// colour names, the print dialog's browser entry, rounded outlines and the
// pages of the page-box dialog.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tl/expected.hpp>
#include <vector>

#include "desktop-ui/app/app_state.h"

namespace desktop_ui::view {

// The interface scale is a factor in this range wherever it is read.
inline constexpr float kMinInterfaceScale = 0.5f;
inline constexpr float kMaxInterfaceScale = 3.0f;

// The custom scale, or none for "auto"; the error is the message the caller
// shows ("ui-scale must be ...").
tl::expected<std::optional<float>, std::string> ui_scale_option(std::string_view text);

// Whether a stored custom scale may be used.
bool valid_interface_scale(float factor);

// The factor the interface is drawn at: the custom scale when it is a valid
// one, else the display's own (itself kept within the range).
float wanted_interface_zoom(std::optional<float> setting, float display_scale);

// The factor to hand to the toolkit this frame, or none when it was applied
// already; remembers it as applied.
std::optional<float> interface_zoom_to_apply(AppState& state, float wanted);

// The section a preference row is listed under.
std::string_view preference_row_section(std::string_view label);

// "Black on white" for "black-on-white", ..., "Off" for unknown ids.
std::string_view reading_colour_name(std::string_view id);

// The reserved printer entry (byte 1 then "browser") shows the browser's
// dialog; other names show as they are.
std::string browser_print_label(std::string_view name);

struct OutlinePoint {
    float x = 0, y = 0;
};
// The closed outline of a rounded rectangle: 7 points per corner from the
// top right clockwise, and the first point again (29 points).
std::vector<OutlinePoint> rounded_outline_points(float min_x, float min_y, float max_x, float max_y,
                                                 float radius);

// The page-box dialog's choice of pages.
struct PageBoxRange {
    enum class Kind : std::uint8_t { All, Current, Span };
    Kind kind = Kind::All;
    // Span: page numbers from 1.
    std::uint64_t from = 1;
    std::uint64_t to = 1;
};
std::vector<std::uint64_t> page_box_pages(const PageBoxRange& range, std::uint64_t current,
                                          std::uint64_t page_count);

}  // namespace desktop_ui::view
