// Highlight, underline, strike-out and squiggly underline: one mark per quadrilateral of
// /QuadPoints, whose P3-P4 side is the text's base line and P3-P1 its upward side.

#include <algorithm>
#include <cmath>
#include <limits>

#include "annot/appearance/kind_builders.h"
#include "annot/appearance/paths.h"
#include "annot/dict_readers.h"
#include "annot/number_format.h"

namespace kv::annot {

namespace {

constexpr double kStrikeOutPosition = 0.42;
constexpr double kUnderlinePosition = 0.08;

std::string n(double v) {
    return format_number(v);
}

std::string pt(Point p) {
    return n(p.x) + ' ' + n(p.y);
}

Point lerp(Point a, Point b, double t) {
    return {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
}

std::uint64_t wave_count(double length, double step) {
    const double raw = std::ceil(length / step);
    std::uint64_t count = 0;
    if (raw > 0) {
        count = raw >= 18446744073709551615.0 ? std::numeric_limits<std::uint64_t>::max()
                                              : static_cast<std::uint64_t>(raw);
    }
    count = std::min(count, kMaxArcsPerEdge);
    return count == 0 ? 1 : count;
}

}  // namespace

// The quadrilaterals of /QuadPoints (groups of eight numbers), or none when the entry is
// missing, unusable, empty, not a multiple of eight long or holds a non-finite number.
std::optional<std::vector<double>> read_quad_points(const cos::Dictionary& dict) {
    auto numbers = read_number_array(dict, "QuadPoints");
    if (!numbers || numbers->empty() || numbers->size() % 8 != 0) return std::nullopt;
    if (!std::all_of(numbers->begin(), numbers->end(), [](double v) { return std::isfinite(v); })) {
        return std::nullopt;
    }
    return numbers;
}

KindOutcome text_markup_appearance(AppearanceContext& context) {
    const auto quads = read_quad_points(*context.dict);
    if (!quads) return KindOutcome::declined();
    if (context.colour.kind != ColourEntry::Kind::Rgb) return KindOutcome::declined();
    const Rgb& colour = context.colour.colour;
    std::string& out = context.content;
    for (std::size_t i = 0; i < quads->size(); i += 8) {
        const double* q = quads->data() + i;
        const Point p1{q[0], q[1]}, p2{q[2], q[3]}, p3{q[4], q[5]}, p4{q[6], q[7]};
        const double h = std::hypot(p1.x - p3.x, p1.y - p3.y);
        if (context.subtype == "Highlight") {
            out += fill_colour_operator(colour);
            out += pt(p1) + " m " + pt(p2) + " l " + pt(p4) + " l " + pt(p3) + " l h f\n";
        } else if (context.subtype == "StrikeOut" || context.subtype == "Underline") {
            const double t =
                context.subtype == "StrikeOut" ? kStrikeOutPosition : kUnderlinePosition;
            const double width = std::min(3.0, std::max(0.5, 0.07 * h));
            const Point s = lerp(p3, p1, t);
            const Point e = lerp(p4, p2, t);
            out += stroke_colour_operator(colour) + n(width) + " w\n" + pt(s) + " m " + pt(e) +
                   " l S\n";
        } else {
            const double width = std::min(2.0, std::max(0.5, 0.05 * h));
            const double amplitude = std::max(0.75, 0.06 * h);
            const double length = std::hypot(p4.x - p3.x, p4.y - p3.y);
            const std::uint64_t steps = wave_count(length, std::max(1.5, 0.25 * h));
            const Point up = h > 0 ? Point{(p1.x - p3.x) / h, (p1.y - p3.y) / h} : Point{0, 1};
            out += stroke_colour_operator(colour) + n(width) + " w 1 j\n";
            for (std::uint64_t k = 0; k <= steps; ++k) {
                const double t = static_cast<double>(k) / static_cast<double>(steps);
                const double offset = k % 2 == 0 ? 2 * amplitude : 0.0;
                const Point base = lerp(p3, p4, t);
                out += pt({base.x + offset * up.x, base.y + offset * up.y});
                out += k == 0 ? " m\n" : " l\n";
            }
            out += "S\n";
        }
    }
    return KindOutcome::appended();
}

}  // namespace kv::annot
