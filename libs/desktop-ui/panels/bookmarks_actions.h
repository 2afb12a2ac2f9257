#pragma once
// What each request of the bookmarks panel does to the document: the one
// undoable edit it becomes, or the change of the in-place rename it starts.
// Paths are child indexes from the top level down and are valid only for the
// outline they were taken from, so the edit is built and applied in the same
// frame.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "desktop-ui/panels/bookmark_tree.h"
#include "engine/document_edit.h"
#include "inspect/inspect_structure.h"

namespace desktop_ui {

using OutlinePath = std::vector<std::size_t>;

// The title a new bookmark gets; its rename field opens with it.
inline constexpr std::string_view kNewBookmarkTitle = "Untitled";
// The index that puts a moved bookmark at the end of its new parent.
inline constexpr std::uint64_t kBookmarkAtEnd = UINT64_MAX;

// The bookmark a path names, or null.
const kv::render::OutlineItem* outline_item_at(std::span<const kv::render::OutlineItem> outline,
                                               const OutlinePath& path);

// A new bookmark at the end of the top level, pointing at `page`.
kv::engine::DocumentEdit new_bookmark_edit(std::size_t top_level_count, std::uint64_t page);
// A committed rename; none when the trimmed title is empty or unchanged.
std::optional<kv::engine::DocumentEdit> rename_bookmark_edit(
    std::span<const kv::render::OutlineItem> outline, const OutlinePath& path,
    std::string_view title);
kv::engine::DocumentEdit bookmark_to_page_edit(const OutlinePath& path, std::uint64_t page);
kv::engine::DocumentEdit delete_bookmark_edit(const OutlinePath& path);
// Moves among siblings, into the previous sibling (indent) or after the
// parent (outdent). The path must name a drawn row: never empty; up and
// indent need a previous sibling, outdent a parent; none otherwise.
std::optional<kv::engine::DocumentEdit> move_bookmark_up_edit(const OutlinePath& path);
std::optional<kv::engine::DocumentEdit> move_bookmark_down_edit(const OutlinePath& path);
std::optional<kv::engine::DocumentEdit> indent_bookmark_edit(const OutlinePath& path);
std::optional<kv::engine::DocumentEdit> outdent_bookmark_edit(const OutlinePath& path);
kv::engine::DocumentEdit bookmarks_from_structure_edit();

// "New bookmark": the edit, then the new bookmark's rename field opens with
// "Untitled" and the Bookmarks panel shows.
struct NewBookmarkOutcome {
    kv::engine::DocumentEdit edit;
    OutlinePath rename_path;
    std::string rename_text;
};
NewBookmarkOutcome new_bookmark_outcome(std::span<const kv::render::OutlineItem> outline,
                                        std::uint64_t current_page);

// The title the rename field starts with: the bookmark's current title, or
// an empty text when the path names no bookmark any more.
std::string rename_start_text(std::span<const kv::render::OutlineItem> outline,
                              const OutlinePath& path);

struct AppState;

// Carries out the one bookmark request of a frame for the active document:
// the edit goes to the view's pending edit (one undoable step), a rename
// starts in `rename`, "New bookmark" and "New bookmarks from structure" show
// the Bookmarks panel. Without an active document tab nothing happens.
void handle_bookmark_action(AppState& state, std::optional<BookmarkRename>& rename,
                            const BookmarkAction& action);

}  // namespace desktop_ui
