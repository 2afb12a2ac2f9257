#include "edit/flatten.h"

#include <fmt/format.h>
#include <unicode/uchar.h>

#include <cmath>
#include <limits>
#include <set>
#include <unordered_set>

#include "annot/appearance/drawn_text.h"
#include "annot/regeneration.h"
#include "cos/page_tree.h"
#include "cos/writer.h"
#include "edit/field_prune.h"
#include "edit/page_content.h"
#include "fonts/standard_text.h"
#include "fonts/text_util.h"

namespace kv::edit {

namespace {

std::string_view subtype_of(const cos::Dictionary& annotation) {
    return annotation.get_name("Subtype").value_or("");
}

bool is_hidden(const cos::Document& document, const cos::Dictionary& annotation) {
    const cos::Object* flags = annotation.get("F");
    if (flags == nullptr) return false;
    const cos::SharedObject resolved = document.resolve(*flags);
    std::int64_t value = 0;
    if (auto i = resolved->as_integer()) {
        value = *i;
    } else if (auto r = resolved->as_real(); r && std::isfinite(*r) && std::trunc(*r) == *r) {
        constexpr double kMax = 9223372036854775807.0;
        value = *r >= kMax    ? std::numeric_limits<std::int64_t>::max()
                : *r <= -kMax ? std::numeric_limits<std::int64_t>::min()
                              : static_cast<std::int64_t>(*r);
    } else {
        return false;
    }
    return (value & 2) != 0 || (value & 32) != 0;
}

bool is_chosen(const cos::Document& document, const cos::Dictionary& annotation,
               CommentScope comments, bool include_fields) {
    return should_flatten(document, annotation, comments, include_fields) &&
           !is_hidden(document, annotation);
}

std::optional<std::string> text_of(const cos::Dictionary& dict, std::string_view key) {
    const cos::Object* value = dict.get(key);
    if (value == nullptr || !value->is_string()) return std::nullopt;
    return cos::decode_text_string(*value->as_string());
}

std::string refusal(bool widget, std::uint64_t page, char32_t ch) {
    return fmt::format(
        "can't flatten {} on page {}: it shows ? in place of \"{}\" (U+{:04X}), which its font "
        "can't draw, and flattening would make that permanent (nothing was flattened); change or "
        "remove that text first",
        widget ? "a form field" : "a comment", page + 1, escape_for_message(ch),
        static_cast<std::uint32_t>(ch));
}

std::optional<cos::Array> annots_of(const cos::Document& document, const cos::Dictionary& page) {
    const cos::Object* value = page.get("Annots");
    if (value == nullptr) return std::nullopt;
    const cos::SharedObject resolved = document.resolve(*value);
    if (!resolved || !resolved->is_array()) return std::nullopt;
    return *resolved->as_array();
}

}  // namespace

bool should_flatten(const cos::Document& document, const cos::Dictionary& annotation,
                    CommentScope comments, bool include_fields) {
    const std::string_view s = subtype_of(annotation);
    if (comments == CommentScope::FillAndSignOnly) {
        if (s == "Link" || s == "Popup" || s == "Widget") return false;
        return is_fill_sign_item(document, annotation);
    }
    if (s == "Widget") return include_fields;
    if (s == "Popup" || s == "Link") return false;
    return comments == CommentScope::AllComments;
}

std::optional<cos::ObjectId> normal_appearance(const cos::Document& document,
                                               const cos::Dictionary& annotation) {
    const auto ap = dictionary_of(document, annotation.get("AP"));
    if (!ap) return std::nullopt;
    const cos::Object* n = ap->get("N");
    if (n == nullptr) return std::nullopt;
    if (const auto id = n->as_reference()) {
        const cos::SharedObject target = document.get_object(id->number);
        if (target && target->is_stream()) return id;
    }
    const auto states = dictionary_of(document, n);
    const auto state = annotation.get_name("AS");
    if (!states || !state) return std::nullopt;
    const cos::Object* chosen = states->get(*state);
    const auto id = chosen ? chosen->as_reference() : std::nullopt;
    if (!id) return std::nullopt;
    const cos::SharedObject target = document.get_object(id->number);
    if (target && target->is_stream()) return id;
    return std::nullopt;
}

std::optional<std::vector<double>> read_number_array(const cos::Document& document,
                                                     const cos::Object* value) {
    if (value == nullptr) return std::nullopt;
    const cos::SharedObject resolved = document.resolve(*value);
    if (!resolved || !resolved->is_array()) return std::nullopt;
    std::vector<double> out;
    for (const cos::Object& item : *resolved->as_array()) {
        const cos::SharedObject element = document.resolve(item);
        const auto v = element->as_number();
        if (!v) return std::nullopt;
        out.push_back(*v);
    }
    return out;
}

std::string escape_for_message(char32_t ch) {
    switch (ch) {
        case 0x00:
            return "\\0";
        case 0x09:
            return "\\t";
        case 0x0A:
            return "\\n";
        case 0x0D:
            return "\\r";
        case 0x22:
            return "\\\"";
        case 0x27:
            return "\\'";
        case 0x5C:
            return "\\\\";
        default:
            break;
    }
    const auto c = static_cast<UChar32>(ch);
    const auto utf8 = [](char32_t cp) {
        std::string out;
        fonts::append_utf8(out, cp);
        return out;
    };
    if (ch >= 0x20 && ch <= 0x7E) return utf8(ch);
    const bool private_or_control =
        ch <= 0x1F || (ch >= 0x7F && ch <= 0x9F) || (ch >= 0xE000 && ch <= 0xF8FF) ||
        (ch >= 0xF0000 && ch <= 0xFFFFD) || (ch >= 0x100000 && ch <= 0x10FFFD);
    const bool shows = !private_or_control && ch <= 0x10FFFF &&
                       !u_hasBinaryProperty(c, UCHAR_WHITE_SPACE) &&
                       !u_hasBinaryProperty(c, UCHAR_GRAPHEME_EXTEND) &&
                       !u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT) &&
                       u_charType(c) != U_FORMAT_CHAR && u_isdefined(c);
    if (shows) return utf8(ch);
    return fmt::format("\\u{{{:x}}}", static_cast<std::uint32_t>(ch));
}

