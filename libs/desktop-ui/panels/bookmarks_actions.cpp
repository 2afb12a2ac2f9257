#include "desktop-ui/panels/bookmarks_actions.h"

#include "desktop-ui/app/app_state.h"
#include "desktop-ui/unicode_text.h"

namespace desktop_ui {

namespace {

using kv::engine::DocumentEdit;
using kv::engine::EditKind;

std::vector<std::uint64_t> to_u64(std::span<const std::size_t> path) {
    return {path.begin(), path.end()};
}

DocumentEdit edit_of(EditKind kind, const OutlinePath& path) {
    DocumentEdit edit;
    edit.kind = kind;
    edit.bookmark_path = to_u64(path);
    return edit;
}

DocumentEdit move_edit(const OutlinePath& path, std::span<const std::size_t> parent,
                       std::uint64_t index) {
    DocumentEdit edit = edit_of(EditKind::MoveBookmark, path);
    edit.bookmark_parent = to_u64(parent);
    edit.target = index;
    return edit;
}

}  // namespace

const kv::render::OutlineItem* outline_item_at(std::span<const kv::render::OutlineItem> outline,
                                               const OutlinePath& path) {
    const kv::render::OutlineItem* item = nullptr;
    auto level = outline;
    for (std::size_t index : path) {
        if (index >= level.size()) return nullptr;
        item = &level[index];
        level = item->children;
    }
    return item;
}

DocumentEdit new_bookmark_edit(std::size_t top_level_count, std::uint64_t page) {
    DocumentEdit edit;
    edit.kind = EditKind::AddBookmark;
    edit.target = top_level_count;
    edit.name = std::string(kNewBookmarkTitle);
    edit.pages = {page};
    return edit;
}

std::optional<DocumentEdit> rename_bookmark_edit(std::span<const kv::render::OutlineItem> outline,
                                                 const OutlinePath& path, std::string_view title) {
    const std::string_view trimmed = trim_white_space(title);
    if (trimmed.empty()) return std::nullopt;
    if (const auto* item = outline_item_at(outline, path); item && item->title == trimmed) {
        return std::nullopt;
    }
    DocumentEdit edit = edit_of(EditKind::RenameBookmark, path);
    edit.name = std::string(trimmed);
    return edit;
}

DocumentEdit bookmark_to_page_edit(const OutlinePath& path, std::uint64_t page) {
    DocumentEdit edit = edit_of(EditKind::SetBookmarkDestination, path);
    edit.pages = {page};
    return edit;
}

DocumentEdit delete_bookmark_edit(const OutlinePath& path) {
    return edit_of(EditKind::DeleteBookmark, path);
}

std::optional<DocumentEdit> move_bookmark_up_edit(const OutlinePath& path) {
    if (path.empty() || path.back() == 0) return std::nullopt;
    return move_edit(path, std::span(path).first(path.size() - 1), path.back() - 1);
}

std::optional<DocumentEdit> move_bookmark_down_edit(const OutlinePath& path) {
    if (path.empty()) return std::nullopt;
    return move_edit(path, std::span(path).first(path.size() - 1), path.back() + 1);
}

std::optional<DocumentEdit> indent_bookmark_edit(const OutlinePath& path) {
    if (path.empty() || path.back() == 0) return std::nullopt;
    OutlinePath parent = path;
    parent.back() -= 1;  // the previous sibling
    return move_edit(path, parent, kBookmarkAtEnd);
}

std::optional<DocumentEdit> outdent_bookmark_edit(const OutlinePath& path) {
    if (path.size() < 2) return std::nullopt;
    const std::size_t parent_index = path[path.size() - 2];
    return move_edit(path, std::span(path).first(path.size() - 2), parent_index + 1);
}

DocumentEdit bookmarks_from_structure_edit() {
    DocumentEdit edit;
    edit.kind = EditKind::BookmarksFromStructure;
    return edit;
}

NewBookmarkOutcome new_bookmark_outcome(std::span<const kv::render::OutlineItem> outline,
                                        std::uint64_t current_page) {
    return {new_bookmark_edit(outline.size(), current_page),
            {outline.size()},
            std::string(kNewBookmarkTitle)};
}

std::string rename_start_text(std::span<const kv::render::OutlineItem> outline,
                              const OutlinePath& path) {
    const auto* item = outline_item_at(outline, path);
    return item ? item->title : std::string();
}

void handle_bookmark_action(AppState& state, std::optional<BookmarkRename>& rename,
                            const BookmarkAction& action) {
    DocView* view = active_view(state);
    AppDocument* doc = active_document(state);
    if (!view || !doc) return;
    const auto& outline = doc->doc.inspection.outline;
    const OutlinePath& path = action.path;
    std::optional<DocumentEdit> edit;
    using K = BookmarkAction::Kind;
    switch (action.kind) {
        case K::New: {
            auto created = new_bookmark_outcome(outline, view->current_page);
            edit = std::move(created.edit);
            rename = BookmarkRename{std::move(created.rename_path), std::move(created.rename_text)};
            select_side_panel(state.workspace, SidePanel::Bookmarks);
            break;
        }
        case K::Rename:
            rename = BookmarkRename{path, rename_start_text(outline, path)};
            break;
        case K::CommitRename:
            edit = rename_bookmark_edit(outline, path, action.title);
            break;
        case K::SetToCurrentPage:
            edit = bookmark_to_page_edit(path, view->current_page);
            break;
        case K::Delete:
            edit = delete_bookmark_edit(path);
            break;
        case K::MoveUp:
            edit = move_bookmark_up_edit(path);
            break;
        case K::MoveDown:
            edit = move_bookmark_down_edit(path);
            break;
        case K::Indent:
            edit = indent_bookmark_edit(path);
            break;
        case K::Outdent:
            edit = outdent_bookmark_edit(path);
            break;
        case K::NewFromStructure:
            select_side_panel(state.workspace, SidePanel::Bookmarks);
            edit = bookmarks_from_structure_edit();
            break;
    }
    if (edit) view->pending_edit = std::move(*edit);
}

}  // namespace desktop_ui
