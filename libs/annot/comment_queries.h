#pragma once
// Read-only questions about comments: whether an annotation counts as a comment or as a
// fill-and-sign item, what a picture stamp shows, and one comment's style as the
// interface edits it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tl/expected.hpp>
#include <vector>

#include "annot/annot_error.h"
#include "annot/appearance/form.h"
#include "annot/line_endings.h"
#include "annot/note_icons.h"
#include "cos/document.h"

namespace kv::annot {

// No for the ten annotation kinds that are not comments (links, pop-ups, widgets, media
// and the like); yes for every other name, unknown ones included.
bool is_comment_subtype(std::string_view subtype);

// Typed text, signatures, initials and check, cross, dot and line marks.
bool is_fill_sign_mark(const cos::Document& document, const cos::Dictionary& dict);

// Whether any page has a fill-and-sign mark that is neither hidden nor set not to show.
bool has_visible_fill_sign_mark(const cos::Document& document);

// The image object a picture signature or initials stamp shows; none for other comments.
tl::expected<std::optional<cos::ObjectId>, AnnotError> picture_stamp_image(
    const cos::Document& document, std::uint64_t page_index, std::uint64_t comment_index);

// The turn (0, 90, 180 or 270) recorded for a picture stamp.
tl::expected<std::int64_t, AnnotError> picture_stamp_rotation(const cos::Document& document,
                                                              std::uint64_t page_index,
                                                              std::uint64_t comment_index);

struct AnnotationStyle {
    std::string subtype;
    std::optional<Rgb> colour;
    std::optional<double> border_width;
    std::optional<Rgb> interior_colour;
    double opacity = 1;
    std::string author;
    std::string subject;
    std::optional<std::string> modified;
    std::optional<std::vector<LineEnding>> line_endings;
    bool can_regenerate = false;
    bool locked = false;
    bool fillable = false;
    std::optional<NoteIcon> icon;
};

// One comment's style; none when there is no such comment. Changes nothing.
std::optional<AnnotationStyle> read_annotation_style(const cos::Document& document,
                                                     std::uint64_t page_index,
                                                     std::uint64_t comment_index);

}  // namespace kv::annot
