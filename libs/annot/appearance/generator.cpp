#include "annot/appearance/generator.h"

#include <algorithm>
#include <cmath>

#include "annot/appearance/kind_builders.h"
#include "annot/appearance/params.h"
#include "annot/appearance/text_kinds.h"
#include "annot/dict_readers.h"

namespace kv::annot {

namespace {

bool is_cloudy(const cos::Dictionary& dict) {
    const cos::Object* be = dict.get("BE");
    if (be == nullptr) return false;
    const cos::Dictionary* effect = be->dict_of();
    if (effect == nullptr) return false;
    const cos::Object* style = effect->get("S");
    return style != nullptr && style->is_name("C");
}

double read_opacity(const cos::Dictionary& dict) {
    const cos::Object* ca = dict.get("CA");
    if (ca == nullptr) return 1.0;
    const auto value = ca->as_number();
    if (!value || std::isnan(*value)) return 1.0;
    return std::clamp(*value, 0.0, 1.0);
}

bool finite_colour(const Rgb& c) {
    return std::isfinite(c.r) && std::isfinite(c.g) && std::isfinite(c.b);
}

using Builder = KindOutcome (*)(AppearanceContext&);

Builder builder_for(std::string_view subtype) {
    if (subtype == "Text") return note_appearance;
    if (subtype == "FileAttachment") return attachment_appearance;
    if (subtype == "Highlight" || subtype == "Underline" || subtype == "StrikeOut" ||
        subtype == "Squiggly") {
        return text_markup_appearance;
    }
    if (subtype == "Ink") return ink_appearance;
    if (subtype == "Line") return line_appearance;
    if (subtype == "Square" || subtype == "Circle") return square_circle_appearance;
    if (subtype == "Polygon" || subtype == "PolyLine") return polygon_appearance;
    if (subtype == "Caret") return caret_appearance;
    if (subtype == "Redact") return redaction_appearance;
    if (subtype == "FreeText") return free_text_appearance;
    if (subtype == "Stamp") return stamp_appearance;
    return nullptr;
}

}  // namespace

std::optional<cos::Object> generate_appearance(const cos::Dictionary& dict,
                                               cos::Document* font_document) {
    if (dict.empty()) return std::nullopt;
    if (dict.contains_key("Measure") && !dict.contains_key("OVMeasureValue")) return std::nullopt;
    const auto subtype = dict.get_name("Subtype");
    if (!subtype) return std::nullopt;

    const auto rect = read_number_array(dict, "Rect");
    if (!rect || rect->size() != 4) return std::nullopt;
    // Non-finite corners would end up as non-numbers in the content and the box.
    if (!std::all_of(rect->begin(), rect->end(), [](double v) { return std::isfinite(v); })) {
        return std::nullopt;
    }

    AppearanceContext context;
    context.dict = &dict;
    context.subtype = std::string(*subtype);
    context.llx = std::min((*rect)[0], (*rect)[2]);
    context.lly = std::min((*rect)[1], (*rect)[3]);
    context.urx = std::max((*rect)[0], (*rect)[2]);
    context.ury = std::max((*rect)[1], (*rect)[3]);

    const bool cloudy = is_cloudy(dict);
    if (cloudy && context.subtype != "Polygon") return std::nullopt;
    context.cloudy = cloudy;
    context.opacity = read_opacity(dict);

    context.colour = read_colour_array(dict, "C");
    if (context.colour.kind == ColourEntry::Kind::Malformed) return std::nullopt;
    if (context.colour.kind == ColourEntry::Kind::Rgb && !finite_colour(context.colour.colour)) {
        return std::nullopt;
    }
    context.line_width = border_width(dict);
    if (!std::isfinite(context.line_width)) return std::nullopt;
    context.font_document = font_document;

    const bool highlight = context.subtype == "Highlight";
    if (context.opacity < 1 || highlight) {
        cos::Dictionary state;
        state.set("Type", cos::Object::name("ExtGState"));
        if (highlight) state.set("BM", cos::Object::name("Multiply"));
        state.set("CA", cos::Object::real(context.opacity));
        state.set("ca", cos::Object::real(context.opacity));
        cos::Dictionary states;
        states.set("GS0", cos::Object::dictionary(std::move(state)));
        context.resources.set("ExtGState", cos::Object::dictionary(std::move(states)));
        context.content = "/GS0 gs\n";
    }

    const Builder builder = builder_for(context.subtype);
    if (builder == nullptr) return std::nullopt;
    KindOutcome outcome = builder(context);
    switch (outcome.kind()) {
        case KindOutcome::Kind::Declined:
            return std::nullopt;
        case KindOutcome::Kind::Form:
            return outcome.take_form();
        case KindOutcome::Kind::Appended:
            break;
    }
    if (context.subtype == "Line" || context.subtype == "Polygon" ||
        context.subtype == "PolyLine") {
        add_measurement_label(context);
    }
    return appearance_form(context.llx, context.lly, context.urx, context.ury, context.content,
                           std::move(context.resources));
}

}  // namespace kv::annot
