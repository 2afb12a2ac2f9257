#include "annot/comment_updates.h"

#include <cmath>

#include "annot/appearance/default_appearance.h"
#include "annot/appearance/params.h"
#include "annot/comment_dict.h"
#include "annot/geometry.h"
#include "annot/number_format.h"
#include "annot/point_arrays.h"

namespace kv::annot {

namespace {

// Loads the object, hands its dictionary to `change` and stores the copy back.
template <typename Change>
tl::expected<void, AnnotError> update(cos::Document& document, cos::ObjectId id, Change&& change) {
    cos::Object copy = *document.get_object(id.number);
    cos::Dictionary* dict = nullptr;
    if (cos::Stream* stream = copy.as_stream_mut()) {
        dict = &stream->dict;
    } else {
        dict = copy.as_dictionary_mut();
    }
    if (dict == nullptr) return tl::unexpected(AnnotError::cos(cos::CosError::not_dictionary(id)));
    change(*dict);
    document.set_object(id.number, id.generation, std::move(copy));
    return {};
}

double non_negative_width(double width) {
    return width > 0 ? width : 0.0;
}

// The Line/PolyLine rectangle grown to take in its line endings; only ever grows.
void grow_rect_for_endings(cos::Dictionary& dict) {
    const auto subtype = dict.get_name("Subtype");
    if (!subtype || (*subtype != "Line" && *subtype != "PolyLine")) return;
    const auto endings = read_line_endings(dict);
    if (!endings) return;
    if (std::all_of(endings->begin(), endings->end(),
                    [](LineEnding e) { return e == LineEnding::None; })) {
        return;
    }
    const auto points = point_list(dict, *subtype == "Line" ? "L" : "Vertices");
    if (!points) return;
    const PointBounds bounds = extend_bounds({}, *points);
    if (!bounds.box) return;
    const double w = border_width(dict);
    const double margin = 3 * w + 6 + w / 2 + 1;
    const auto rect = read_number_array(dict, "Rect");
    if (!rect || rect->size() < 4) return;
    const std::vector<double> old(rect->begin(), rect->begin() + 4);
    std::vector<double> grown = {
        std::fmin(old[0], bounds.box->x1 - margin), std::fmin(old[1], bounds.box->y1 - margin),
        std::fmax(old[2], bounds.box->x2 + margin), std::fmax(old[3], bounds.box->y2 + margin)};
    for (std::size_t i = 0; i < 4; ++i) {
        if (std::isnan(grown[i])) grown[i] = old[i];
    }
    bool changed = false;
    for (std::size_t i = 0; i < 4; ++i) changed = changed || grown[i] != old[i];
    if (changed) dict.set("Rect", real_array(grown));
}

}  // namespace

tl::expected<void, AnnotError> set_popup_link(cos::Document& document, std::uint32_t annotation,
                                              std::uint32_t popup) {
    return update(document, {annotation, 0},
                  [&](cos::Dictionary& d) { d.set("Popup", cos::Object::reference(popup, 0)); });
}

tl::expected<void, AnnotError> move_popup_rect(cos::Document& document, cos::ObjectId popup,
                                               double dx, double dy) {
    return update(document, popup, [&](cos::Dictionary& d) {
        const cos::Object* rect = d.get("Rect");
        if (rect == nullptr) return;
        if (auto moved = offset_coordinates(*rect, dx, dy, false)) d.set("Rect", std::move(*moved));
    });
}

tl::expected<void, AnnotError> attach_replacement_caret(cos::Document& document,
                                                        cos::ObjectId caret,
                                                        cos::ObjectId strike_out) {
    return update(document, caret, [&](cos::Dictionary& d) {
        d.set("IRT", cos::Object::reference(strike_out));
        d.set("RT", cos::Object::name("Group"));
        d.set("Subj", cos::Object(cos::encode_text_string("Replace Text")));
    });
}

tl::expected<void, AnnotError> set_interior_colour(cos::Document& document,
                                                   cos::ObjectId annotation,
                                                   std::optional<Rgb> colour,
                                                   const EditMeta& meta) {
    return update(document, annotation, [&](cos::Dictionary& d) {
        if (colour) {
            d.set("IC", colour_array(*colour));
        } else {
            d.remove("IC");
        }
        set_modified_date(d, meta);
    });
}

tl::expected<void, AnnotError> set_annotation_rect(cos::Document& document,
                                                   cos::ObjectId annotation, const Box& rect,
                                                   const EditMeta& meta) {
    return update(document, annotation, [&](cos::Dictionary& d) {
        d.set("Rect", real_array({rect.x1, rect.y1, rect.x2, rect.y2}));
        set_modified_date(d, meta);
    });
}

tl::expected<void, AnnotError> write_ink_strokes(cos::Document& document, cos::ObjectId annotation,
                                                 const std::vector<Stroke>& strokes,
                                                 const Box& rect, const EditMeta& meta) {
    return update(document, annotation, [&](cos::Dictionary& d) {
        cos::Array ink;
        for (const Stroke& stroke : strokes) {
            ink.push_back(cos::Object::array(numbers_to_reals(points_to_numbers(stroke))));
        }
        d.set("InkList", cos::Object::array(std::move(ink)));
        d.set("Rect", real_array({rect.x1, rect.y1, rect.x2, rect.y2}));
        set_modified_date(d, meta);
    });
}

tl::expected<void, AnnotError> apply_comment_style(cos::Document& document,
                                                   cos::ObjectId annotation,
                                                   const StyleChange& change,
                                                   const EditMeta& meta) {
    return update(document, annotation, [&](cos::Dictionary& d) {
        if (change.colour) {
            const Rgb& c = *change.colour;
            if (change.free_text) {
                const double size = parse_default_appearance(d).font_size;
                const std::string da =
                    format_number(clamp_unit(c.r)) + ' ' + format_number(clamp_unit(c.g)) + ' ' +
                    format_number(clamp_unit(c.b)) + " rg /Helv " + format_number(size) + " Tf";
                d.set("DA", cos::Object(cos::PdfString::literal(da)));
                refresh_free_text_style(d);
            } else {
                d.set("C", colour_array(c));
            }
        }
        if (change.opacity) {
            const double o =
                std::isnan(*change.opacity) ? 1.0 : std::clamp(*change.opacity, 0.0, 1.0);
            if (o < 1) {
                d.set("CA", cos::Object::real(o));
            } else {
                d.remove("CA");
            }
        }
        if (change.border_width) {
            cos::Dictionary style;
            if (const cos::Object* bs = d.get("BS")) {
                if (const cos::Dictionary* existing = bs->dict_of()) style = *existing;
            }
            style.set("W", cos::Object::real(non_negative_width(*change.border_width)));
            d.set("BS", cos::Object::dictionary(std::move(style)));
            d.remove("Border");
        }
        if (change.line_endings && !change.line_endings->empty()) {
            const auto& endings = *change.line_endings;
            if (endings.size() == 1) {
                d.set("LE", cos::Object::name(line_ending_name(endings[0])));
            } else {
                d.set("LE", line_endings_array(endings[0], endings[1]));
            }
        }
        grow_rect_for_endings(d);
        set_modified_date(d, meta);
    });
}

void set_border_style(cos::Dictionary& dict, double width) {
    cos::Dictionary style;
    style.set("W", cos::Object::real(non_negative_width(width)));
    style.set("S", cos::Object::name("S"));
    dict.set("BS", cos::Object::dictionary(std::move(style)));
}

}  // namespace kv::annot
