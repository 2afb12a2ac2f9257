#include "desktop-ui/panels/attachment_actions.h"

#include <memory>
#include <string>
#include <vector>

#include "desktop-ui/app/open_documents.h"
#include "desktop-ui/app/status.h"
#include "desktop-ui/commands/app_commands.h"
#include "desktop-ui/commands/file_picker.h"
#include "inspect/inspect_attachments.h"
#include "platform/atomic_write.h"

namespace desktop_ui {

void attachment_open_or_save(AppState& state, const AttachmentRequest& request) {
    AppDocument* document = active_document(state);
    if (!document) return;
    const auto& attachments = document->doc.inspection.attachments;
    if (request.index >= attachments.size()) return;
    const auto& entry = attachments[request.index];
    // The bytes as they are now: after edits the rendered copy is the current
    // state, and the attachment list was read from it.
    const SharedBytes source =
        document->doc.render_bytes ? document->doc.render_bytes : document->doc.bytes;
    auto read = kv::render::read_attachment(source, document->doc.open_password, entry.source);
    if (!read) {
        set_status_fmt(state, "Couldn't read {name}: {e}",
                       {{"name", entry.name}, {"e", read.error()}});
        return;
    }
    if (request.kind == AttachmentRequest::Kind::OpenInTab) {
        auto bytes = std::make_shared<const std::vector<std::uint8_t>>(read->begin(), read->end());
        auto opened = open_loaded_document(state, entry.name, std::nullopt, std::move(bytes), true);
        if (!opened)
            set_status_fmt(state, "Couldn't open {name}: {e}",
                           {{"name", entry.name}, {"e", opened.error()}});
        return;
    }
    PickerDialog dialog;
    dialog.kind = PickerKind::Save;
    dialog.suggested_name = clean_attachment_file_name(entry.name);
    auto content = std::make_shared<const std::string>(std::move(*read));
    start_app_picker(state, std::move(dialog), DocumentGuard{},
                     [content](AppState& app, const std::vector<std::string>& paths) {
                         const std::string& path = paths.front();
                         auto written = platform::write_file_atomic(path, *content);
                         if (!written) {
                             set_status_fmt(app, "Couldn't save {name}: {e}",
                                            {{"name", path}, {"e", written.error().message()}});
                             return;
                         }
                         set_status_fmt(
                             app, "Saved {name}",
                             {{"name", std::filesystem::path(path).filename().string()}});
                     });
}

}  // namespace desktop_ui
