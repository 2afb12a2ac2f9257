#include "annot/appearance/standard_stamp_drawing.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>

#include "annot/appearance/text_width.h"
#include "annot/dict_readers.h"
#include "annot/number_format.h"
#include "fonts/standard_text.h"

namespace kv::annot {

namespace {

// A Bezier quarter circle of radius r has its control points k = kCorner * r away.
constexpr double kCorner = 0.55228475;
// Helvetica's widths stand for the bold face's, which run about this much wider.
constexpr double kBoldFactor = 1.12;

std::string numbers(std::initializer_list<double> values) {
    std::string out;
    for (double v : values) {
        if (!out.empty()) out += ' ';
        out += format_number(v);
    }
    return out;
}

double tint(double c) {
    return 1 - 0.12 * (1 - c);
}

}  // namespace

cos::Object draw_standard_stamp(cos::Dictionary resources, const StandardStampDrawing& d) {
    const double x1 = d.x1, y1 = d.y1, x2 = d.x2, y2 = d.y2;
    const double h = y2 - y1;
    const double b = std::clamp(0.07 * h, 1.0, 3.0);
    const double i = b / 2 + 0.5;
    const double r = std::min(0.2 * h, 8.0);
    const double k = kCorner * r;
    const bool tag = is_sign_here_stamp(d.stamp);

    std::string content;
    if (d.opacity < 1) content += "/GS0 gs\n";
    if (tag) {
        content += fill_colour_operator(d.colour) + stroke_colour_operator(d.colour);
        content += format_number(b) + " w 1 j\n";
        content += numbers({x1 + i, y1 + h / 2}) + " m " + numbers({x1 + 0.45 * h, y2 - i}) +
                   " l " + numbers({x2 - i, y2 - i}) + " l " + numbers({x2 - i, y1 + i}) + " l " +
                   numbers({x1 + 0.45 * h, y1 + i}) + " l h B\n";
    } else {
        const Rgb tinted{tint(d.colour.r), tint(d.colour.g), tint(d.colour.b)};
        content += fill_colour_operator(tinted) + stroke_colour_operator(d.colour);
        content += format_number(b) + " w\n";
        const double L = x1 + i, B = y1 + i, R = x2 - i, T = y2 - i;
        content += numbers({L + r, B}) + " m " + numbers({R - r, B}) + " l " +
                   numbers({R - r + k, B, R, B + r - k, R, B + r}) + " c " + numbers({R, T - r}) +
                   " l " + numbers({R, T - r + k, R - r + k, T, R - r, T}) + " c " +
                   numbers({L + r, T}) + " l " + numbers({L + r - k, T, L, T - r + k, L, T - r}) +
                   " c " + numbers({L, B + r}) + " l " +
                   numbers({L, B + r - k, L + r - k, B, L + r, B}) + " c h B\n";
    }

    const std::string_view label = standard_stamp_label(d.stamp);
    const bool has_by_line = d.by_line.has_value();
    const double s0 = (has_by_line ? 0.5 : 0.52) * h;
    const double e = tag ? x1 + 0.45 * h : x1 + 2 * b;
    const double available = (x2 - 2 * b) - e;
    const double fitting = available - 4;
    const double nominal = kBoldFactor * text_width(label, s0);
    // Only a measured label can be shrunk; a zero measure (a box of no height) keeps its
    // size instead of dividing by zero.
    const double s = fitting < nominal && nominal > 0 ? fitting / nominal * s0 : s0;
    const double x = e + (available - kBoldFactor * text_width(label, s)) / 2;
    const double y = has_by_line ? y1 + 0.48 * h : y1 + (h - 0.72 * s) / 2;
    const Rgb text_colour = tag ? Rgb{1, 1, 1} : d.colour;

    content += "BT\n" + fill_colour_operator(text_colour) + "/HelvB " + format_number(s) +
               " Tf\n1 0 0 1 " + numbers({x, y}) + " Tm " +
               fonts::literal_string(fonts::to_winansi_bytes(label)) + " Tj\n";
    if (has_by_line) {
        const double w0 = 0.22 * h;
        const double m = text_width(*d.by_line, w0);
        const double t = fitting < m && m > 0 ? fitting / m * w0 : w0;
        const double bx = e + (available - text_width(*d.by_line, t)) / 2;
        content += "/Helv " + format_number(t) + " Tf\n1 0 0 1 " + numbers({bx, y1 + 0.18 * h}) +
                   " Tm " + fonts::literal_string(fonts::to_winansi_bytes(*d.by_line)) + " Tj\n";
    }
    content += "ET\n";

    cos::Dictionary fonts_dict;
    fonts_dict.set("HelvB", cos::Object::dictionary(standard_font_dictionary("Helvetica-Bold")));
    fonts_dict.set("Helv", cos::Object::dictionary(standard_font_dictionary("Helvetica")));
    resources.set("Font", cos::Object::dictionary(std::move(fonts_dict)));
    return appearance_form(x1, y1, x2, y2, content, std::move(resources));
}

}  // namespace kv::annot
