#pragma once

// Writers of a few entries of one stored comment. Each loads the object, changes a copy
// of its dictionary and stores it back under the same id; none redraws the appearance.
// An object that is neither a Dictionary nor a Stream fails with the object layer's
// not-a-dictionary error for its id and nothing is stored.

#include <optional>
#include <tl/expected.hpp>
#include <vector>

#include "annot/annot_error.h"
#include "annot/appearance/form.h"
#include "annot/dict_readers.h"
#include "annot/line_endings.h"
#include "annot/page_annotations.h"
#include "cos/document.h"

namespace kv::annot {

// /Popup of the annotation (stored under generation 0) set to the pop-up object.
tl::expected<void, AnnotError> set_popup_link(cos::Document& document, std::uint32_t annotation,
                                              std::uint32_t popup);
// The pop-up's /Rect shifted by (dx, dy); left alone when missing or not an array.
tl::expected<void, AnnotError> move_popup_rect(cos::Document& document, cos::ObjectId popup,
                                               double dx, double dy);
// /IRT to the struck-out text, /RT /Group and /Subj "Replace Text", in this order.
tl::expected<void, AnnotError> attach_replacement_caret(cos::Document& document,
                                                        cos::ObjectId caret,
                                                        cos::ObjectId strike_out);
// /IC clamped to 0..1, or removed without a colour; /M stamped.
tl::expected<void, AnnotError> set_interior_colour(cos::Document& document,
                                                   cos::ObjectId annotation,
                                                   std::optional<Rgb> colour, const EditMeta& meta);
// /Rect as the four numbers in the given order; /M stamped.
tl::expected<void, AnnotError> set_annotation_rect(cos::Document& document,
                                                   cos::ObjectId annotation, const Box& rect,
                                                   const EditMeta& meta);
// /InkList (one array per stroke) then /Rect; /M stamped. /AP is not written.
tl::expected<void, AnnotError> write_ink_strokes(cos::Document& document, cos::ObjectId annotation,
                                                 const std::vector<Stroke>& strokes,
                                                 const Box& rect, const EditMeta& meta);

struct StyleChange {
    std::optional<Rgb> colour;
    bool free_text = false;
    std::optional<double> opacity;
    std::optional<double> border_width;
    // One or two endings; an empty list changes nothing.
    std::optional<std::vector<LineEnding>> line_endings;
};

// Colour (/DA of a free text, else /C), opacity (/CA), border width (/BS /W, /Border
// removed) and line endings (/LE), then a line's or polyline's /Rect grown to take in its
// endings; /M stamped.
tl::expected<void, AnnotError> apply_comment_style(cos::Document& document,
                                                   cos::ObjectId annotation,
                                                   const StyleChange& change, const EditMeta& meta);

// /BS << /W max(width, 0) /S /S >> on a dictionary being built.
void set_border_style(cos::Dictionary& dict, double width);

}  // namespace kv::annot