bool is_fill_sign_item(const cos::Document& document, const cos::Dictionary& annotation) {
    if (const cos::Object* mark = annotation.get("OVFillSign")) {
        if (document.resolve(*mark)->as_bool() == true) return true;
    }
    const std::string_view s = subtype_of(annotation);
    if (s == "Ink") return text_of(annotation, "Subj") == "Signature";
    if (s == "FreeText") return annotation.get_name("IT") == "FreeTextTypeWriter";
    if (s == "Stamp") {
        const auto name = annotation.get_name("Name");
        if (!name) return false;
        if (*name == "OVDot" || *name == "OVLine" || *name == "OVCross" || *name == "OVCheck" ||
            *name == "OVTypedSignature")
            return true;
        if (*name == "OVCustomInitials" || *name == "OVCustomSignature") {
            const cos::Object* picture = annotation.get("OVPictureImage");
            return picture != nullptr && document.resolve(*picture)->as_bool() == true;
        }
    }
    return false;
}

std::string format_matrix_number(double value) {
    if (!std::isfinite(value) || value == 0) return "0";
    cos::Bytes out;
    cos::write_real(value, out);
    std::string text(out.begin(), out.end());
    return text == "-0" ? "0" : text;
}

namespace {

// The per-page work of flattening.
struct PageFlattening {
    cos::Document& document;
    const cos::PageEntry& page;
    CommentScope comments;
    bool include_fields;
    ObjectIdSet& removed_widgets;
    std::uint64_t& count;

    std::set<std::string> existing_names;
    std::set<std::string> new_names;
    std::uint32_t counter = 0;
    std::string content;
    std::vector<std::pair<std::string, cos::ObjectId>> new_entries;
    ObjectIdSet removed_refs;
    std::unordered_set<std::size_t> removed_positions;

    std::string next_name() {
        while (true) {
            if (counter == std::numeric_limits<std::uint32_t>::max())
                return fmt::format("OVFl{}", existing_names.size() + new_entries.size());
            std::string name = fmt::format("OVFl{}", counter);
            ++counter;
            if (!existing_names.contains(name) && !new_names.contains(name)) return name;
        }
    }

