#include "measure/scale.h"

#include <array>
#include <charconv>
#include <cmath>

#include "cos/utf8.h"

namespace kv::measure {

namespace {

tl::unexpected<MeasureError> fail(const char* text) {
    return tl::unexpected(MeasureError::message(text));
}

// A control character: below 32, or 127 to 159.
bool is_control(char32_t cp) {
    return cp < 32 || (cp >= 127 && cp <= 159);
}

bool valid_unit(std::string_view unit) {
    std::size_t count = 0;
    bool only_space = true;
    std::size_t i = 0;
    while (i < unit.size()) {
        const auto cp = cos::utf8::next(unit, i);
        if (!cp || is_control(*cp)) return false;
        if (!cos::utf8::is_white_space(*cp)) only_space = false;
        ++count;
    }
    return count >= 1 && count <= kMaxUnitChars && !only_space;
}

bool valid_ratio(std::string_view ratio) {
    if (ratio.size() > kMaxRatioBytes) return false;
    std::size_t i = 0;
    while (i < ratio.size()) {
        const auto cp = cos::utf8::next(ratio, i);
        if (!cp || is_control(*cp)) return false;
    }
    return true;
}

bool valid_factor(double factor) {
    return std::isfinite(factor) && factor >= kMinScaleFactor && factor <= kMaxScaleFactor;
}

// The value of the first entry with the key, or null when there is none.
const cos::Object* first_entry(const cos::Dictionary& dict, std::string_view key) {
    for (const auto& [name, value] : dict.entries()) {
        if (name == key) return &value;
    }
    return nullptr;
}

std::optional<std::uint8_t> precision_of_denominator(std::int64_t denominator) {
    std::int64_t power = 1;
    for (std::uint8_t places = 0; places <= kMaxPrecision; ++places) {
        if (denominator == power) return places;
        power *= 10;
    }
    return std::nullopt;
}

cos::Object number_format_array(std::uint8_t precision, std::string_view unit, double factor) {
    cos::Dictionary format;
    format.set("Type", cos::Object::name("NumberFormat"));
    format.set("U", cos::Object::string(cos::encode_text_string(unit)));
    format.set("C", cos::Object::real(factor));
    format.set("F", cos::Object::name(precision > 0 ? "D" : "R"));
    if (precision > 0) {
        std::int64_t denominator = 1;
        for (std::uint8_t i = 0; i < precision; ++i) denominator *= 10;
        format.set("D", cos::Object::integer(denominator));
    }
    format.set("FD", cos::Object::boolean(true));
    format.set("SS", cos::Object::string(cos::encode_text_string("")));
    return cos::Object::array(cos::Array{cos::Object::dictionary(std::move(format))});
}

}  // namespace

std::string_view measurement_kind_text(MeasurementKind kind) {
    switch (kind) {
        case MeasurementKind::Distance:
            return "distance";
        case MeasurementKind::Perimeter:
            return "perimeter";
        case MeasurementKind::Area:
            return "area";
    }
    return "distance";
}

bool coordinate_in_range(double value) {
    return std::isfinite(value) && std::fabs(value) <= kMaxMeasureCoordinate;
}

tl::expected<void, MeasureError> validate_scale(const MeasureScale& scale) {
    if (!valid_factor(scale.x) || !valid_factor(scale.y) || !valid_factor(scale.distance_factor) ||
        !valid_factor(scale.area_factor))
        return fail("scale factors must be finite and between 1e-12 and 1e12");
    if (scale.precision > kMaxPrecision)
        return fail("precision must be between 0 and 6 decimal places");
    if (!valid_unit(scale.unit) || !valid_unit(scale.area_unit))
        return fail("unit labels must be 1 to 24 printable characters");
    if (!valid_ratio(scale.ratio)) return fail("invalid scale ratio");
    return {};
}

std::string read_text_entry(const cos::Dictionary& entries, std::string_view key) {
    const cos::Object* value = entries.get(key);
    if (value == nullptr) return {};
    const cos::PdfString* text = value->as_string();
    return text ? cos::decode_text_string(*text) : std::string();
}

tl::expected<NumberFormat, MeasureError> read_number_format(const cos::Document& document,
                                                            const cos::Dictionary& measure,
                                                            std::string_view key) {
    const cos::Object* entry = first_entry(measure, key);
    if (entry == nullptr) return fail("measurement scale lacks a number format");
    const cos::SharedObject array_object = document.resolve(*entry);
    const cos::Array* array = array_object->as_array();
    if (array == nullptr) return fail("invalid measurement number format");
    if (array->size() != 1) return fail("compound measurement units are not supported yet");
    const cos::SharedObject element = document.resolve(array->front());
    const cos::Dictionary* dict = element->dict_of();
    if (dict == nullptr) return fail("invalid number format dictionary");

    NumberFormat format;
    bool consult_denominator = true;
    if (const cos::Object* f = first_entry(*dict, "F")) {
        if (const auto name = f->as_name()) {
            if (*name == "R") {
                format.precision = 0;
                consult_denominator = false;
            } else if (*name != "D") {
                return fail("fractional measurement formats are not supported yet");
            }
        }
    }
    if (consult_denominator) {
        format.precision = 2;
        if (const cos::Object* d = first_entry(*dict, "D")) {
            std::optional<std::int64_t> denominator;
            if (const auto integer = d->as_integer(); integer && d->is_integer()) {
                denominator = *integer;
            } else if (d->is_real()) {
                const double real = *d->as_real();
                // Values far outside any power of ten count as unsupported, not as default.
                if (std::isfinite(real) && std::trunc(real) == real)
                    denominator = std::fabs(real) < 9.2e18 ? static_cast<std::int64_t>(real) : 0;
            }
            if (denominator) {
                const auto places = precision_of_denominator(*denominator);
                if (!places) return fail("unsupported measurement precision");
                format.precision = *places;
            }
        }
    }
    if (const cos::Object* u = first_entry(*dict, "U")) {
        if (const cos::PdfString* text = u->as_string())
            format.unit = cos::decode_text_string(*text);
    }
    const cos::Object* c = first_entry(*dict, "C");
    if (c == nullptr || !c->is_number()) return fail("missing conversion factor");
    format.factor = *c->as_number();
    return format;
}

tl::expected<MeasureScale, MeasureError> read_measure_scale(const cos::Document& document,
                                                            const cos::Object& measure) {
    const cos::SharedObject resolved = document.resolve(measure);
    const cos::Dictionary* dict = resolved->dict_of();
    if (dict == nullptr) return fail("invalid measure dictionary");
    if (const cos::Object* subtype = first_entry(*dict, "Subtype")) {
        if (const auto name = subtype->as_name(); name && *name != "RL")
            return fail("only rectilinear measurement scales are supported");
    }
    auto x = read_number_format(document, *dict, "X");
    if (!x) return tl::unexpected(x.error());
    double y = x->factor;
    if (first_entry(*dict, "Y") != nullptr) {
        auto y_format = read_number_format(document, *dict, "Y");
        if (!y_format) return tl::unexpected(y_format.error());
        const cos::Object* cyx = first_entry(*dict, "CYX");
        if (cyx == nullptr || !cyx->is_number())
            return fail("Y scale requires CYX for lengths and areas");
        y = y_format->factor * *cyx->as_number();
    }
    auto d = read_number_format(document, *dict, "D");
    if (!d) return tl::unexpected(d.error());
    if (d->unit != x->unit)
        return fail("different coordinate and distance units are not supported yet");
    auto a = read_number_format(document, *dict, "A");
    if (!a) return tl::unexpected(a.error());

    MeasureScale scale;
    scale.x = x->factor;
    scale.y = y;
    scale.unit = x->unit;
    scale.distance_factor = d->factor;
    scale.area_factor = a->factor;
    scale.area_unit = a->unit;
    scale.precision = d->precision;
    scale.ratio = read_text_entry(*dict, "R");
    if (auto valid = validate_scale(scale); !valid) return tl::unexpected(valid.error());
    return scale;
}

tl::expected<cos::Dictionary, MeasureError> write_measure_dictionary(const MeasureScale& scale) {
    if (auto valid = validate_scale(scale); !valid) return tl::unexpected(valid.error());
    cos::Dictionary dict;
    dict.set("Type", cos::Object::name("Measure"));
    dict.set("Subtype", cos::Object::name("RL"));
    dict.set("R", cos::Object::string(cos::encode_text_string(scale.ratio)));
    dict.set("X", number_format_array(scale.precision, scale.unit, scale.x));
    if (scale.y != scale.x) {
        dict.set("Y", number_format_array(scale.precision, scale.unit, scale.y));
        dict.set("CYX", cos::Object::real(1.0));
    }
    dict.set("D", number_format_array(scale.precision, scale.unit, scale.distance_factor));
    dict.set("A", number_format_array(scale.precision, scale.area_unit, scale.area_factor));
    return dict;
}

tl::expected<MeasureScale, MeasureError> scale_from_factor(double factor, std::string_view unit,
                                                           std::uint8_t precision) {
    MeasureScale scale;
    scale.unit = std::string(unit);
    scale.area_unit = scale.unit + "^2";
    scale.ratio =
        "1 pt = " + (std::isfinite(factor) ? shortest_decimal(factor) : std::string("?")) + " " +
        scale.unit;
    scale.x = factor;
    scale.y = factor;
    scale.distance_factor = 1.0;
    scale.area_factor = 1.0;
    scale.precision = precision;
    if (auto valid = validate_scale(scale); !valid) return tl::unexpected(valid.error());
    return scale;
}

tl::expected<MeasureScale, MeasureError> calibrate_scale(Point first, Point second,
                                                         double real_distance,
                                                         std::string_view unit,
                                                         std::uint8_t precision) {
    if (!coordinate_in_range(first.x) || !coordinate_in_range(first.y) ||
        !coordinate_in_range(second.x) || !coordinate_in_range(second.y))
        return fail(kGeometryLimitMessage);
    if (!std::isfinite(real_distance) || real_distance <= 0)
        return fail("calibration distance must be finite and positive");
    const double page_distance = std::hypot(second.x - first.x, second.y - first.y);
    if (page_distance < kMinCalibrationDistance)
        return fail("calibration needs two distinct points");
    return scale_from_factor(real_distance / page_distance, unit, precision);
}

std::string shortest_decimal(double value) {
    std::array<char, 512> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed);
    if (result.ec != std::errc()) return "?";
    return std::string(buffer.data(), result.ptr);
}

