#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>

#include "annot/appearance/params.h"
#include "annot/appearance/paths.h"
#include "annot/appearance/standard_stamp_drawing.h"
#include "annot/appearance/standard_stamps.h"
#include "annot/appearance/text_kinds.h"
#include "annot/number_format.h"

namespace kv::annot {

namespace {

bool all_finite(std::initializer_list<double> values) {
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

std::string numbers(std::initializer_list<double> values) {
    std::string out;
    for (double v : values) {
        if (!out.empty()) out += ' ';
        out += format_number(v);
    }
    return out;
}

cos::Object real_array(std::initializer_list<double> values) {
    cos::Array items;
    for (double v : values) items.push_back(cos::Object::real(v));
    return cos::Object::array(std::move(items));
}

bool is_true(const cos::Object* value) {
    return value != nullptr && value->as_bool() == std::optional<bool>(true);
}

Rgb colour_or(const AppearanceContext& context, Rgb fallback) {
    return context.colour.kind == ColourEntry::Kind::Rgb ? context.colour.colour : fallback;
}

// The colour a standard stamp is drawn in when the comment has none of its own.
Rgb standard_stamp_colour(StandardStamp stamp) {
    switch (stamp_index(stamp)) {
        case 0:
        case 1:
        case 4:
        case 12:
        case 17:
        case 19:
        case 20:
            return {0.13, 0.55, 0.13};
        case 2:
        case 8:
        case 9:
        case 11:
        case 14:
        case 18:
            return {0.8, 0.1, 0.1};
        case 13:
        case 15:
        case 16:
            return {0.85, 0.35, 0.05};
        default:
            return {0.1, 0.3, 0.7};
    }
}

void add_matrix(cos::Object& form, cos::Object matrix) {
    if (cos::Stream* stream = form.as_stream_mut()) stream->dict.set("Matrix", std::move(matrix));
}

// Filled contours given in fractions of the rectangle (typed signatures and the like).
KindOutcome outline_stamp(AppearanceContext& c, const cos::Array& contours, double w, double h) {
    c.content += fill_colour_operator(colour_or(c, Rgb{0, 0, 0}));
    for (const cos::Object& element : contours) {
        std::vector<double> values;
        if (const cos::Array* list = element.as_array()) {
            for (const cos::Object& item : *list) {
                if (auto v = item.as_number()) values.push_back(*v);
            }
        }
        for (std::size_t i = 0; i + 1 < values.size(); i += 2) {
            const double x = c.llx + values[i] * w;
            const double y = c.lly + values[i + 1] * h;
            if (!all_finite({x, y})) return KindOutcome::declined();
            c.content += numbers({x, y}) + (i == 0 ? " m\n" : " l\n");
        }
        if (values.size() >= 6) c.content += "h\n";
    }
    c.content += "f*\n";
    return KindOutcome::made(
        appearance_form(c.llx, c.lly, c.urx, c.ury, c.content, std::move(c.resources)));
}

// An image (drawn in the unit square) or a stored drawing of a known size, fitted to the
// rectangle.
KindOutcome picture_stamp(AppearanceContext& c, const cos::Object& picture, double w, double h) {
    const cos::Dictionary& dict = *c.dict;
    const bool image = is_true(dict.get("OVPictureImage"));
    double sx = w, sy = h;
    if (!image) {
        const auto size = read_number_array(dict, "OVPictureSize");
        if (!size || size->size() != 2 || !((*size)[0] > 0) || !((*size)[1] > 0)) {
            return KindOutcome::declined();
        }
        sx = w / (*size)[0];
        sy = h / (*size)[1];
        if (!all_finite({sx, sy})) return KindOutcome::declined();
    }
    c.content += "q " + numbers({sx, 0, 0, sy, c.llx, c.lly}) + " cm /Pic Do Q\n";
    cos::Dictionary xobjects;
    xobjects.set("Pic", picture);
    c.resources.set("XObject", cos::Object::dictionary(std::move(xobjects)));
    cos::Object form =
        appearance_form(c.llx, c.lly, c.urx, c.ury, c.content, std::move(c.resources));
    if (image) {
        switch (picture_rotation(dict)) {
            case 90:
                add_matrix(form, real_array({0, 1, -1, 0, 0, 0}));
                break;
            case 180:
                add_matrix(form, real_array({-1, 0, 0, -1, 0, 0}));
                break;
            case 270:
                add_matrix(form, real_array({0, -1, 1, 0, 0, 0}));
                break;
            default:
                break;
        }
    }
    return KindOutcome::made(std::move(form));
}

// Check, cross, line and dot of fill-and-sign; the frame makes the form.
bool fill_sign_mark(AppearanceContext& c, std::string_view name, double w, double h) {
    const Rgb colour = colour_or(c, Rgb{0, 0, 0});
    const double m = std::min(w, h);
    if (name == "OVCheck") {
        c.content += stroke_colour_operator(colour) + format_number(0.12 * m) + " w 1 J 1 j\n" +
                     numbers({c.llx + 0.15 * w, c.lly + 0.5 * h}) + " m " +
                     numbers({c.llx + 0.4 * w, c.lly + 0.2 * h}) + " l " +
                     numbers({c.llx + 0.88 * w, c.lly + 0.85 * h}) + " l S\n";
        return true;
    }
    if (name == "OVCross") {
        const double a = c.llx + 0.18 * w, b = c.lly + 0.18 * h;
        const double cc = c.urx - 0.18 * w, d = c.ury - 0.18 * h;
        c.content += stroke_colour_operator(colour) + format_number(0.12 * m) + " w 1 J\n" +
                     numbers({a, b}) + " m " + numbers({cc, d}) + " l " + numbers({a, d}) + " m " +
                     numbers({cc, b}) + " l S\n";
        return true;
    }
    if (name == "OVLine") {
        const double y = c.lly + 0.5 * h;
        c.content += stroke_colour_operator(colour) +
                     format_number(std::min(2.0, std::max(0.5, h))) + " w 1 J\n" +
                     numbers({c.llx, y}) + " m " + numbers({c.urx, y}) + " l S\n";
        return true;
    }
    if (name == "OVDot") {
        const double r = 0.3 * m;
        const double cx = c.llx + 0.5 * w, cy = c.lly + 0.5 * h;
        c.content +=
            fill_colour_operator(colour) + ellipse_path(cx - r, cy - r, cx + r, cy + r) + "f\n";
        return true;
    }
    return false;
}

KindOutcome standard_stamp_form(AppearanceContext& c, std::string_view name, double w, double h) {
    const cos::Dictionary& dict = *c.dict;
    if (!is_true(dict.get("OVStamp"))) return KindOutcome::declined();
    const auto stamp = standard_stamp_from_name(name);
    if (!stamp) return KindOutcome::declined();
    std::optional<std::string> by_line;
    if (const cos::Object* value = dict.get("OVByLine"); value && value->is_string()) {
        by_line = cos::decode_text_string(*value->as_string());
    }

    StandardStampDrawing drawing;
    drawing.stamp = *stamp;
    drawing.colour = colour_or(c, standard_stamp_colour(*stamp));
    drawing.by_line = std::move(by_line);
    drawing.opacity = c.opacity;
    const std::int64_t turn = stamp_rotation(dict);
    if (turn == 0) {
        drawing.x1 = c.llx, drawing.y1 = c.lly, drawing.x2 = c.urx, drawing.y2 = c.ury;
    } else {
        if (w < 1 || h < 1) return KindOutcome::declined();
        const bool sideways = turn == 90 || turn == 270;
        drawing.x2 = sideways ? h : w;
        drawing.y2 = sideways ? w : h;
    }
    cos::Object form = draw_standard_stamp(std::move(c.resources), drawing);
    switch (turn) {
        case 90:
            add_matrix(form, real_array({0, 1, -1, 0, c.urx, c.lly}));
            break;
        case 180:
            add_matrix(form, real_array({-1, 0, 0, -1, c.urx, c.ury}));
            break;
        case 270:
            add_matrix(form, real_array({0, -1, 1, 0, c.llx, c.ury}));
            break;
        default:
            break;
    }
    return KindOutcome::made(std::move(form));
}

}  // namespace

KindOutcome stamp_appearance(AppearanceContext& context) {
    const cos::Dictionary& dict = *context.dict;
    const double w = context.urx - context.llx;
    const double h = context.ury - context.lly;
    // A rectangle so large that its size overflows cannot be drawn into.
    if (!all_finite({w, h})) return KindOutcome::declined();

    if (const cos::Object* outline = dict.get("OVOutline"); outline && outline->is_array()) {
        return outline_stamp(context, *outline->as_array(), w, h);
    }
    if (const cos::Object* picture = dict.get("OVPicture"); picture && picture->is_reference()) {
        return picture_stamp(context, *picture, w, h);
    }
    const auto name = dict.get_name("Name");
    if (!name) return KindOutcome::declined();
    if (fill_sign_mark(context, *name, w, h)) return KindOutcome::appended();
    return standard_stamp_form(context, *name, w, h);
}

}  // namespace kv::annot
