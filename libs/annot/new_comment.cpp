// Building, storing and listing a new comment once its request has passed the checks.

#include "annot/new_comment.h"

#include <algorithm>
#include <cmath>

#include "annot/appearance/drawn_text.h"
#include "annot/appearance/standard_stamps.h"
#include "annot/comment_dict.h"
#include "annot/comment_updates.h"
#include "annot/number_format.h"
#include "annot/page_ids.h"
#include "annot/regeneration.h"
#include "cos/page_tree.h"
#include "fonts/standard_text.h"
#include "fonts/text_util.h"

namespace kv::annot {

namespace {

// Free-text font sizes are kept within this range; a size that is not a positive number
// takes the default.
constexpr double kMinFreeTextSize = 1;
constexpr double kMaxFreeTextSize = 400;
constexpr double kDefaultFreeTextSize = 12;
constexpr double kMaxOverlaySize = 400;
// A sticky note's pop-up: this size, placed this far right of the note.
constexpr double kPopupWidth = 200;
constexpr double kPopupHeight = 120;
constexpr double kPopupGap = 10;
constexpr std::int64_t kNoteFlags = kFlagPrint | kFlagNoZoom | kFlagNoRotate;

template <typename... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <typename... F>
Overloaded(F...) -> Overloaded<F...>;

cos::Object text_string(std::string_view text) {
    return cos::Object(cos::encode_text_string(text));
}

cos::Object literal(std::string_view bytes) {
    return cos::Object(cos::PdfString::literal(bytes));
}

std::string_view markup_name(MarkupKind m) {
    switch (m) {
        case MarkupKind::Highlight:
            return "Highlight";
        case MarkupKind::Underline:
            return "Underline";
        case MarkupKind::StrikeOut:
            return "StrikeOut";
        case MarkupKind::Squiggly:
            return "Squiggly";
    }
    return "Highlight";
}

std::string_view mark_name(FillSignMarkKind m) {
    switch (m) {
        case FillSignMarkKind::Check:
            return "OVCheck";
        case FillSignMarkKind::Cross:
            return "OVCross";
        case FillSignMarkKind::Dot:
            return "OVDot";
        case FillSignMarkKind::Line:
            return "OVLine";
    }
    return "OVCheck";
}

std::string_view attachment_icon_name(AttachmentIcon icon) {
    switch (icon) {
        case AttachmentIcon::PushPin:
            return "PushPin";
        case AttachmentIcon::Paperclip:
            return "Paperclip";
        case AttachmentIcon::Graph:
            return "Graph";
        case AttachmentIcon::Tag:
            return "Tag";
    }
    return "PushPin";
}

std::string_view overlay_font_name(OverlayFont font) {
    switch (font) {
        case OverlayFont::Helv:
            return "Helv";
        case OverlayFont::TiRo:
            return "TiRo";
        case OverlayFont::Cour:
            return "Cour";
    }
    return "Helv";
}

double free_text_size(double requested) {
    if (!std::isfinite(requested) || !(requested > 0)) return kDefaultFreeTextSize;
    return std::min(std::max(requested, kMinFreeTextSize), kMaxFreeTextSize);
}

void set_free_text_entries(cos::Dictionary& d, const AnnotStyle& style, double requested_size) {
    const double size = free_text_size(requested_size);
    d.set("DA", literal(format_number(clamp_unit(style.colour.r)) + ' ' +
                        format_number(clamp_unit(style.colour.g)) + ' ' +
                        format_number(clamp_unit(style.colour.b)) + " rg /Helv " +
                        format_number(size) + " Tf"));
    d.set("Q", cos::Object::integer(0));
    if (style.fill) d.set("C", colour_array(*style.fill));
    set_border_style(d, style.width);
    refresh_free_text_style(d);
}

cos::Object quad_points(const std::vector<Quad>& quads) {
    return cos::Object::array(numbers_to_reals(quads_to_numbers(quads)));
}

cos::Object vertices(const std::vector<Point>& points) {
    return cos::Object::array(numbers_to_reals(points_to_numbers(points)));
}

// ASCII letters and digits of the label, in order.
std::string filtered_label(std::string_view label) {
    std::string out;
    for (const char c : label) {
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (letter || (c >= '0' && c <= '9')) out += c;
    }
    return out;
}

int page_rotation_at(const cos::Document& document, std::uint64_t page_index) {
    const std::vector<cos::PageEntry> pages = cos::walk_page_tree(document);
    if (page_index >= pages.size()) return 0;
    return cos::page_rotation(pages[page_index].dictionary, document);
}

std::string trim_unicode_space(std::string_view text) {
    return std::string(fonts::trim_unicode_space(text));
}

// Callout line end on the text box, chosen by where the knee lies.
Point callout_end(const Box& box, Point knee) {
    const double mx = (box.x1 + box.x2) / 2;
    const double my = (box.y1 + box.y2) / 2;
    if (knee.x < box.x1) return {box.x1, my};
    if (knee.x > box.x2) return {box.x2, my};
    if (knee.y > box.y2) return {mx, box.y2};
    return {mx, box.y1};
}

// Contours whose points are not all numbers cannot be drawn or stored; they are left out.
std::vector<Stroke> drawable_outlines(const std::vector<Stroke>& outlines) {
    std::vector<Stroke> out;
    for (const Stroke& contour : outlines) {
        if (std::all_of(contour.begin(), contour.end(),
                        [](Point p) { return std::isfinite(p.x) && std::isfinite(p.y); })) {
            out.push_back(contour);
        }
    }
    return out;
}

}  // namespace

std::string_view new_annotation_subtype(const NewAnnotationKind& kind) {
    return std::visit(
        Overloaded{
            [](const kinds::StickyNote&) -> std::string_view { return "Text"; },
            [](const kinds::TextMarkup& k) -> std::string_view { return markup_name(k.markup); },
            [](const kinds::Rectangle&) -> std::string_view { return "Square"; },
            [](const kinds::Oval&) -> std::string_view { return "Circle"; },
            [](const kinds::Line&) -> std::string_view { return "Line"; },
            [](const kinds::Pencil&) -> std::string_view { return "Ink"; },
            [](const kinds::TextBox&) -> std::string_view { return "FreeText"; },
            [](const kinds::Typewriter&) -> std::string_view { return "FreeText"; },
            [](const kinds::FillSignMark&) -> std::string_view { return "Stamp"; },
            [](const kinds::DrawnSignature&) -> std::string_view { return "Ink"; },
            [](const kinds::Stamp&) -> std::string_view { return "Stamp"; },
            [](const kinds::TypedSignature&) -> std::string_view { return "Stamp"; },
            [](const kinds::PictureStamp&) -> std::string_view { return "Stamp"; },
            [](const kinds::Redaction&) -> std::string_view { return "Redact"; },
            [](const kinds::Polygon&) -> std::string_view { return "Polygon"; },
            [](const kinds::PolyLine&) -> std::string_view { return "PolyLine"; },
            [](const kinds::Callout&) -> std::string_view { return "FreeText"; },
            [](const kinds::Caret&) -> std::string_view { return "Caret"; },
            [](const kinds::FileAttachment&) -> std::string_view { return "FileAttachment"; },
        },
        kind);
}

std::string_view new_annotation_subject(const NewAnnotationKind& kind) {
    return std::visit(
        Overloaded{
            [](const kinds::StickyNote&) -> std::string_view { return "Sticky Note"; },
            [](const kinds::TextMarkup& k) -> std::string_view {
                switch (k.markup) {
                    case MarkupKind::Highlight:
                        return "Highlight";
                    case MarkupKind::Underline:
                        return "Underline";
                    case MarkupKind::StrikeOut:
                        return "Strikethrough";
                    case MarkupKind::Squiggly:
                        return "Squiggly";
                }
                return "Highlight";
            },
            [](const kinds::Rectangle&) -> std::string_view { return "Rectangle"; },
            [](const kinds::Oval&) -> std::string_view { return "Oval"; },
            [](const kinds::Line& k) -> std::string_view {
                return k.start == LineEnding::None && k.end == LineEnding::OpenArrow ? "Arrow"
                                                                                     : "Line";
            },
            [](const kinds::Pencil&) -> std::string_view { return "Pencil"; },
            [](const kinds::TextBox&) -> std::string_view { return "Text Box"; },
            [](const kinds::Typewriter&) -> std::string_view { return "Typewriter"; },
            [](const kinds::FillSignMark& k) -> std::string_view {
                switch (k.mark) {
                    case FillSignMarkKind::Check:
                        return "Checkmark";
                    case FillSignMarkKind::Cross:
                        return "Cross";
                    case FillSignMarkKind::Dot:
                        return "Dot";
                    case FillSignMarkKind::Line:
                        return "Line";
                }
                return "Checkmark";
            },
            [](const kinds::DrawnSignature&) -> std::string_view { return "Signature"; },
            [](const kinds::Stamp& k) -> std::string_view {
                if (k.stamp >= 12 && k.stamp <= 16) return "Sign Here";
                if (k.stamp >= 17 && k.stamp <= 21) return "Dynamic stamp";
                return "Stamp";
            },
            [](const kinds::TypedSignature&) -> std::string_view { return "Signature"; },
            [](const kinds::PictureStamp&) -> std::string_view { return "Stamp"; },
            [](const kinds::Redaction&) -> std::string_view { return "Redact"; },
            [](const kinds::Polygon& k) -> std::string_view {
                return k.cloud ? "Cloud" : "Polygon";
            },
            [](const kinds::PolyLine&) -> std::string_view { return "Polygonal Line"; },
            [](const kinds::Callout&) -> std::string_view { return "Callout"; },
            [](const kinds::Caret&) -> std::string_view { return "Inserted Text"; },
            [](const kinds::FileAttachment&) -> std::string_view { return "File Attachment"; },
        },
        kind);
}

namespace {

// The kind's entries (after /CA) and the fill-and-sign flag. May store the attachment's
// embedded file and file specification; refuses only an attachment without a name.
tl::expected<void, AnnotError> add_kind_entries(cos::Document& document, cos::Dictionary& d,
                                                const NewAnnotation& request, const Box& rect,
                                                const EditMeta& meta) {
    const AnnotStyle& style = request.style;
    const auto colour = [&] { d.set("C", colour_array(style.colour)); };
    const auto border = [&] { set_border_style(d, style.width); };
    bool fill_sign = false;
    tl::expected<void, AnnotError> result;
    std::visit(
        Overloaded{
            [&](const kinds::StickyNote& k) {
                colour();
                d.set("Name", cos::Object::name(note_icon_name(k.icon)));
                d.set("F", cos::Object::integer(kNoteFlags));
                d.set("Open", cos::Object::boolean(false));
            },
            [&](const kinds::TextMarkup& k) {
                colour();
                d.set("QuadPoints", quad_points(k.quads));
            },
            [&](const kinds::Rectangle&) {
                colour();
                if (style.fill) d.set("IC", colour_array(*style.fill));
                border();
            },
            [&](const kinds::Oval&) {
                colour();
                if (style.fill) d.set("IC", colour_array(*style.fill));
                border();
            },
            [&](const kinds::Line& k) {
                colour();
                d.set("L", real_array({k.from.x, k.from.y, k.to.x, k.to.y}));
                if (k.start != LineEnding::None || k.end != LineEnding::None) {
                    d.set("LE", line_endings_array(k.start, k.end));
                }
                border();
            },
            [&](const kinds::Pencil& k) {
                colour();
                d.set("InkList", cos::Object::array(ink_list_arrays(k.strokes)));
                border();
            },
            [&](const kinds::TextBox& k) { set_free_text_entries(d, style, k.font_size); },
            [&](const kinds::Typewriter& k) {
                d.set("IT", cos::Object::name("FreeTextTypeWriter"));
                set_free_text_entries(d, style, k.font_size);
                fill_sign = true;
            },
            [&](const kinds::FillSignMark& k) {
                colour();
                d.set("Name", cos::Object::name(mark_name(k.mark)));
                border();
                fill_sign = true;
            },
            [&](const kinds::DrawnSignature& k) {
                colour();
                d.set("InkList", cos::Object::array(ink_list_arrays(k.strokes)));
                border();
                fill_sign = true;
            },
            [&](const kinds::Stamp& k) {
                colour();
                d.set("Name", cos::Object::name(standard_stamp_name(*standard_stamp(k.stamp))));
                d.set("OVStamp", cos::Object::boolean(true));
                if (k.by_line) d.set("OVByLine", text_string(*k.by_line));
                const int rotation = page_rotation_at(document, request.page);
                if (rotation != 0) d.set("OVStampRotate", cos::Object::integer(rotation));
            },
            [&](const kinds::TypedSignature& k) {
                colour();
                d.set("Name", cos::Object::name("OVTypedSignature"));
                d.set("OVOutline",
                      cos::Object::array(outline_arrays(drawable_outlines(k.outlines))));
                fill_sign = true;
            },
            [&](const kinds::PictureStamp& k) {
                const std::string label = filtered_label(k.label);
                d.set("Name", cos::Object::name("OVCustom" + label));
                d.set("OVPicture", cos::Object::reference(k.picture));
                d.set("OVPictureImage", cos::Object::boolean(k.is_image));
                d.set("OVPictureSize", real_array({k.picture_width, k.picture_height}));
                if (k.is_image) {
                    const int rotation = page_rotation_at(document, request.page);
                    if ((label == "Signature" || label == "Initials") && rotation != 0) {
                        d.set("OVPictureRotate", cos::Object::integer(rotation));
                    }
                    fill_sign = k.label == "Signature" || k.label == "Initials";
                }
            },
            [&](const kinds::Redaction& k) {
                colour();
                d.set("IC", colour_array(style.fill.value_or(Rgb{0, 0, 0})));
                d.set("QuadPoints", quad_points(k.quads));
                if (!k.overlay_text.empty()) d.set("OverlayText", text_string(k.overlay_text));
                const double size = k.font_size > 0 ? std::min(k.font_size, kMaxOverlaySize) : 0.0;
                d.set("DA", literal(format_number(clamp_unit(k.overlay_colour.r)) + ' ' +
                                    format_number(clamp_unit(k.overlay_colour.g)) + ' ' +
                                    format_number(clamp_unit(k.overlay_colour.b)) + " rg /" +
                                    std::string(overlay_font_name(k.overlay_font)) + ' ' +
                                    format_number(size) + " Tf"));
                d.set("Q", cos::Object::integer(std::min<std::int64_t>(k.alignment, 2)));
                if (k.repeat) d.set("Repeat", cos::Object::boolean(true));
            },
            [&](const kinds::Polygon& k) {
                colour();
                if (style.fill) d.set("IC", colour_array(*style.fill));
                d.set("Vertices", vertices(k.points));
                if (k.cloud) {
                    d.set("IT", cos::Object::name("PolygonCloud"));
                    cos::Dictionary effect;
                    effect.set("S", cos::Object::name("C"));
                    effect.set("I", cos::Object::integer(1));
                    d.set("BE", cos::Object::dictionary(std::move(effect)));
                }
                border();
            },
            [&](const kinds::PolyLine& k) {
                colour();
                d.set("Vertices", vertices(k.points));
                if (k.start != LineEnding::None || k.end != LineEnding::None) {
                    d.set("LE", line_endings_array(k.start, k.end));
                }
                border();
            },
            [&](const kinds::Callout& k) {
                const Box box{std::min(k.box_corner.x, k.opposite_corner.x),
                              std::min(k.box_corner.y, k.opposite_corner.y),
                              std::max(k.box_corner.x, k.opposite_corner.x),
                              std::max(k.box_corner.y, k.opposite_corner.y)};
                const Point end = callout_end(box, k.knee);
                d.set("IT", cos::Object::name("FreeTextCallout"));
                d.set("CL", real_array({k.tip.x, k.tip.y, k.knee.x, k.knee.y, end.x, end.y}));
                d.set("LE", cos::Object::name(line_ending_name(k.ending)));
                d.set("RD", real_array({box.x1 - rect.x1, box.y1 - rect.y1, rect.x2 - box.x2,
                                        rect.y2 - box.y2}));
                set_free_text_entries(d, style, k.font_size);
            },
            [&](const kinds::Caret&) {
                colour();
                d.set("Sy", cos::Object::name("None"));
            },
            [&](const kinds::FileAttachment& k) {
                const std::string name = trim_unicode_space(k.file_name);
                if (name.empty()) {
                    result = tl::unexpected(AnnotError::invalid("the attached file needs a name"));
                    return;
                }
                colour();
                d.set("Name", cos::Object::name(attachment_icon_name(k.icon)));
                d.set("F", cos::Object::integer(kNoteFlags));
                cos::Dictionary params;
                params.set("Size", cos::Object::integer(static_cast<std::int64_t>(k.data.size())));
                if (meta.date) params.set("ModDate", literal(*meta.date));
                cos::Dictionary file_dict;
                file_dict.set("Type", cos::Object::name("EmbeddedFile"));
                file_dict.set("Params", cos::Object::dictionary(std::move(params)));
                const cos::ObjectId file = document.add_object(
                    cos::Object::stream(cos::Stream::new_flate(std::move(file_dict), k.data)));
                cos::Dictionary embedded;
                embedded.set("F", cos::Object::reference(file));
                embedded.set("UF", cos::Object::reference(file));
                cos::Dictionary spec;
                spec.set("Type", cos::Object::name("Filespec"));
                spec.set("F", text_string(name));
                spec.set("UF", text_string(name));
                spec.set("EF", cos::Object::dictionary(std::move(embedded)));
                const cos::ObjectId spec_id =
                    document.add_object(cos::Object::dictionary(std::move(spec)));
                d.set("FS", cos::Object::reference(spec_id));
                if (request.contents.empty()) d.set("Contents", text_string(name));
            },
        },
        request.kind);
    if (!result) return result;
    if (fill_sign) d.set("OVFillSign", cos::Object::boolean(true));
    return {};
}

// Checks that need more than the request's numbers, made before anything is stored.
tl::expected<void, AnnotError> check_kind_settings(const NewAnnotation& request) {
    if (const auto* stamp = std::get_if<kinds::Stamp>(&request.kind)) {
        if (!standard_stamp(stamp->stamp))
            return tl::unexpected(AnnotError::invalid("invalid stamp"));
    }
    if (const auto* attachment = std::get_if<kinds::FileAttachment>(&request.kind)) {
        if (fonts::trim_unicode_space(attachment->file_name).empty()) {
            return tl::unexpected(AnnotError::invalid("the attached file needs a name"));
        }
    }
    return {};
}

}  // namespace

tl::expected<std::uint64_t, AnnotError> create_annotation(cos::Document& document,
                                                          const NewAnnotation& request,
                                                          const EditMeta& meta) {
    auto pages = collect_page_ids(document);
    if (!pages) return tl::unexpected(std::move(pages.error()));
    if (request.page >= pages->size())
        return tl::unexpected(AnnotError::page_not_found(request.page));
    const cos::ObjectId page = (*pages)[request.page];

    const auto rect = validate_new_annotation(request);
    if (!rect) return tl::unexpected(rect.error());
    if (auto checked = check_kind_settings(request); !checked)
        return tl::unexpected(checked.error());

    cos::Dictionary d =
        new_annotation_dictionary(new_annotation_subtype(request.kind), rect->x1, rect->y1,
                                  rect->x2, rect->y2, page, request.contents, request.author, meta);
    d.set("Subj", text_string(new_annotation_subject(request.kind)));
    const double opacity = std::min(std::max(request.style.opacity, 0.0), 1.0);
    if (opacity < 1) d.set("CA", cos::Object::real(opacity));

    if (auto added = add_kind_entries(document, d, request, *rect, meta); !added) {
        return tl::unexpected(added.error());
    }
    if (std::holds_alternative<kinds::Redaction>(request.kind)) {
        if (const auto undrawable = find_undrawable_char(d)) {
            return tl::unexpected(
                AnnotError::undrawable_text(fonts::undrawable_standard_char_message(
                    undrawable->field_description, undrawable->character)));
        }
    }

    const bool sticky_note = std::holds_alternative<kinds::StickyNote>(request.kind);
    const cos::ObjectId note = document.add_object(cos::Object::dictionary(d));
    if (auto drawn = regenerate_normal_appearance(document, note); !drawn) {
        return tl::unexpected(drawn.error());
    }
    std::vector<cos::Object> annots = page_annotations(document, page);
    const std::uint64_t index = annots.size();
    annots.push_back(cos::Object::reference(note));
    if (sticky_note) {
        cos::Dictionary popup;
        popup.set("Type", cos::Object::name("Annot"));
        popup.set("Subtype", cos::Object::name("Popup"));
        popup.set("Rect", real_array({rect->x2 + kPopupGap, rect->y2 - kPopupHeight,
                                      rect->x2 + kPopupGap + kPopupWidth, rect->y2}));
        popup.set("Parent", cos::Object::reference(note));
        popup.set("Open", cos::Object::boolean(false));
        popup.set("F", cos::Object::integer(kNoteFlags));
        const cos::ObjectId popup_id =
            document.add_object(cos::Object::dictionary(std::move(popup)));
        if (auto linked = set_popup_link(document, note.number, popup_id.number); !linked) {
            return tl::unexpected(linked.error());
        }
        annots.push_back(cos::Object::reference(popup_id));
    }
    if (auto written = set_page_annotations(document, page, std::move(annots)); !written) {
        return tl::unexpected(written.error());
    }
    return index;
}

}  // namespace kv::annot