    // The placement line that maps the appearance's box onto the Rect; none
    // when it cannot be drawn.
    bool draw(const cos::Dictionary& annotation) {
        const auto rect = read_number_array(document, annotation.get("Rect"));
        const auto appearance = normal_appearance(document, annotation);
        if (!rect || rect->size() != 4 || !appearance) return false;
        const double llx = std::min((*rect)[0], (*rect)[2]);
        const double urx = std::max((*rect)[0], (*rect)[2]);
        const double lly = std::min((*rect)[1], (*rect)[3]);
        const double ury = std::max((*rect)[1], (*rect)[3]);
        const cos::SharedObject stream = document.get_object(appearance->number);
        const cos::Dictionary form =
            stream && stream->dict_of() ? *stream->dict_of() : cos::Dictionary();
        const auto bbox = read_number_array(document, form.get("BBox"));
        if (!bbox || bbox->size() != 4) return false;
        MatrixValues m = kIdentity;
        if (const auto matrix = read_number_array(document, form.get("Matrix"));
            matrix && matrix->size() == 6)
            std::copy(matrix->begin(), matrix->end(), m.begin());
        constexpr double kMax = std::numeric_limits<double>::max();
        double minx = kMax, miny = kMax, maxx = -kMax, maxy = -kMax;
        const double xs[2] = {(*bbox)[0], (*bbox)[2]};
        const double ys[2] = {(*bbox)[1], (*bbox)[3]};
        for (double x : xs) {
            for (double y : ys) {
                const double tx = m[0] * x + m[2] * y + m[4];
                const double ty = m[1] * x + m[3] * y + m[5];
                minx = std::min(minx, tx);
                maxx = std::max(maxx, tx);
                miny = std::min(miny, ty);
                maxy = std::max(maxy, ty);
            }
        }
        if (!(maxx - minx >= 1e-9) || !(maxy - miny >= 1e-9)) return false;
        const double sx = (urx - llx) / (maxx - minx);
        const double sy = (ury - lly) / (maxy - miny);
        const double tx = llx - minx * sx;
        const double ty = lly - miny * sy;
        const std::string name = next_name();
        content += fmt::format("q {} 0 0 {} {} {} cm /{} Do Q\n", format_matrix_number(sx),
                               format_matrix_number(sy), format_matrix_number(tx),
                               format_matrix_number(ty), name);
        new_names.insert(name);
        new_entries.emplace_back(name, *appearance);
        ++count;
        return true;
    }

    tl::expected<void, EditError> run() {
        const auto annots = annots_of(document, page.dictionary);
        if (!annots) return {};
        if (auto resources = dictionary_of(document, page.dictionary.get("Resources"))) {
            if (auto xobjects = dictionary_of(document, resources->get("XObject"))) {
                for (const auto& entry : *xobjects) existing_names.insert(entry.first);
            }
        }

        // Comments without an appearance get one first, so they can be drawn;
        // a comment the annotation model cannot draw stays on the page.
        for (const cos::Object& element : *annots) {
            const auto id = element.as_reference();
            if (!id) continue;
            const cos::SharedObject object = document.get_object(id->number);
            const cos::Dictionary dict =
                object && object->dict_of() ? *object->dict_of() : cos::Dictionary();
            if (subtype_of(dict) == "Widget" ||
                !is_chosen(document, dict, comments, include_fields) ||
                normal_appearance(document, dict))
                continue;
            (void)annot::regenerate_appearance(document, *id);
        }

        for (std::size_t i = 0; i < annots->size(); ++i) {
            const cos::Object& element = (*annots)[i];
            const auto dict = document.resolve_dict(element);
            if (!dict || !is_chosen(document, *dict, comments, include_fields)) continue;
            const bool widget = subtype_of(*dict) == "Widget";
            if (!draw(*dict) && !widget) continue;
            if (const auto id = element.as_reference()) {
                removed_refs.insert(*id);
                if (widget) removed_widgets.insert(*id);
            } else {
                removed_positions.insert(i);
            }
        }
        if (removed_refs.empty() && removed_positions.empty()) return {};

        // Pop-ups of removed comments and replies to them leave too.
        for (const cos::Object& element : *annots) {
            const auto id = element.as_reference();
            if (!id) continue;
            const cos::SharedObject object = document.get_object(id->number);
            const cos::Dictionary* dict = object ? object->dict_of() : nullptr;
            if (dict == nullptr) continue;
            const auto parent = dict->get_reference("Parent");
            if (parent && removed_refs.contains(*parent) && subtype_of(*dict) == "Popup") {
                removed_refs.insert(*id);
                continue;
            }
            const auto irt = dict->get_reference("IRT");
            if (irt && removed_refs.contains(*irt)) removed_refs.insert(*id);
        }
        cos::Array kept;
        for (std::size_t i = 0; i < annots->size(); ++i) {
            const cos::Object& element = (*annots)[i];
            if (removed_positions.contains(i)) continue;
            if (const auto id = element.as_reference(); id && removed_refs.contains(*id)) continue;
            kept.push_back(element);
        }

        if (!content.empty()) {
            cos::Dictionary resources = dictionary_of(document, page.dictionary.get("Resources"))
                                            .value_or(cos::Dictionary());
            cos::Dictionary xobjects =
                dictionary_of(document, resources.get("XObject")).value_or(cos::Dictionary());
            for (const auto& [name, id] : new_entries)
                xobjects.set(name, cos::Object::reference(id));
            resources.set("XObject", cos::Object::dictionary(std::move(xobjects)));
            auto stored = store_page([&](cos::Dictionary& d) {
                d.set("Resources", cos::Object::dictionary(resources));
            });
            if (!stored) return stored;
            const cos::Bytes bytes(content.begin(), content.end());
            if (auto ok = wrap_page_contents(document, page.id, "Flattened", bytes,
                                             WrapPosition::After, "q %Kelvora\n", "Q %Kelvora\n");
                !ok)
                return ok;
        }

        const cos::SharedObject current = document.get_object(page.id.number);
        const cos::Dictionary* now = current ? current->dict_of() : nullptr;
        const cos::Object* annots_value = now ? now->get("Annots") : nullptr;
        if (const auto id = annots_value ? annots_value->as_reference() : std::nullopt) {
            const cos::SharedObject list = document.get_object(id->number);
            if (list && list->is_array()) {
                document.set_object(id->number, id->generation,
                                    cos::Object::array(std::move(kept)));
                return {};
            }
        }
        return store_page([&](cos::Dictionary& d) {
            if (kept.empty())
                d.remove("Annots");
            else
                d.set("Annots", cos::Object::array(kept));
        });
    }

