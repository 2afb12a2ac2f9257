#include "desktop-ui/comments/attach_file.h"

#include <filesystem>

#include "desktop-ui/app/app_state.h"
#include "desktop-ui/app/status.h"
#include "desktop-ui/commands/app_commands.h"
#include "desktop-ui/commands/file_picker.h"
#include "desktop-ui/translate.h"

namespace desktop_ui::comments {

kv::engine::DocumentEdit attach_file_edit(const page_tools::PendingAttachment& at,
                                          std::string file_name, std::vector<std::uint8_t> bytes,
                                          std::span<const CommentStyle> styles,
                                          const std::string& author) {
    kv::annot::kinds::FileAttachment attachment;
    attachment.at = {at.at[0], at.at[1]};
    attachment.file_name = std::move(file_name);
    attachment.data = std::move(bytes);
    return page_tools::add_comment_edit(
        at.page, std::move(attachment),
        page_tools::comment_style_for(styles, page_tools::comment_tool::kAttach), "", author);
}

void start_attach_file(AppState& state, const page_tools::PendingAttachment& at) {
    const DocView* view = active_view(state);
    if (view == nullptr) return;
    const DocId doc = view->doc_id;
    PickerDialog dialog;
    dialog.kind = PickerKind::OpenOne;
    dialog.title = std::string(tr("Attach a file"));
    start_app_picker(state, std::move(dialog), DocumentGuard{DocumentGuard::Document{doc}},
                     [doc, at](AppState& app, const std::vector<std::string>& paths) {
                         if (paths.empty()) return;
                         auto files = read_picked_files({paths.front()});
                         if (files.empty()) return;
                         const std::string name =
                             std::filesystem::path(files.front().path).filename().string();
                         if (!files.front().bytes) {
                             set_status_fmt(app, "Couldn't read {name}: {e}",
                                            {{"name", name}, {"e", files.front().bytes.error()}});
                             return;
                         }
                         const auto& data = *files.front().bytes.value();
                         for (auto& tab : app.tabs) {
                             if (tab.doc_id != doc) continue;
                             tab.pending_edit =
                                 attach_file_edit(at, name, {data.begin(), data.end()},
                                                  app.settings.comment_styles, app.settings.author);
                             return;
                         }
                     });
}

}  // namespace desktop_ui::comments
