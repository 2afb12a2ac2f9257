#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>

#include "annot/appearance/default_appearance.h"
#include "annot/appearance/fallback_fonts.h"
#include "annot/appearance/fallback_text_block.h"
#include "annot/appearance/params.h"
#include "annot/appearance/paths.h"
#include "annot/appearance/text_kinds.h"
#include "annot/appearance/text_width.h"
#include "annot/dict_readers.h"
#include "annot/number_format.h"
#include "fonts/standard_text.h"

namespace kv::annot {

namespace {

// Free space between the border and the text, on top of the border itself.
constexpr double kTextPadding = 2;
// The first baseline sits this many font sizes below the top of the text area, and lines
// follow each other at this many font sizes.
constexpr double kFirstBaseline = 0.9;
constexpr double kLineStep = 1.2;
// The thinnest callout line drawn.
constexpr double kMinCalloutWidth = 0.5;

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

struct TextBox {
    double x1, y1, x2, y2;
};

// The leader line from the box to the annotated point, with its ending; false to decline.
bool draw_callout(AppearanceContext& context, const std::vector<double>& cl, double border,
                  const Rgb& text_colour) {
    const cos::Dictionary& dict = *context.dict;
    std::string ending = "None";
    if (const cos::Object* le = dict.get("LE")) {
        const auto name = le->as_name();
        if (!name || !is_line_ending_name(*name)) return false;
        ending = std::string(*name);
    }
    std::vector<Point> points;
    for (std::size_t i = 0; i + 1 < cl.size(); i += 2) {
        if (!all_finite({cl[i], cl[i + 1]})) return false;
        points.push_back({cl[i], cl[i + 1]});
    }
    const double width = std::max(kMinCalloutWidth, border);
    const Rgb background =
        context.colour.kind == ColourEntry::Kind::Rgb ? context.colour.colour : Rgb{1, 1, 1};
    context.content += stroke_colour_operator(text_colour) + fill_colour_operator(background) +
                       format_number(width) + " w 1 J 1 j\n";
    context.content += numbers({points[0].x, points[0].y}) + " m\n";
    for (std::size_t i = 1; i < points.size(); ++i) {
        context.content += numbers({points[i].x, points[i].y}) + " l\n";
    }
    context.content += "S\n";
    return line_ending_path(context.content, ending, points[0], points[1], width);
}

}  // namespace

KindOutcome free_text_appearance(AppearanceContext& context) {
    const cos::Dictionary& dict = *context.dict;
    const DefaultAppearance da = parse_default_appearance(dict);
    const Rgb text_colour{da.red, da.green, da.blue};
    const double s = da.font_size;
    const double border =
        dict.contains_key("BS") || dict.contains_key("Border") ? context.line_width : 0.0;
    // A rectangle so large that its size overflows cannot be laid out.
    if (!all_finite({context.urx - context.llx, context.ury - context.lly})) {
        return KindOutcome::declined();
    }

    TextBox box{context.llx, context.lly, context.urx, context.ury};
    if (dict.contains_key("CL")) {
        const auto cl = read_number_array(dict, "CL");
        if (!cl || (cl->size() != 4 && cl->size() != 6)) return KindOutcome::declined();
        const auto rd = read_number_array(dict, "RD");
        if (!rd || rd->size() != 4) return KindOutcome::declined();
        for (double d : *rd) {
            if (!std::isfinite(d) || d < 0) return KindOutcome::declined();
        }
        box = {context.llx + (*rd)[0], context.lly + (*rd)[1], context.urx - (*rd)[2],
               context.ury - (*rd)[3]};
        if (!all_finite({box.x2 - box.x1, box.y2 - box.y1}) || box.x2 - box.x1 < 1 ||
            box.y2 - box.y1 < 1) {
            return KindOutcome::declined();
        }
        if (!draw_callout(context, *cl, border, text_colour)) return KindOutcome::declined();
    }

    if (context.colour.kind == ColourEntry::Kind::Rgb) {
        context.content += fill_colour_operator(context.colour.colour) +
                           numbers({box.x1, box.y1, box.x2 - box.x1, box.y2 - box.y1}) + " re f\n";
    }
    if (border > 0) {
        context.content += stroke_colour_operator(text_colour) + format_number(border) + " w\n" +
                           dash_operator(dict) +
                           numbers({box.x1 + border / 2, box.y1 + border / 2,
                                    (box.x2 - box.x1) - border, (box.y2 - box.y1) - border}) +
                           " re S\n[] 0 d\n";
    }

    const double padding = border + kTextPadding;
    const std::int64_t alignment = dict.get_integer("Q").value_or(0);
    std::string text;
    if (const cos::Object* contents = dict.get("Contents"); contents && contents->is_string()) {
        text = cos::decode_text_string(*contents->as_string());
    }

    if (context.font_document != nullptr && free_text_needs_fallback(dict)) {
        TextBlockLayout layout;
        layout.x1 = box.x1;
        layout.y1 = box.y1;
        layout.x2 = box.x2;
        layout.y2 = box.y2;
        layout.margin = padding;
        layout.font_size = s;
        layout.alignment = alignment;
        layout.colour = text_colour;
        auto content = fallback_text_block(*context.font_document, text, layout,
                                           std::move(context.content), context.resources);
        if (!content) return KindOutcome::declined();
        return KindOutcome::made(appearance_form(context.llx, context.lly, context.urx, context.ury,
                                                 *content, std::move(context.resources)));
    }

    context.content += numbers({box.x1, box.y1, box.x2 - box.x1, box.y2 - box.y1}) +
                       " re W n\nBT\n/Helv " + format_number(s) + " Tf\n" +
                       fill_colour_operator(text_colour);
    const double wrap_width = std::max(1.0, (box.x2 - box.x1) - 2 * padding);
    const double left = box.x1 + padding;
    const double right = box.x2 - padding;
    double y = box.y2 - padding - kFirstBaseline * s;
    for (const std::string& line : wrap_for_appearance(text, s, wrap_width)) {
        if (y < box.y1 - s) break;
        // An empty line only takes its place: no text operator is written for it.
        if (line.empty()) {
            y -= kLineStep * s;
            continue;
        }
        const double tw = text_width(line, s);
        double x = left;
        if (alignment == 2) {
            x = right - tw;
        } else if (alignment == 1) {
            x = left + (wrap_width - tw) / 2;
        }
        context.content += "1 0 0 1 " + numbers({x, y}) + " Tm " +
                           fonts::literal_string(fonts::to_winansi_bytes(line)) + " Tj\n";
        y -= kLineStep * s;
    }
    context.content += "ET\n";

    cos::Dictionary fonts_dict;
    fonts_dict.set("Helv", cos::Object::dictionary(standard_font_dictionary("Helvetica")));
    context.resources.set("Font", cos::Object::dictionary(std::move(fonts_dict)));
    return KindOutcome::made(appearance_form(context.llx, context.lly, context.urx, context.ury,
                                             context.content, std::move(context.resources)));
}

}  // namespace kv::annot
