#include <memory>
#include <string>

#include "desktop-ui/app/app_state.h"
#include "desktop-ui/app/status.h"
#include "desktop-ui/commands/app_commands.h"
#include "desktop-ui/commands/document_access.h"
#include "desktop-ui/translate.h"
#include "engine/comment_edit_data.h"
#include "engine/unlinked_addresses.h"

namespace desktop_ui {

void create_links_from_text(AppState& state, DocumentService& documents) {
    const kv::engine::OpenDocument* open = active_session_document(state);
    if (open == nullptr) return;
    const auto candidates = kv::engine::find_unlinked_web_addresses(*open);
    if (candidates.empty()) {
        command_status(state, "No unlinked web addresses were found in the text");
        return;
    }
    auto data = std::make_shared<kv::engine::AnnotationEditData>();
    data->addresses = kv::engine::address_links(candidates);
    // Links made from addresses: blue, one point wide, inverted when
    // clicked, no visible rectangle.
    kv::annot::LinkStyle style;
    style.red = 0;
    style.green = 0;
    style.blue = 1;
    style.width = 1;
    style.highlight = kv::annot::LinkHighlight::Invert;
    style.border_shown = false;
    data->link_style = style;
    kv::engine::DocumentEdit edit;
    edit.kind = kv::engine::EditKind::CreateLinksFromText;
    edit.annotation = std::move(data);
    if (!apply_edit(state, documents, std::move(edit))) return;
    set_status_text(state, plural(candidates.size(), "Created {n} link", "Created {n} links"));
}

void remove_all_links(AppState& state, DocumentService& documents) {
    const kv::engine::OpenDocument* open = active_session_document(state);
    if (open == nullptr) return;
    const std::size_t count = open->links.size();
    if (count == 0) {
        command_status(state, "No links to remove");
        return;
    }
    kv::engine::DocumentEdit edit;
    edit.kind = kv::engine::EditKind::RemoveAllLinks;
    if (!apply_edit(state, documents, std::move(edit))) return;
    set_status_text(state, plural(count, "Removed {n} link", "Removed {n} links"));
}

}  // namespace desktop_ui
