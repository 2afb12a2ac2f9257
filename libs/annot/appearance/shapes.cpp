// Lines, rectangles, ovals, polygons and polylines: border colour /C, interior colour
// /IC, border width and dash, clouds on polygons and line endings on lines and polylines.

#include <algorithm>
#include <array>
#include <cmath>

#include "annot/appearance/kind_builders.h"
#include "annot/appearance/paths.h"
#include "annot/dict_readers.h"
#include "annot/line_endings.h"
#include "annot/number_format.h"
#include "annot/point_arrays.h"

namespace kv::annot {

namespace {

std::string n(double v) {
    return format_number(v);
}

bool all_finite(const std::vector<double>& values) {
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

// /IC when it is a usable colour; a missing, malformed or non-finite one means no interior.
std::optional<Rgb> interior_colour(const cos::Dictionary& dict) {
    const ColourEntry entry = read_colour_array(dict, "IC");
    if (entry.kind != ColourEntry::Kind::Rgb) return std::nullopt;
    const Rgb& c = entry.colour;
    if (!std::isfinite(c.r) || !std::isfinite(c.g) || !std::isfinite(c.b)) return std::nullopt;
    return c;
}

// /LE of a line or polyline: no entry gives no endings (empty names); otherwise an Array
// of exactly two recognised Names, else none.
std::optional<std::array<std::string, 2>> read_endings(const cos::Dictionary& dict, bool& present) {
    const cos::Object* le = dict.get("LE");
    present = le != nullptr;
    if (le == nullptr) return std::array<std::string, 2>{"None", "None"};
    const cos::Array* array = le->as_array();
    if (array == nullptr || array->size() != 2) return std::nullopt;
    std::array<std::string, 2> names;
    for (std::size_t i = 0; i < 2; ++i) {
        const auto name = (*array)[i].as_name();
        if (!name || !parse_line_ending(*name)) return std::nullopt;
        names[i] = std::string(*name);
    }
    return names;
}

const char* painting_operator(bool stroked_colour, bool filled, double width) {
    if (stroked_colour) {
        if (filled) return width > 0 ? "B\n" : "f\n";
        return width > 0 ? "S\n" : "n\n";
    }
    return filled ? "f\n" : "n\n";
}

}  // namespace

KindOutcome line_appearance(AppearanceContext& context) {
    const cos::Dictionary& dict = *context.dict;
    const auto line = read_number_array(dict, "L");
    if (!line || line->size() != 4 || !all_finite(*line)) return KindOutcome::declined();
    if (context.colour.kind != ColourEntry::Kind::Rgb) return KindOutcome::declined();
    bool has_le = false;
    const auto endings = read_endings(dict, has_le);
    if (!endings) return KindOutcome::declined();
    const Rgb& colour = context.colour.colour;
    const Rgb fill = interior_colour(dict).value_or(colour);
    const double w = context.line_width;
    std::string& out = context.content;
    out += stroke_colour_operator(colour) + fill_colour_operator(fill) + n(w) + " w 1 J 1 j\n" +
           dash_operator(dict);
    const Point start{(*line)[0], (*line)[1]};
    const Point end{(*line)[2], (*line)[3]};
    out += n(start.x) + ' ' + n(start.y) + " m " + n(end.x) + ' ' + n(end.y) + " l S\n[] 0 d\n";
    if (!line_ending_path(out, (*endings)[0], start, end, w)) return KindOutcome::declined();
    if (!line_ending_path(out, (*endings)[1], end, start, w)) return KindOutcome::declined();
    return KindOutcome::appended();
}

KindOutcome square_circle_appearance(AppearanceContext& context) {
    const cos::Dictionary& dict = *context.dict;
    const auto interior = interior_colour(dict);
    const double w = context.line_width;
    const double x1 = context.llx + w / 2;
    const double y1 = context.lly + w / 2;
    const double x2 = context.urx - w / 2;
    const double y2 = context.ury - w / 2;
    const bool has_colour = context.colour.kind == ColourEntry::Kind::Rgb;
    if (!interior && !has_colour) {
        // Nothing to stroke or fill: an appearance that draws nothing.
        return KindOutcome::made(appearance_form(context.llx, context.lly, context.urx, context.ury,
                                                 context.content, std::move(context.resources)));
    }
    std::string& out = context.content;
    if (interior) out += fill_colour_operator(*interior);
    if (has_colour) {
        out += stroke_colour_operator(context.colour.colour) + n(w) + " w\n" + dash_operator(dict);
    }
    if (context.subtype == "Square") {
        out += n(x1) + ' ' + n(y1) + ' ' + n(x2 - x1) + ' ' + n(y2 - y1) + " re\n";
    } else {
        out += ellipse_path(x1, y1, x2, y2);
    }
    out += painting_operator(has_colour, interior.has_value(), w);
    return KindOutcome::appended();
}

KindOutcome polygon_appearance(AppearanceContext& context) {
    const cos::Dictionary& dict = *context.dict;
    const auto vertices = read_number_array(dict, "Vertices");
    if (!vertices || vertices->size() < 4 || vertices->size() % 2 != 0 || !all_finite(*vertices)) {
        return KindOutcome::declined();
    }
    const bool polygon = context.subtype == "Polygon";
    const std::vector<Point> points = pairs_to_points(*vertices);
    const auto interior = interior_colour(dict);
    const bool filled = polygon && interior.has_value();
    bool has_le = false;
    std::optional<std::array<std::string, 2>> endings;
    if (!polygon) {
        endings = read_endings(dict, has_le);
        if (!endings) return KindOutcome::declined();
    }
    const bool has_colour = context.colour.kind == ColourEntry::Kind::Rgb;
    const double w = context.line_width;
    std::string& out = context.content;
    if (filled) out += fill_colour_operator(*interior);
    if (has_colour) {
        out += stroke_colour_operator(context.colour.colour) + n(w) + " w 1 J 1 j\n" +
               dash_operator(dict);
    }
    if (context.cloudy) {
        double intensity = 1;
        if (const cos::Object* be = dict.get("BE")) {
            if (const cos::Dictionary* effect = be->dict_of()) {
                if (const cos::Object* i = effect->get("I")) {
                    intensity = i->as_number().value_or(1.0);
                }
            }
        }
        if (std::isnan(intensity)) intensity = 1;
        const double arc = (std::max(w, 0.0) * 1.5 + 6) * std::min(2.0, std::max(0.5, intensity));
        out += cloud_path(points, arc);
    } else {
        for (std::size_t i = 0; i < points.size(); ++i) {
            out += n(points[i].x) + ' ' + n(points[i].y) + (i == 0 ? " m\n" : " l\n");
        }
        if (polygon) out += "h\n";
    }
    out += painting_operator(has_colour, filled, w);
    if (has_le) {
        if (!has_colour) return KindOutcome::declined();
        out += "[] 0 d\n" + fill_colour_operator(interior.value_or(context.colour.colour));
        if (!line_ending_path(out, (*endings)[0], points[0], points[1], w) ||
            !line_ending_path(out, (*endings)[1], points.back(), points[points.size() - 2], w)) {
            return KindOutcome::declined();
        }
    }
    return KindOutcome::appended();
}

}  // namespace kv::annot
