// Moving comments with every coordinate they store, and giving them new rectangles.

#include <algorithm>
#include <cmath>

#include "annot/comment_dict.h"
#include "annot/comment_edits.h"
#include "annot/comment_updates.h"
#include "annot/edit_support.h"
#include "annot/geometry.h"
#include "annot/point_arrays.h"
#include "annot/regeneration.h"

namespace kv::annot {

namespace {

using detail::usable;

AnnotError too_small() {
    return AnnotError::invalid("invalid rectangle (too small)");
}

// /W of a direct /BS (negative read as 0), or `fallback`.
double direct_border_width(const cos::Dictionary& dict, double fallback) {
    const cos::Object* bs = dict.get("BS");
    const cos::Dictionary* bs_dict = bs != nullptr ? bs->dict_of() : nullptr;
    if (bs_dict == nullptr) return fallback;
    const cos::Object* w = bs_dict->get("W");
    const auto width = w != nullptr ? w->as_number() : std::nullopt;
    if (!width) return fallback;
    return *width > 0 ? *width : 0.0;
}

struct CalloutFit {
    std::vector<double> line;  // six numbers, end point moved onto the box
    Box outer;
};

// The callout line re-attached to the text box, and the rectangle that holds it.
std::optional<CalloutFit> fit_callout(const cos::Dictionary& dict, const Box& box) {
    const cos::Object* cl = dict.get("CL");
    if (cl == nullptr || !cl->is_array()) return std::nullopt;
    std::vector<double> line = numbers_of(*cl->as_array());
    if (line.size() != 6) return std::nullopt;
    const double knee_x = line[2];
    const double knee_y = line[3];
    const double mid_x = (box.x1 + box.x2) / 2;
    const double mid_y = (box.y1 + box.y2) / 2;
    if (box.x1 > knee_x) {
        line[4] = box.x1;
        line[5] = mid_y;
    } else if (knee_x > box.x2) {
        line[4] = box.x2;
        line[5] = mid_y;
    } else {
        line[4] = mid_x;
        line[5] = knee_y > box.y2 ? box.y2 : box.y1;
    }
    const double w = direct_border_width(dict, 1);
    const double m = w / 2 + (3 * w + 6) + 1;
    CalloutFit fit{line, box};
    fit.outer.x1 = std::min(box.x1, std::min(line[0], line[2]) - m);
    fit.outer.y1 = std::min(box.y1, std::min(line[1], line[3]) - m);
    fit.outer.x2 = std::max(box.x2, std::max(line[0], line[2]) + m);
    fit.outer.y2 = std::max(box.y2, std::max(line[1], line[3]) + m);
    return fit;
}

std::optional<Box> normalised(const Corners& rect) {
    Box box{std::min(rect.a.x, rect.b.x), std::min(rect.a.y, rect.b.y),
            std::max(rect.a.x, rect.b.x), std::max(rect.a.y, rect.b.y)};
    if (!usable(box.x1) || !usable(box.y1) || !usable(box.x2) || !usable(box.y2))
        return std::nullopt;
    return box;
}

// Ink rescaled into the new rectangle, keeping the margins the old rectangle left.
tl::expected<void, AnnotError> rescale_ink(cos::Document& document, cos::ObjectId id,
                                           const cos::Dictionary& dict, const Corners& corners,
                                           const EditMeta& meta) {
    std::vector<Stroke> strokes;
    if (const cos::Object* ink = dict.get("InkList")) {
        const cos::SharedObject resolved = document.resolve(*ink);
        if (resolved && resolved->is_array())
            strokes = read_ink_strokes(*resolved->as_array(), document);
    }
    const auto ink_box = points_bounding_box(strokes);
    if (!ink_box) return tl::unexpected(AnnotError::invalid("the drawing has no strokes"));

    Box old_rect = *ink_box;
    if (const cos::Object* rect = dict.get("Rect")) {
        const cos::SharedObject resolved = document.resolve(*rect);
        if (resolved && resolved->is_array()) {
            std::vector<double> numbers;
            for (const cos::Object& item : *resolved->as_array()) {
                const cos::SharedObject value = document.resolve(item);
                if (const auto n = value ? value->as_number() : std::nullopt) numbers.push_back(*n);
            }
            if (numbers.size() == 4) {
                old_rect = {std::min(numbers[0], numbers[2]), std::min(numbers[1], numbers[3]),
                            std::max(numbers[0], numbers[2]), std::max(numbers[1], numbers[3])};
            }
        }
    }
    const double low_x = std::max(ink_box->x1 - old_rect.x1, 0.0);
    const double low_y = std::max(ink_box->y1 - old_rect.y1, 0.0);
    const double high_x = std::max(old_rect.x2 - ink_box->x2, 0.0);
    const double high_y = std::max(old_rect.y2 - ink_box->y2, 0.0);

    const auto n = normalised(corners);
    if (!n || n->x2 - n->x1 < 1 || n->y2 - n->y1 < 1) return tl::unexpected(too_small());
    const Box target{n->x1 + low_x, n->y1 + low_y, n->x2 - high_x, n->y2 - high_y};
    if (target.x2 < target.x1 || target.y2 < target.y1) return tl::unexpected(too_small());

    const auto map = [](double v, double from_lo, double from_hi, double lo, double hi) {
        if (from_hi - from_lo > 0) return (v - from_lo) / (from_hi - from_lo) * (hi - lo) + lo;
        return (lo + hi) / 2;
    };
    cos::Array ink_list;
    for (Stroke& stroke : strokes) {
        for (Point& p : stroke) {
            p.x = map(p.x, ink_box->x1, ink_box->x2, target.x1, target.x2);
            p.y = map(p.y, ink_box->y1, ink_box->y2, target.y1, target.y2);
        }
        ink_list.push_back(cos::Object::array(numbers_to_reals(points_to_numbers(stroke))));
    }

    cos::Dictionary saved = detail::object_entries(document, id);
    auto stored = detail::change_object(document, id, [&](cos::Dictionary& d) {
        d.set("InkList", cos::Object::array(std::move(ink_list)));
        d.set("Rect", real_array({n->x1, n->y1, n->x2, n->y2}));
        set_modified_date(d, meta);
    });
    if (!stored) return stored;
    return validate_or_restore(document, id, std::move(saved));
}

}  // namespace

tl::expected<void, AnnotError> move_annotation(cos::Document& document, std::uint64_t page_index,
                                               std::uint64_t comment_index, double dx, double dy,
                                               const EditMeta& meta) {
    if (!usable(dx) || !usable(dy)) return tl::unexpected(AnnotError::invalid("invalid offset"));
    auto ids = locate_annotation(document, page_index, comment_index);
    if (!ids) return tl::unexpected(ids.error());
    const cos::ObjectId id = ids->annotation;
    if (detail::is_locked(document, id)) return tl::unexpected(detail::locked_error());
    const cos::Dictionary entries = detail::object_entries(document, id);
    const auto popup = entries.get_reference("Popup");

    auto moved = detail::change_object(document, id, [&](cos::Dictionary& d) {
        for (const char* key : {"Rect", "QuadPoints", "L", "CL", "Vertices"}) {
            const cos::Object* value = d.get(key);
            if (value == nullptr || !value->is_array()) continue;
            const bool all = std::string_view(key) != "Rect" && std::string_view(key) != "L";
            if (auto shifted = offset_coordinates(*value, dx, dy, all))
                d.set(key, std::move(*shifted));
        }
        if (const cos::Object* ink = d.get("InkList"); ink != nullptr && ink->is_array()) {
            cos::Array strokes;
            for (const cos::Object& stroke : *ink->as_array()) {
                auto shifted =
                    stroke.is_array() ? offset_coordinates(stroke, dx, dy, true) : std::nullopt;
                strokes.push_back(shifted ? std::move(*shifted) : stroke);
            }
            d.set("InkList", cos::Object::array(std::move(strokes)));
        }
        set_modified_date(d, meta);
    });
    if (!moved) return moved;
    if (popup) {
        const cos::SharedObject popup_object = document.get_object(popup->number);
        if (popup_object && popup_object->dict_of() != nullptr) {
            if (auto shifted = move_popup_rect(document, *popup, dx, dy); !shifted) return shifted;
        }
    }
    return {};
}

tl::expected<void, AnnotError> move_annotation_to_rect(cos::Document& document,
                                                       cos::ObjectId annotation, Corners rect,
                                                       const EditMeta& meta, bool skip_guard) {
    const auto box = normalised(rect);
    if (!box || box->x2 - box->x1 < 1 || box->y2 - box->y1 < 1) return tl::unexpected(too_small());
    cos::Dictionary saved = detail::object_entries(document, annotation);
    if (!skip_guard) {
        if (auto guard = check_standard_font_redraw(document, saved); !guard) return guard;
    }
    const auto callout = fit_callout(saved, *box);
    auto stored = detail::change_object(document, annotation, [&](cos::Dictionary& d) {
        const Box& outer = callout ? callout->outer : *box;
        d.set("Rect", real_array({outer.x1, outer.y1, outer.x2, outer.y2}));
        if (callout) {
            d.set("CL", real_array(callout->line));
            d.set("RD", real_array({box->x1 - outer.x1, box->y1 - outer.y1, outer.x2 - box->x2,
                                    outer.y2 - box->y2}));
        } else {
            d.remove("RD");
        }
        set_modified_date(d, meta);
    });
    if (!stored) return stored;
    if (!skip_guard) return validate_or_restore(document, annotation, std::move(saved));
    auto drawn = regenerate_normal_appearance(document, annotation);
    if (!drawn) detail::store_entries(document, annotation, std::move(saved));
    return drawn;
}

tl::expected<void, AnnotError> resize_annotation(cos::Document& document, std::uint64_t page_index,
                                                 std::uint64_t comment_index, Corners rect,
                                                 const EditMeta& meta) {
    auto ids = locate_annotation(document, page_index, comment_index);
    if (!ids) return tl::unexpected(ids.error());
    const cos::ObjectId id = ids->annotation;
    if (detail::is_locked(document, id)) return tl::unexpected(detail::locked_error());
    const cos::Dictionary dict = detail::object_entries(document, id);
    const std::string subtype = detail::subtype_text(dict);
    if (subtype == "Ink") return rescale_ink(document, id, dict, rect, meta);
    if (subtype == "Stamp") {
        const auto n = normalised(rect);
        if (!n || !(n->x2 - n->x1 > 0) || !(n->y2 - n->y1 > 0)) return tl::unexpected(too_small());
        return set_annotation_rect(document, id, *n, meta);
    }
    if (subtype == "Square" || subtype == "Circle" || subtype == "FreeText")
        return move_annotation_to_rect(document, id, rect, meta, false);
    return tl::unexpected(AnnotError::invalid(subtype + " comments can't be resized"));
}

}  // namespace kv::annot
