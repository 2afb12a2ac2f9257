#pragma once
// The keys the document view turns into actions on its selection after the
// page canvas ran, and the tool for the next frame. Delete (or Backspace)
// removes the selected comment through an undoable edit; Escape clears the
// selection, or leaves the comment-drawing tool when nothing is selected.
// The selections of form fields, added content and links join here as their
// tools arrive.

#include <cstdint>
#include <optional>

#include "desktop-ui/view/doc_view.h"
#include "engine/document_edit.h"

namespace desktop_ui::view {

struct SelectionKeys {
    // No text field of the interface has keyboard focus.
    bool keyboard_free = true;
    bool escape = false;
    // Delete pressed this frame, or else Backspace.
    bool delete_key = false;
    bool any_modifier = false;
};

struct SelectionKeyContext {
    std::uint8_t tool = 0;
    bool comments_allowed = true;
    // The canvas asked to return to the default tool this frame.
    bool canvas_requests_default = false;
    // The added-text editor confirmed its text this frame.
    bool added_text_confirmed = false;
    // The kind of the edit that was pending when this step began.
    std::optional<kv::engine::EditKind> pending_at_start;
};

// Applies the keys to the view's selection; returns the tool for the next
// frame.
std::uint8_t apply_selection_keys(DocView& view, const SelectionKeys& keys,
                                  const SelectionKeyContext& context);

}  // namespace desktop_ui::view
