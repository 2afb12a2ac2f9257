#pragma once
// Measurement scales (how many real-world units one page unit is, with unit labels and
// decimal places), their Measure dictionaries, and measured values computed in them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tl/expected.hpp>
#include <vector>

#include "annot/dict_readers.h"
#include "cos/document.h"
#include "measure/measure_error.h"

namespace kv::measure {

using annot::Point;

struct MeasureScale {
    // Real-world units per page unit along x, and along y in the x unit.
    double x = 1;
    double y = 1;
    std::string unit;
    double distance_factor = 1;
    double area_factor = 1;
    std::string area_unit;
    // Decimal places of every displayed value.
    std::uint8_t precision = 2;
    // The scale-ratio text shown to users; may be empty.
    std::string ratio;
    friend bool operator==(const MeasureScale&, const MeasureScale&) = default;
};

struct NumberFormat {
    std::string unit;
    double factor = 1;
    std::uint8_t precision = 2;
};

enum class MeasurementKind : std::uint8_t { Distance, Perimeter, Area };
std::string_view measurement_kind_text(MeasurementKind kind);

struct MeasurementValue {
    MeasurementKind kind = MeasurementKind::Distance;
    // The area for an area, else the length.
    double value = 0;
    std::string unit;
    // `value` with the scale's decimals, a space and `unit`.
    std::string label;
    double delta_x = 0;
    double delta_y = 0;
    // Degrees, counter-clockwise from the positive x axis.
    double angle = 0;
    double length = 0;
    double area = 0;
};

inline constexpr double kMinScaleFactor = 1e-12;
inline constexpr double kMaxScaleFactor = 1e12;
inline constexpr std::uint8_t kMaxPrecision = 6;
inline constexpr std::size_t kMaxUnitChars = 24;
inline constexpr std::size_t kMaxRatioBytes = 256;
// Calibration points closer than this are one point.
inline constexpr double kMinCalibrationDistance = 1e-6;

tl::expected<void, MeasureError> validate_scale(const MeasureScale& scale);

// The text of a direct string entry; empty when absent or of another type.
std::string read_text_entry(const cos::Dictionary& entries, std::string_view key);

tl::expected<NumberFormat, MeasureError> read_number_format(const cos::Document& document,
                                                            const cos::Dictionary& measure,
                                                            std::string_view key);

// A Measure value (reference or direct) to a checked scale.
tl::expected<MeasureScale, MeasureError> read_measure_scale(const cos::Document& document,
                                                            const cos::Object& measure);

tl::expected<cos::Dictionary, MeasureError> write_measure_dictionary(const MeasureScale& scale);

tl::expected<MeasureScale, MeasureError> scale_from_factor(double factor, std::string_view unit,
                                                           std::uint8_t precision);

tl::expected<MeasureScale, MeasureError> calibrate_scale(Point first, Point second,
                                                         double real_distance,
                                                         std::string_view unit,
                                                         std::uint8_t precision);

tl::expected<MeasurementValue, MeasureError> compute_measurement(MeasurementKind kind,
                                                                 const std::vector<Point>& vertices,
                                                                 const MeasureScale& scale);

// `value` in fixed-point notation with `precision` decimals, correctly rounded.
std::string format_fixed(double value, std::uint8_t precision);

// The shortest decimal text that reads back as the same value, never with an exponent.
std::string shortest_decimal(double value);

// True when the coordinate is finite and within the measuring range.
bool coordinate_in_range(double value);

}  // namespace kv::measure
