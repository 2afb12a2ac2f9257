#include "annot/regeneration.h"

#include <fmt/format.h>
#include <unicode/uchar.h>

#include "annot/appearance/drawn_text.h"
#include "annot/appearance/fallback_fonts.h"
#include "annot/appearance/generator.h"
#include "annot/comment_edits.h"
#include "fonts/standard_text.h"
#include "fonts/text_util.h"

namespace kv::annot {

namespace {

bool shown_escaped(char32_t c) {
    const auto cp = static_cast<UChar32>(c);
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return true;
    if ((c >= 0xE000 && c <= 0xF8FF) || (c >= 0xF0000 && c <= 0xFFFFD) ||
        (c >= 0x100000 && c <= 0x10FFFD)) {
        return true;
    }
    if (u_hasBinaryProperty(cp, UCHAR_WHITE_SPACE) ||
        u_hasBinaryProperty(cp, UCHAR_GRAPHEME_EXTEND) ||
        u_hasBinaryProperty(cp, UCHAR_DEFAULT_IGNORABLE_CODE_POINT)) {
        return true;
    }
    const auto category = u_charType(cp);
    return category == U_FORMAT_CHAR || category == U_UNASSIGNED;
}

std::string escaped_char(char32_t c) {
    switch (c) {
        case 0:
            return "\\0";
        case U'\t':
            return "\\t";
        case U'\n':
            return "\\n";
        case U'\r':
            return "\\r";
        case U'"':
            return "\\\"";
        case U'\'':
            return "\\'";
        case U'\\':
            return "\\\\";
        default:
            break;
    }
    if (c >= 0x20 && c <= 0x7E) return std::string(1, static_cast<char>(c));
    if (shown_escaped(c)) return fmt::format("\\u{{{:x}}}", static_cast<std::uint32_t>(c));
    std::string out;
    fonts::append_utf8(out, c);
    return out;
}

std::string subtype_text(const cos::Dictionary& dict) {
    const auto subtype = dict.get_name("Subtype");
    return subtype ? fonts::utf8_lossy(*subtype) : std::string();
}

cos::Dictionary entries_of(const cos::Document& document, cos::ObjectId id) {
    const cos::SharedObject object = document.get_object(id.number);
    const cos::Dictionary* dict = object->dict_of();
    return dict != nullptr ? *dict : cos::Dictionary();
}

}  // namespace

std::string cannot_redraw_message(char32_t character, std::string_view field) {
    return fmt::format(
        "Kelvora PDF can't redraw this comment: the standard fonts can't draw \"{}\" (U+{:04X}) in "
        "{}, which would then show as ? (the comment was left as it is)",
        escaped_char(character), static_cast<std::uint32_t>(character), field);
}

tl::expected<void, AnnotError> check_standard_font_redraw(const cos::Document& document,
                                                          const cos::Dictionary& dict) {
    const cos::Object* ap = dict.get("AP");
    if (ap == nullptr) return {};
    const cos::SharedObject appearance = document.resolve(*ap);
    const cos::Dictionary* ap_dict = appearance->dict_of();
    if (ap_dict == nullptr || !ap_dict->contains_key("N")) return {};
    if (fonts::undrawn_char(dict)) return {};
    const auto undrawable = find_undrawable_char(dict);
    if (!undrawable) return {};
    return tl::unexpected(AnnotError::undrawable_text(
        cannot_redraw_message(undrawable->character, undrawable->field_description)));
}

tl::expected<void, AnnotError> regenerate_appearance(cos::Document& document,
                                                     cos::ObjectId annotation) {
    const cos::Dictionary dict = entries_of(document, annotation);
    if (auto guard = check_standard_font_redraw(document, dict); !guard) return guard;
    return regenerate_normal_appearance(document, annotation);
}

std::optional<cos::Object> generate_keeping_picture(const cos::Document& document,
                                                    const cos::Dictionary& dict) {
    std::optional<cos::Object> form = generate_appearance(dict);
    if (!form || !dict.contains_key("OVPicture")) return form;
    // The picture the current appearance shows, when it has one under the same name.
    const cos::Object* ap = dict.get("AP");
    if (ap == nullptr) return form;
    const cos::SharedObject ap_object = document.resolve(*ap);
    const cos::Dictionary* ap_dict = ap_object->dict_of();
    const cos::Object* normal = ap_dict != nullptr ? ap_dict->get("N") : nullptr;
    if (normal == nullptr) return form;
    const cos::SharedObject normal_object = document.resolve(*normal);
    const cos::Dictionary* normal_dict = normal_object->dict_of();
    const cos::Object* resources = normal_dict != nullptr ? normal_dict->get("Resources") : nullptr;
    if (resources == nullptr) return form;
    const auto old_resources = document.resolve_dict(*resources);
    const cos::Object* xobjects = old_resources ? old_resources->get("XObject") : nullptr;
    if (xobjects == nullptr) return form;
    const auto old_xobjects = document.resolve_dict(*xobjects);
    const cos::Object* picture = old_xobjects ? old_xobjects->get("Pic") : nullptr;
    if (picture == nullptr) return form;
    cos::Stream* stream = form->as_stream_mut();
    cos::Object* new_resources = stream != nullptr ? stream->dict.get_mut("Resources") : nullptr;
    cos::Dictionary* new_resource_dict =
        new_resources != nullptr ? new_resources->as_dictionary_mut() : nullptr;
    if (new_resource_dict == nullptr) return form;
    cos::Object* new_xobjects = new_resource_dict->get_mut("XObject");
    if (new_xobjects == nullptr || !new_xobjects->is_dictionary()) return form;
    new_xobjects->as_dictionary_mut()->set("Pic", *picture);
    return form;
}

tl::expected<void, AnnotError> regenerate_normal_appearance(cos::Document& document,
                                                            cos::ObjectId annotation) {
    const cos::Dictionary dict = entries_of(document, annotation);
    std::optional<cos::Object> form;
    if (dict.get_name("Subtype") == std::optional<std::string_view>("FreeText") &&
        free_text_needs_fallback(dict)) {
        form = generate_appearance(dict, &document);
    } else {
        form = generate_oriented_appearance(document, dict);
    }
    if (!form) return tl::unexpected(AnnotError::cannot_restyle(subtype_text(dict)));
    return set_normal_appearance(document, annotation, dict, std::move(*form));
}

tl::expected<void, AnnotError> set_normal_appearance(cos::Document& document,
                                                     cos::ObjectId annotation,
                                                     const cos::Dictionary& dict,
                                                     cos::Object appearance) {
    const auto undrawable = find_undrawable_char(dict);
    const cos::ObjectId stream_id = document.add_object(std::move(appearance));
    cos::Dictionary ap;
    if (const cos::Object* old = dict.get("AP")) {
        if (auto resolved = document.resolve_dict(*old)) ap = std::move(*resolved);
    }
    ap.remove("D");
    ap.remove("R");
    ap.set("N", cos::Object::reference(stream_id));

    cos::Object copy = *document.get_object(annotation.number);
    cos::Dictionary* target = nullptr;
    if (cos::Stream* stream = copy.as_stream_mut()) {
        target = &stream->dict;
    } else {
        target = copy.as_dictionary_mut();
    }
    if (target == nullptr) {
        return tl::unexpected(AnnotError::cos(cos::CosError::not_dictionary(annotation)));
    }
    target->set("AP", cos::Object::dictionary(std::move(ap)));
    target->remove("AS");
    fonts::set_undrawn_char(
        *target, undrawable ? std::optional<char32_t>(undrawable->character) : std::nullopt);
    document.set_object(annotation.number, annotation.generation, std::move(copy));
    return {};
}

tl::expected<void, AnnotError> validate_or_restore(cos::Document& document,
                                                   cos::ObjectId annotation,
                                                   cos::Dictionary saved) {
    auto result = regenerate_appearance(document, annotation);
    if (!result) {
        document.set_object(annotation.number, annotation.generation,
                            cos::Object::dictionary(std::move(saved)));
    }
    return result;
}

}  // namespace kv::annot