    template <typename Change>
    tl::expected<void, EditError> store_page(Change change) {
        const cos::SharedObject object = document.get_object(page.id.number);
        if (!object || object->dict_of() == nullptr)
            return tl::unexpected(EditError::cos(cos::CosError::not_dictionary(page.id)));
        cos::Object copy = *object;
        change(copy.is_stream() ? copy.as_stream_mut()->dict : *copy.as_dictionary_mut());
        document.set_object(page.id.number, page.id.generation, std::move(copy));
        return {};
    }
};

}  // namespace

tl::expected<std::uint64_t, EditError> flatten_page_items(cos::Document& document,
                                                          std::span<const std::uint64_t> pages,
                                                          CommentScope comments,
                                                          bool include_fields) {
    const std::vector<cos::PageEntry> entries = cos::walk_page_tree(document);
    for (std::uint64_t index : pages) {
        if (index >= entries.size()) return tl::unexpected(EditError::page_missing(index));
    }

    // Refuse before any change when a chosen item shows "?" for a character
    // its font lacks: flattening would make the substitution permanent.
    for (std::uint64_t index : pages) {
        const auto annots = annots_of(document, entries[index].dictionary);
        if (!annots) continue;
        for (const cos::Object& element : *annots) {
            const auto dict = document.resolve_dict(element);
            if (!dict || !is_chosen(document, *dict, comments, include_fields)) continue;
            const bool widget = subtype_of(*dict) == "Widget";
            std::optional<char32_t> c = fonts::undrawn_char(*dict);
            if (!c && !widget && !normal_appearance(document, *dict)) {
                if (auto found = annot::find_undrawable_char(*dict)) c = found->character;
            }
            if (c) return tl::unexpected(EditError::message(refusal(widget, index, *c)));
        }
    }

    ObjectIdSet removed_widgets;
    std::uint64_t count = 0;
    for (std::uint64_t index : pages) {
        PageFlattening page{document,       entries[index],  comments,
                            include_fields, removed_widgets, count};
        if (auto ok = page.run(); !ok) return tl::unexpected(ok.error());
    }

    std::set<std::uint64_t> listed(pages.begin(), pages.end());
    bool every_page = true;
    for (std::uint64_t i = 0; i < entries.size() && every_page; ++i)
        every_page = listed.contains(i);
    const bool whole_document =
        include_fields && comments != CommentScope::FillAndSignOnly && every_page;
    if (auto ok = update_fields_after_flatten(document, removed_widgets, whole_document); !ok)
        return tl::unexpected(ok.error());
    return count;
}

}  // namespace kv::edit
