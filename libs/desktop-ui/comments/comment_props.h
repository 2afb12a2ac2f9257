#pragma once
// The comment properties dialog's record: the comment's properties as read
// when the dialog opened and as edited, and the edits that turn one into the
// other.

#include <cstdint>
#include <optional>
#include <vector>

#include "annot/comment_queries.h"
#include "cos/document.h"
#include "engine/document_edit.h"

namespace desktop_ui {
struct AppState;
}

namespace desktop_ui::comments {

struct CommentPropsState {
    kv::annot::AnnotationStyle initial;
    kv::annot::AnnotationStyle edited;
    std::uint64_t page = 0;
    std::uint64_t annotation = 0;
    std::uint8_t tab = 0;  // 0 Appearance, 1 General, 2 Review History
};

// None when the comment is not there.
std::optional<CommentPropsState> read_comment_props(const kv::cos::Document& document,
                                                    std::uint64_t page, std::uint64_t annotation);

// The changes as one undoable edit (a group when several things changed);
// none when nothing changed. An unlock comes first and a lock last, so the
// other changes are never refused for the lock.
std::optional<kv::engine::DocumentEdit> comment_property_edit(const CommentPropsState& state);

// Reads the comment of the active document and opens the dialog; nothing
// happens when the comment is not there.
void open_comment_properties(AppState& state, std::uint64_t page, std::uint64_t annotation);

}  // namespace desktop_ui::comments
