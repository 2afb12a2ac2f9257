#include "desktop-ui/comments/comment_summary_run.h"

#include <string>

#include "desktop-ui/app/app_state.h"
#include "desktop-ui/app/open_documents.h"
#include "desktop-ui/app/status.h"
#include "engine/comment_summary.h"

namespace desktop_ui::comments {

void run_comment_summary(AppState& state, std::uint8_t order) {
    AppDocument* doc = active_document(state);
    if (doc == nullptr) return;
    const auto sort = static_cast<kv::engine::SummaryOrder>(order > 3 ? 0 : order);
    // The engine works on a session: the record is lent to one for the call.
    kv::engine::DocumentSession session;
    doc->doc.id = doc->id;
    session.documents.push_back(std::move(doc->doc));
    session.last_id = doc->id;
    auto bytes = kv::engine::create_comment_summary_document(session, doc->id, sort);
    doc->doc = std::move(session.documents.front());
    if (!bytes) {
        set_status_fmt(state, "Couldn't summarize comments: {e}", {{"e", bytes.error().message()}});
        return;
    }
    const std::string name = "Comment summary of " + doc->doc.name;
    if (auto opened = open_loaded_document(state, name, std::nullopt, std::move(*bytes), true);
        !opened) {
        set_status_fmt(state, "Couldn't summarize comments: {e}", {{"e", opened.error()}});
        return;
    }
    set_status(state, "Created a comment summary");
}

}  // namespace desktop_ui::comments
