#pragma once
// The comments panel as rows: the document's top-level comments that pass the
// panel's filter, each as a card with its review state, checkmark and
// conversation replies, grouped by page under page headers; and the edits the
// cards and their menus ask for.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "desktop-ui/app/comment_filter.h"
#include "engine/document_edit.h"
#include "inspect/inspect_structure.h"

namespace desktop_ui::comments {

// A comment as every edit of the panel names it: its page and its position
// among the page's annotations.
struct CommentKey {
    std::uint64_t page = 0;
    std::uint64_t annotation = 0;
    friend bool operator==(const CommentKey&, const CommentKey&) = default;
};

CommentKey key_of(const kv::render::CommentEntry& comment);

struct CommentCard {
    const kv::render::CommentEntry* comment = nullptr;
    // The state of the newest reply whose state is neither "Marked" nor "Unmarked".
    std::optional<std::string> review_state;
    bool marked = false;
    // Replies without a state, in document order.
    std::vector<const kv::render::CommentEntry*> replies;
};

struct PageHeader {
    std::uint64_t page = 0;
    // Top-level comments of the page, filtered-out ones included.
    std::size_t count = 0;
};

using PanelRow = std::variant<PageHeader, CommentCard>;

struct PanelRows {
    std::vector<PanelRow> rows;
    bool no_comments = false;  // "No comments yet."
    bool none_match = false;   // "No comments match."
};

// The panel's view of a comment for the filter.
CommentRow comment_row(const kv::render::CommentEntry& comment);

// Cards in page order with a header before each page's first card.
PanelRows comment_panel_rows(std::span<const kv::render::CommentEntry> comments,
                             const CommentFilter& filter);

// The icon of a comment kind on its card.
std::string_view comment_kind_icon(std::string_view subtype);

// "Page {label}" of a page header (the label, or the page number).
std::string page_header_text(std::uint64_t page, std::span<const std::string> labels);

// The edits of the cards and their menus.
kv::engine::DocumentEdit delete_comment_edit(CommentKey key);
kv::engine::DocumentEdit comment_contents_edit(CommentKey key, std::string text);
// Reply text is trimmed; none when nothing is left.
std::optional<kv::engine::DocumentEdit> reply_edit(CommentKey key, std::string_view text,
                                                   const std::string& author);
kv::engine::DocumentEdit review_state_edit(CommentKey key, kv::engine::ReviewStatus status,
                                           const std::string& author);
kv::engine::DocumentEdit checkmark_edit(CommentKey key, bool marked, const std::string& author);

// The review states in menu order, with their names.
struct ReviewChoice {
    kv::engine::ReviewStatus status;
    const char* label;
};
std::span<const ReviewChoice> review_choices();

}  // namespace desktop_ui::comments
