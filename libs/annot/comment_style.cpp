// Reading and changing how a comment looks: colour, opacity, border, line endings, fill,
// author, subject and note icon.

#include <algorithm>
#include <cmath>

#include "annot/appearance/default_appearance.h"
#include "annot/appearance/generator.h"
#include "annot/comment_dict.h"
#include "annot/comment_edits.h"
#include "annot/comment_queries.h"
#include "annot/comment_updates.h"
#include "annot/edit_support.h"
#include "annot/page_ids.h"
#include "annot/regeneration.h"

namespace kv::annot {

namespace {

using detail::usable;

std::vector<double> direct_numbers(const cos::Dictionary& dict, std::string_view key) {
    const cos::Object* value = dict.get(key);
    if (value == nullptr || !value->is_array()) return {};
    return numbers_of(*value->as_array());
}

std::optional<Rgb> interior_colour(const cos::Dictionary& dict) {
    const std::vector<double> n = direct_numbers(dict, "IC");
    Rgb colour;
    if (n.size() == 1) {
        colour = {n[0], n[0], n[0]};
    } else if (n.size() == 3) {
        colour = {n[0], n[1], n[2]};
    } else if (n.size() == 4) {
        colour = {(1 - n[0]) * (1 - n[3]), (1 - n[1]) * (1 - n[3]), (1 - n[2]) * (1 - n[3])};
    } else {
        return std::nullopt;
    }
    if (!usable(colour.r) || !usable(colour.g) || !usable(colour.b)) return std::nullopt;
    return Rgb{clamp_unit(colour.r), clamp_unit(colour.g), clamp_unit(colour.b)};
}

bool has_border_width(std::string_view subtype) {
    return subtype == "Ink" || subtype == "Line" || subtype == "Square" || subtype == "Circle" ||
           subtype == "Polygon" || subtype == "PolyLine";
}

double style_border_width(const cos::Document& document, const cos::Dictionary& dict) {
    const cos::Object* bs = dict.get("BS");
    if (bs == nullptr) return 1;
    const cos::SharedObject resolved = document.resolve(*bs);
    const cos::Dictionary* bs_dict = resolved ? resolved->dict_of() : nullptr;
    const cos::Object* w = bs_dict != nullptr ? bs_dict->get("W") : nullptr;
    const auto width = w != nullptr ? w->as_number() : std::nullopt;
    return width ? *width : 1.0;
}

bool colour_usable(const Rgb& c) {
    return usable(c.r) && usable(c.g) && usable(c.b);
}

}  // namespace

std::optional<AnnotationStyle> read_annotation_style(const cos::Document& document,
                                                     std::uint64_t page_index,
                                                     std::uint64_t comment_index) {
    auto pages = collect_page_ids(document);
    if (!pages || page_index >= pages->size()) return std::nullopt;
    const std::vector<cos::Object> list = page_annotations(document, (*pages)[page_index]);
    if (comment_index >= list.size()) return std::nullopt;
    const cos::SharedObject element = document.resolve(list[comment_index]);
    const cos::Dictionary* found = element ? element->dict_of() : nullptr;
    if (found == nullptr || found->empty()) return std::nullopt;
    const cos::Dictionary& dict = *found;
    const auto subtype_name = dict.get_name("Subtype");
    if (!subtype_name) return std::nullopt;

    AnnotationStyle style;
    style.subtype = detail::subtype_text(dict);
    const std::string_view subtype = style.subtype;
    if (subtype == "FreeText") {
        const DefaultAppearance da = parse_default_appearance(dict);
        style.colour = Rgb{da.red, da.green, da.blue};
    } else if (const std::vector<double> c = direct_numbers(dict, "C"); c.size() == 3) {
        style.colour = Rgb{c[0], c[1], c[2]};
    }
    if (has_border_width(subtype)) style.border_width = style_border_width(document, dict);
    style.interior_colour = interior_colour(dict);
    if (const cos::Object* ca = dict.get("CA"); ca != nullptr && ca->is_number())
        style.opacity = *ca->as_number();
    style.author = entry_text(dict, document, "T").value_or("");
    style.subject = entry_text(dict, document, "Subj").value_or("");
    style.modified = entry_text(dict, document, "M");
    style.line_endings = read_line_endings(dict);
    style.can_regenerate = generate_appearance(dict).has_value();
    style.locked = (detail::flags_of(document, dict) & kFlagLocked) != 0;
    style.fillable = subtype == "Square" || subtype == "Circle" || subtype == "Polygon";
    if (subtype == "Text") style.icon = note_icon(dict);
    return style;
}

tl::expected<void, AnnotError> set_fill_colour(cos::Document& document, std::uint64_t page_index,
                                               std::uint64_t comment_index,
                                               std::optional<Rgb> colour, const EditMeta& meta) {
    auto ids = locate_annotation(document, page_index, comment_index);
    if (!ids) return tl::unexpected(ids.error());
    const cos::ObjectId id = ids->annotation;
    if (detail::is_locked(document, id)) return tl::unexpected(detail::locked_error());
    cos::Dictionary saved = detail::object_entries(document, id);
    const std::string subtype = detail::subtype_text(saved);
    if (subtype != "Square" && subtype != "Circle" && subtype != "Polygon")
        return tl::unexpected(
            AnnotError::invalid("only rectangles, ovals and polygons can be filled"));
    if (!generate_appearance(saved)) return tl::unexpected(AnnotError::cannot_restyle(subtype));
    if (colour && !colour_usable(*colour))
        return tl::unexpected(AnnotError::invalid("invalid fill colour"));
    if (auto guard = check_standard_font_redraw(document, saved); !guard) return guard;
    if (auto written = set_interior_colour(document, id, colour, meta); !written) return written;
    return validate_or_restore(document, id, std::move(saved));
}

tl::expected<void, AnnotError> set_comment_properties(
    cos::Document& document, std::uint64_t page_index, std::uint64_t comment_index,
    const std::optional<std::string>& author, const std::optional<std::string>& subject,
    std::optional<NoteIcon> icon, const EditMeta& meta) {
    auto ids = locate_annotation(document, page_index, comment_index);
    if (!ids) return tl::unexpected(ids.error());
    const cos::ObjectId id = ids->annotation;
    if (detail::is_locked(document, id)) return tl::unexpected(detail::locked_error());
    if (icon && detail::object_entries(document, id).get_name("Subtype") !=
                    std::optional<std::string_view>("Text")) {
        return tl::unexpected(AnnotError::invalid("only sticky notes have an icon"));
    }
    auto stored = detail::change_object(document, id, [&](cos::Dictionary& d) {
        if (author) d.set("T", cos::Object::string(cos::encode_text_string(*author)));
        if (subject) d.set("Subj", cos::Object::string(cos::encode_text_string(*subject)));
        if (icon) d.set("Name", cos::Object::name(note_icon_name(*icon)));
        set_modified_date(d, meta);
    });
    if (!stored || !icon) return stored;
    return regenerate_appearance(document, id);
}

tl::expected<void, AnnotError> set_comment_style(cos::Document& document, std::uint64_t page_index,
                                                 std::uint64_t comment_index,
                                                 const CommentStyleChange& change,
                                                 const EditMeta& meta) {
    auto ids = locate_annotation(document, page_index, comment_index);
    if (!ids) return tl::unexpected(ids.error());
    const cos::ObjectId id = ids->annotation;
    if (detail::is_locked(document, id)) return tl::unexpected(detail::locked_error());
    cos::Dictionary saved = detail::object_entries(document, id);
    const std::string subtype = detail::subtype_text(saved);
    if (!generate_appearance(saved)) return tl::unexpected(AnnotError::cannot_restyle(subtype));
    const bool values_ok = (!change.colour || colour_usable(*change.colour)) &&
                           (!change.opacity || std::isfinite(*change.opacity)) &&
                           (!change.border_width || std::isfinite(*change.border_width));
    if (!values_ok) return tl::unexpected(AnnotError::invalid("invalid style"));
    if (change.line_endings) {
        const std::size_t count = change.line_endings->size();
        const bool fits = ((subtype == "Line" || subtype == "PolyLine") && count == 2) ||
                          (subtype == "FreeText" && saved.contains_key("CL") && count == 1);
        if (!fits)
            return tl::unexpected(
                AnnotError::invalid("this comment has no line endings to change"));
    }
    if (auto guard = check_standard_font_redraw(document, saved); !guard) return guard;
    StyleChange style;
    style.colour = change.colour;
    style.free_text = subtype == "FreeText";
    style.opacity = change.opacity;
    style.border_width = change.border_width;
    style.line_endings = change.line_endings;
    if (auto applied = apply_comment_style(document, id, style, meta); !applied) return applied;
    return validate_or_restore(document, id, std::move(saved));
}

}  // namespace kv::annot
