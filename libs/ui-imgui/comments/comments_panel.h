#pragma once
// The comments side panel: a search box, the comment cards grouped by page
// with their replies, the in-place editor, the reply box and each card's menu.
// Every change becomes one edit for the document's undoable edit path.

#include <cstdint>
#include <optional>
#include <string>

#include "desktop-ui/app/comment_filter.h"
#include "desktop-ui/comments/comment_panel.h"
#include "desktop-ui/view/doc_view.h"
#include "engine/document_edit.h"
#include "inspect/inspect_structure.h"

namespace ui_imgui::comments {

// What the panel keeps for one document between frames.
struct CommentsPanelMemory {
    std::string search;
    desktop_ui::CommentFilter filter;
    std::optional<desktop_ui::comments::CommentKey> editing;
    std::string edit_text;
    std::string reply_draft;
};

struct CommentsPanelOutcome {
    std::optional<kv::engine::DocumentEdit> edit;
    std::optional<std::uint64_t> go_to_page;
    // "Properties…" of a card menu.
    std::optional<desktop_ui::comments::CommentKey> properties;
};

CommentsPanelOutcome comments_panel_body(desktop_ui::view::DocView& view,
                                         const kv::render::DocumentStructure& structure,
                                         bool editable, const std::string& author,
                                         CommentsPanelMemory& memory);

}  // namespace ui_imgui::comments