std::string format_fixed(double value, std::uint8_t precision) {
    std::array<char, 512> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed, precision);
    if (result.ec != std::errc()) return "?";
    return std::string(buffer.data(), result.ptr);
}

tl::expected<MeasurementValue, MeasureError> compute_measurement(MeasurementKind kind,
                                                                 const std::vector<Point>& vertices,
                                                                 const MeasureScale& scale) {
    if (vertices.size() > kMaxMeasureVertices) return fail(kGeometryLimitMessage);
    for (const Point& p : vertices) {
        if (!coordinate_in_range(p.x) || !coordinate_in_range(p.y))
            return fail(kGeometryLimitMessage);
    }
    if (auto valid = validate_scale(scale); !valid) return tl::unexpected(valid.error());

    MeasurementValue result;
    result.kind = kind;
    double length = 0;
    for (std::size_t i = 1; i < vertices.size(); ++i) {
        length += std::hypot((vertices[i].x - vertices[i - 1].x) * scale.x,
                             (vertices[i].y - vertices[i - 1].y) * scale.y);
    }
    result.length = length * scale.distance_factor;
    if (vertices.size() >= 3) {
        const Point origin = vertices.front();
        double sum = -0.0;
        for (std::size_t i = 0; i < vertices.size(); ++i) {
            const Point& a = vertices[i];
            const Point& b = vertices[(i + 1) % vertices.size()];
            sum +=
                0.5 * ((a.x - origin.x) * (b.y - origin.y) - (a.y - origin.y) * (b.x - origin.x));
        }
        result.area = std::fabs(sum) * scale.x * scale.y * scale.area_factor;
    }
    if (!vertices.empty()) {
        result.delta_x = (vertices.back().x - vertices.front().x) * scale.x;
        result.delta_y = (vertices.back().y - vertices.front().y) * scale.y;
    }
    result.angle = std::atan2(result.delta_y, result.delta_x) * 57.29577951308232;
    const bool area = kind == MeasurementKind::Area;
    result.value = area ? result.area : result.length;
    result.unit = area ? scale.area_unit : scale.unit;
    if (!std::isfinite(result.value)) return fail("measurement overflows its scale");
    result.label = format_fixed(result.value, scale.precision) + " " + result.unit;
    return result;
}

}  // namespace kv::measure
