#pragma once
// The file attachment comment: a click with the attachment tool asks for a
// file, which becomes a file attachment comment at the clicked place.

#include <cstdint>
#include <string>
#include <vector>

#include "desktop-ui/canvas/comment_create.h"

namespace desktop_ui {
struct AppState;
}

namespace desktop_ui::comments {

// Asks for the file ("Attach a file") for the clicked place of the active
// document; the answer becomes that document's pending edit.
void start_attach_file(AppState& state, const page_tools::PendingAttachment& at);

// The add-comment edit of a file attachment at a place.
kv::engine::DocumentEdit attach_file_edit(const page_tools::PendingAttachment& at,
                                          std::string file_name, std::vector<std::uint8_t> bytes,
                                          std::span<const CommentStyle> styles,
                                          const std::string& author);

}  // namespace desktop_ui::comments
