#pragma once
// Edits of existing comments, each addressed by page index and position in the page's
// /Annots: moving and resizing, text, lock, marks, review states and replies, deletion,
// style, fill, author, subject and icon, erasing parts of drawings, replace-text marks and
// the turn of picture stamps. Every edit changes a copy of the comment's dictionary and
// stores it under the same id; where the change shows on the page the appearance is drawn
// again, and most edits put the old dictionary back when that fails.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tl/expected.hpp>
#include <vector>

#include "annot/annot_error.h"
#include "annot/appearance/form.h"
#include "annot/dict_readers.h"
#include "annot/line_endings.h"
#include "annot/new_comment.h"
#include "annot/note_icons.h"
#include "annot/page_annotations.h"
#include "cos/document.h"

namespace kv::annot {

// --- Moving and resizing ---

// Shifts every coordinate the comment stores (/Rect, /QuadPoints, /L, /CL, /Vertices,
// /InkList) and the /Rect of its pop-up; the appearance follows the new /Rect unchanged.
tl::expected<void, AnnotError> move_annotation(cos::Document& document, std::uint64_t page_index,
                                               std::uint64_t comment_index, double dx, double dy,
                                               const EditMeta& meta);

// Gives a comment (by id) a new rectangle, re-attaches a free-text callout line to it and
// redraws. `skip_guard` leaves out the standard-font redraw check (the caller has just
// replaced the text) and then restores the old dictionary itself when the redraw fails.
tl::expected<void, AnnotError> move_annotation_to_rect(cos::Document& document,
                                                       cos::ObjectId annotation, Corners rect,
                                                       const EditMeta& meta, bool skip_guard);

// The engine's resize edit: drawings are rescaled into the rectangle, stamps take it as
// their /Rect, rectangles, ovals and text boxes go through move_annotation_to_rect.
tl::expected<void, AnnotError> resize_annotation(cos::Document& document, std::uint64_t page_index,
                                                 std::uint64_t comment_index, Corners rect,
                                                 const EditMeta& meta);

// --- Text ---

// New /Contents; a free text also gets new rich text and a box fitted to the text.
tl::expected<void, AnnotError> set_annotation_contents(cos::Document& document,
                                                       std::uint64_t page_index,
                                                       std::uint64_t comment_index,
                                                       std::string_view text, const EditMeta& meta);

// --- Lock, marks, review states, replies, deletion ---

enum class ReviewState : std::uint8_t { None, Accepted, Rejected, Cancelled, Completed };
std::string_view review_state_name(ReviewState state);

tl::expected<void, AnnotError> set_annotation_locked(cos::Document& document,
                                                     std::uint64_t page_index,
                                                     std::uint64_t comment_index, bool locked);

// A hidden reply recording "Marked" or "Unmarked"; gives its position in /Annots.
tl::expected<std::uint64_t, AnnotError> mark_annotation(cos::Document& document,
                                                        std::uint64_t page_index,
                                                        std::uint64_t comment_index, bool marked,
                                                        std::string_view author,
                                                        const EditMeta& meta);

// A sticky-note reply in the same place and colour; with a state it also records the
// review state. Gives the reply's position in /Annots.
tl::expected<std::uint64_t, AnnotError> add_reply(cos::Document& document, std::uint64_t page_index,
                                                  std::uint64_t comment_index,
                                                  std::string_view contents,
                                                  std::string_view author, const EditMeta& meta,
                                                  std::optional<ReviewState> state);

// A reply saying "<state> set by <author>" with the state recorded.
tl::expected<std::uint64_t, AnnotError> set_review_state(cos::Document& document,
                                                         std::uint64_t page_index,
                                                         std::uint64_t comment_index,
                                                         ReviewState state, std::string_view author,
                                                         const EditMeta& meta);

// Removes the comment with its replies (at any depth) and pop-ups from the page.
tl::expected<void, AnnotError> delete_annotation(cos::Document& document, std::uint64_t page_index,
                                                 std::uint64_t comment_index);

// --- Style ---

struct CommentStyleChange {
    std::optional<Rgb> colour;
    std::optional<double> opacity;
    std::optional<double> border_width;
    std::optional<std::vector<LineEnding>> line_endings;
};

// Colour, opacity, border width and line endings; the appearance is drawn again and the
// old dictionary put back when that fails.
tl::expected<void, AnnotError> set_comment_style(cos::Document& document, std::uint64_t page_index,
                                                 std::uint64_t comment_index,
                                                 const CommentStyleChange& change,
                                                 const EditMeta& meta);

// The interior colour of a rectangle, oval or polygon; none removes it.
tl::expected<void, AnnotError> set_fill_colour(cos::Document& document, std::uint64_t page_index,
                                               std::uint64_t comment_index,
                                               std::optional<Rgb> colour, const EditMeta& meta);

// Author, subject and (sticky notes only) icon; absent values are left as they are.
tl::expected<void, AnnotError> set_comment_properties(
    cos::Document& document, std::uint64_t page_index, std::uint64_t comment_index,
    const std::optional<std::string>& author, const std::optional<std::string>& subject,
    std::optional<NoteIcon> icon, const EditMeta& meta);

// --- Drawings ---

// Removes what lies within `radius` of the eraser path; true when anything was touched. A
// drawing with nothing left is deleted with its pop-up.
tl::expected<bool, AnnotError> erase_ink(cos::Document& document, std::uint64_t page_index,
                                         std::uint64_t comment_index,
                                         const std::vector<Point>& eraser, double radius,
                                         const EditMeta& meta);

// --- Replace-text marks ---

// A strike-out over the passage and a caret holding the replacement, grouped; gives the
// strike-out's position in /Annots.
tl::expected<std::uint64_t, AnnotError> create_replace_text(
    cos::Document& document, std::uint64_t page_index, const std::vector<Quad>& quads,
    std::string_view replacement, std::string_view author, const AnnotStyle& strike_style,
    const AnnotStyle& caret_style, const EditMeta& meta);

// --- Picture stamps ---

// Turns a picture stamp's appearance by 90, 180 or 270 degrees (its /Matrix); any other
// turn changes nothing.
tl::expected<void, AnnotError> orient_stamp(cos::Document& document, std::uint64_t page_index,
                                            std::uint64_t comment_index, std::int64_t degrees);

// A fresh normal appearance that keeps a picture stamp's picture and turn.
std::optional<cos::Object> generate_oriented_appearance(const cos::Document& document,
                                                        const cos::Dictionary& dict);

}  // namespace kv::annot
