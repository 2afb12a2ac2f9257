#pragma once
// What the comment and link edits carry besides the fields every edit has: the comment
// addressed (page and position in the page's /Annots) and the values of the change.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "annot/comment_edits.h"
#include "annot/links/links.h"
#include "annot/new_comment.h"
#include "engine/stamp_artwork.h"
#include "measure/annotations.h"
#include "measure/viewports.h"

namespace kv::engine {

struct AnnotationEditData {
    // The page, counted from 0, and the comment's or link's position in its /Annots.
    std::uint64_t page = 0;
    std::uint64_t comment = 0;

    // AddComment: the new comment (its page is `request.page`).
    std::optional<annot::NewAnnotation> request;
    // EditComment: the new text; ReplyToComment: the reply; ReplaceText: the replacement.
    std::string text;
    // ReplyToComment, SetReviewStatus, SetCheckmark, ReplaceText.
    std::string author;
    // MoveComment.
    double dx = 0;
    double dy = 0;
    // ResizeComment.
    annot::Corners rect;
    // EraseInk: the eraser's path and the width of its stroke.
    std::vector<annot::Point> eraser_path;
    double eraser_width = 0;
    // ReplaceText: the marked text and the looks of the strike-out and the caret.
    std::vector<annot::Quad> quads;
    annot::AnnotStyle strike_style;
    annot::AnnotStyle caret_style;
    // RestyleComment.
    annot::CommentStyleChange restyle;
    // SetCommentFill: none removes the fill.
    std::optional<annot::Rgb> fill;
    // SetNoteIcon: the icon and, when given, a new author and subject.
    std::optional<annot::NoteIcon> icon;
    std::optional<std::string> new_author;
    std::optional<std::string> subject;

    // AddLink: the area; SetLinkProperties: a new area when given.
    std::array<double, 4> link_rect{0, 0, 0, 0};
    std::optional<std::array<double, 4>> new_link_rect;
    std::optional<annot::LinkTarget> link_target;
    std::optional<annot::LinkStyle> link_style;
    // AddStamp: the artwork and the stamp's label and second text (the author's name). The
    // target is `rect`; two equal corners are a point to centre the stamp on.
    std::optional<ArtworkSource> artwork;
    std::string stamp_label;
    std::string stamp_text;

    // RemoveAllLinks: the pages (none: every page).
    std::optional<std::vector<std::size_t>> link_pages;
    // CreateLinksFromText: the addresses found in the page text, with their areas.
    std::vector<annot::AddressLink> addresses;

    // AddMeasurement: what is measured (its page is `measurement->page_index`).
    std::optional<measure::MeasurementRequest> measurement;
    // SetMeasurementScale: the viewport on `page`, in user space, with its name and scale.
    measure::ViewportRect viewport_rect;
    std::string viewport_name;
    std::optional<measure::MeasureScale> viewport_scale;
};

}  // namespace kv::engine
