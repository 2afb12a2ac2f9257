#pragma once
// Which comments the comments panel lists, and in which order, given its
// search text and its five exclusion lists. Replies and review-state entries
// are never listed themselves; they count for the comment they answer.

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace desktop_ui {

// One annotation of the document, as the panel reads it.
struct CommentRow {
    std::string subtype;  // "Text", "FreeText", "Ink", ...
    std::optional<std::string> intent;
    std::optional<std::string> author;
    std::optional<std::string> contents;
    std::optional<std::string> name;         // NM
    std::optional<std::string> in_reply_to;  // IRT
    std::optional<std::string> state;        // review state
    std::optional<std::array<float, 3>> colour;
};

struct CommentFilter {
    std::optional<std::string> search;
    std::vector<std::string> excluded_kinds;
    std::vector<std::string> excluded_authors;
    std::vector<std::string> excluded_statuses;
    std::vector<std::string> excluded_colours;
    std::vector<std::string> excluded_check_marks;
};

// "Typewriter", "Callout" and "Cloud" by intent; otherwise the subtype's
// display label, or the subtype itself where it has none.
std::string annotation_kind_label(const CommentRow& row);

// Six upper-case hexadecimal digits (each channel times 255, clamped,
// truncated); empty without a colour.
std::string comment_colour_text(const CommentRow& row);

// The review state of the newest reply that is not a check mark; "None"
// when there is none.
std::string comment_status(std::span<const CommentRow> rows, const CommentRow& row);

// "Checked" or "Unchecked" from the newest marking reply.
std::string comment_check_mark(std::span<const CommentRow> rows, const CommentRow& row);

// The top-level comments to show, in document order.
std::vector<const CommentRow*> filtered_comments(std::span<const CommentRow> rows,
                                                 const CommentFilter& filter);

}  // namespace desktop_ui
