// Freehand drawings: every stroke of /InkList with round caps and joins, smoothed when it
// has three points or more.

#include <algorithm>
#include <cmath>

#include "annot/appearance/kind_builders.h"
#include "annot/appearance/paths.h"
#include "annot/number_format.h"
#include "annot/point_arrays.h"

namespace kv::annot {

namespace {

// A single tap is drawn as a line this long, so it shows as a dot.
constexpr double kDotLength = 0.01;

std::string pt(Point p) {
    return format_number(p.x) + ' ' + format_number(p.y);
}

}  // namespace

KindOutcome ink_appearance(AppearanceContext& context) {
    if (context.colour.kind != ColourEntry::Kind::Rgb) return KindOutcome::declined();
    const cos::Object* ink = context.dict->get("InkList");
    if (ink == nullptr || !ink->is_array()) return KindOutcome::declined();
    std::string& out = context.content;
    out += stroke_colour_operator(context.colour.colour) + format_number(context.line_width) +
           " w 1 J 1 j\n";
    for (const cos::Object& element : *ink->as_array()) {
        const cos::Array* stroke = element.as_array();
        if (stroke == nullptr) return KindOutcome::declined();
        std::vector<double> numbers;
        numbers.reserve(stroke->size());
        for (const cos::Object& item : *stroke) {
            const auto number = item.as_number();
            // A non-finite coordinate would be written as a non-number: unusable.
            if (!number || !std::isfinite(*number)) return KindOutcome::declined();
            numbers.push_back(*number);
        }
        if (numbers.size() % 2 != 0) numbers.pop_back();
        const std::vector<Point> points = pairs_to_points(numbers);
        if (points.empty()) continue;
        out += pt(points[0]) + " m\n";
        if (points.size() == 1) {
            out += pt({points[0].x + kDotLength, points[0].y}) + " l\n";
        } else if (points.size() == 2) {
            out += pt(points[1]) + " l\n";
        } else {
            out += smooth_path_text(points);
        }
        out += "S\n";
    }
    return KindOutcome::appended();
}

}  // namespace kv::annot
