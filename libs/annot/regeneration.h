#pragma once

// Redrawing a changed comment's normal appearance and storing it as /AP /N, with a guard
// that keeps an appearance whose text the appearance fonts could not draw again, and a
// variant for edits that puts the comment back as it was when the redraw fails.

#include <optional>
#include <tl/expected.hpp>

#include "annot/annot_error.h"
#include "cos/document.h"

namespace kv::annot {

// Refuses (UndrawableText) to redraw a comment that has an /AP with /N, no OVUndrawn
// mark, and drawn text with a character the appearance fonts cannot draw.
tl::expected<void, AnnotError> check_standard_font_redraw(const cos::Document& document,
                                                          const cos::Dictionary& dict);

// The guard, then the redraw.
tl::expected<void, AnnotError> regenerate_appearance(cos::Document& document,
                                                     cos::ObjectId annotation);

// The redraw without the guard: CannotRestyle with the /Subtype when the generator
// declines; otherwise the new stream becomes /AP /N.
tl::expected<void, AnnotError> regenerate_normal_appearance(cos::Document& document,
                                                            cos::ObjectId annotation);

// The generator run without a document; a picture stamp keeps the picture that its
// current normal appearance shows.
std::optional<cos::Object> generate_keeping_picture(const cos::Document& document,
                                                    const cos::Dictionary& dict);

// Stores `appearance` as a new object and points a direct /AP (the old one's entries
// without /D and /R) at it; removes /AS; writes or removes the OVUndrawn mark.
tl::expected<void, AnnotError> set_normal_appearance(cos::Document& document,
                                                     cos::ObjectId annotation,
                                                     const cos::Dictionary& dict,
                                                     cos::Object appearance);

// regenerate_appearance; on failure `saved` is stored back under the comment's id and the
// error returned.
tl::expected<void, AnnotError> validate_or_restore(cos::Document& document,
                                                   cos::ObjectId annotation, cos::Dictionary saved);

// The can't-redraw message for a character found in the named text field.
std::string cannot_redraw_message(char32_t character, std::string_view field);

}  // namespace kv::annot
