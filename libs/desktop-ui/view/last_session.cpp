#include "desktop-ui/view/last_session.h"

#include <filesystem>

#include "fonts/text_util.h"

namespace desktop_ui::view {

std::string absolute_path_text(const std::string& path) {
    std::error_code error;
    const auto absolute = std::filesystem::absolute(path, error);
    return fonts::utf8_lossy(error ? path : absolute.string());
}

namespace {

const std::optional<std::string>* path_of(const AppState& state, const DocView& tab) {
    const AppDocument* document = find_app_document(state, tab.doc_id);
    if (!document || !document->doc.path) return nullptr;
    return &document->doc.path;
}

}  // namespace

LastSession last_session_files(const AppState& state) {
    LastSession session;
    for (const DocView& tab : state.tabs) {
        if (session.files.size() >= kMaxSessionFiles) break;
        if (const auto* path = path_of(state, tab)) {
            session.files.push_back({absolute_path_text(**path), tab.current_page});
        }
    }
    if (state.active_tab && *state.active_tab < state.tabs.size()) {
        if (const auto* path = path_of(state, state.tabs[*state.active_tab])) {
            session.active = absolute_path_text(**path);
        }
    }
    return session;
}

}  // namespace desktop_ui::view
