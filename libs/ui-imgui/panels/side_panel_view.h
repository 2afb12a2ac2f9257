#pragma once
// The inspector: the side panel host that draws the active side panel's
// header and body for the document in the active tab, collects what the
// user asked for in per-frame slots, and carries the requests out after
// drawing. Bodies built elsewhere (comments, fields, bookmarks tree,
// signatures, accessibility, tags, compare) slot in through a hook.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "desktop-ui/app/doc_id.h"
#include "desktop-ui/panels/attachments_model.h"
#include "desktop-ui/panels/bookmark_tree.h"
#include "desktop-ui/view/view_navigation.h"
#include "desktop-ui/workspace_mode.h"
#include "engine/document_edit.h"
#include "ui-imgui/comments/comments_panel.h"

namespace desktop_ui {
struct AppState;
struct AppDocument;
}  // namespace desktop_ui

namespace ui_imgui::panels {

// Where a row asks the view to go.
struct InspectorNavigate {
    std::uint64_t page = 0;
    std::optional<desktop_ui::view::DestinationView> destination;
};

// The slots of one frame; a later write replaces an earlier one.
struct InspectorSlots {
    bool close = false;
    std::optional<kv::engine::DocumentEdit> edit;
    std::optional<std::string> command;
    std::optional<InspectorNavigate> navigate;
    std::optional<std::pair<std::size_t, bool>> layer_toggle;
    std::optional<desktop_ui::AttachmentRequest> attachment_request;
    // The bookmarks tree: its one request, the rename under way (copied in
    // before drawing, kept after it) and the paths the search keeps.
    std::optional<desktop_ui::BookmarkAction> bookmark_action;
    std::optional<desktop_ui::BookmarkRename> bookmark_rename;
    std::set<desktop_ui::BookmarkPath> bookmark_matches;
    bool bookmark_search_active = false;
    // The options menu's expand or collapse request for the rows (depth;
    // -1 opens every level).
    std::optional<std::int64_t> expand_request;
    // The document may be changed (inputs for the bodies).
    bool editable = false;
};

// Draws the body of a kind this host does not draw itself (the bookmark
// tree gets the trimmed, folded search text); returns false when it has none
// either (the host then shows a placeholder).
using BodyHook = std::function<bool(desktop_ui::SidePanel, desktop_ui::AppDocument&,
                                    InspectorSlots&, std::string_view folded_bookmark_query)>;

// What the host keeps between frames: each document's bookmark search text
// (not saved).
struct SidePanelMemory {
    std::map<desktop_ui::DocId, std::string> bookmark_search;
    std::map<desktop_ui::DocId, comments::CommentsPanelMemory> comments;
    // The bookmark being renamed in place (one at a time).
    std::optional<desktop_ui::BookmarkRename> bookmark_rename;
};

// What needs the document session or the file operations.
struct InspectorFollowUp {
    std::optional<kv::engine::DocumentEdit> edit;  // for apply_document_edit
    std::optional<std::string> command;            // for command_availability
    std::optional<desktop_ui::AttachmentRequest> attachment_request;
    bool layers_changed = false;  // the render settings need the new visibility
    bool repaint = false;         // a page drag scrolls the panel: draw again soon
};

// Draws into the current window and performs the requests. Nothing happens
// without an active document tab or an active side panel.
InspectorFollowUp side_panel_content(desktop_ui::AppState& state, SidePanelMemory& memory,
                                     const BodyHook& other_bodies = {});

}  // namespace ui_imgui::panels
