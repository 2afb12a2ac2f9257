// Sticky notes and file attachments (20 x 20 icons), carets and redaction outlines.

#include "annot/appearance/icons.h"
#include "annot/appearance/kind_builders.h"
#include "annot/number_format.h"
#include "fonts/text_util.h"

namespace kv::annot {

namespace {

constexpr Rgb kNoteColour{1, 0.82, 0};
constexpr Rgb kAttachmentColour{0, 0.47, 0.84};
constexpr Rgb kCaretColour{0, 0.47, 0.84};
constexpr Rgb kRedactColour{0.89, 0.13, 0.13};
constexpr double kIconSize = 20;

Rgb colour_or(const AppearanceContext& context, const Rgb& fallback) {
    return context.colour.kind == ColourEntry::Kind::Rgb ? context.colour.colour : fallback;
}

std::string icon_name(const cos::Dictionary& dict, std::string_view fallback) {
    if (const auto name = dict.get_name("Name")) return fonts::utf8_lossy(*name);
    return std::string(fallback);
}

std::string n(double v) {
    return format_number(v);
}

KindOutcome icon_form(AppearanceContext& context, std::string content) {
    context.content += content;
    return KindOutcome::made(
        appearance_form(0, 0, kIconSize, kIconSize, context.content, std::move(context.resources)));
}

}  // namespace

KindOutcome note_appearance(AppearanceContext& context) {
    return icon_form(context, note_icon_content(icon_name(*context.dict, "Note"),
                                                colour_or(context, kNoteColour)));
}

KindOutcome attachment_appearance(AppearanceContext& context) {
    return icon_form(context, attachment_icon_content(icon_name(*context.dict, "PushPin"),
                                                      colour_or(context, kAttachmentColour)));
}

KindOutcome caret_appearance(AppearanceContext& context) {
    const double h = context.ury - context.lly;
    const double cx = (context.llx + context.urx) / 2;
    const double d = 0.1 * (context.urx - context.llx);
    context.content += fill_colour_operator(colour_or(context, kCaretColour)) + n(context.llx) +
                       ' ' + n(context.lly) + " m " + n(cx - d) + ' ' + n(context.lly + 0.2 * h) +
                       ' ' + n(cx) + ' ' + n(context.ury - 0.25 * h) + ' ' + n(cx) + ' ' +
                       n(context.ury) + " c " + n(cx) + ' ' + n(context.ury - 0.25 * h) + ' ' +
                       n(cx + d) + ' ' + n(context.lly + 0.2 * h) + ' ' + n(context.urx) + ' ' +
                       n(context.lly) + " c h f\n";
    return KindOutcome::appended();
}

KindOutcome redaction_appearance(AppearanceContext& context) {
    const auto quads = read_quad_points(*context.dict);
    if (!quads) return KindOutcome::declined();
    std::string& out = context.content;
    out += stroke_colour_operator(colour_or(context, kRedactColour)) + "1 w\n";
    for (std::size_t i = 0; i < quads->size(); i += 8) {
        const double* q = quads->data() + i;
        out += n(q[0]) + ' ' + n(q[1]) + " m " + n(q[2]) + ' ' + n(q[3]) + " l " + n(q[6]) + ' ' +
               n(q[7]) + " l " + n(q[4]) + ' ' + n(q[5]) + " l h S\n";
    }
    return KindOutcome::appended();
}

}  // namespace kv::annot
