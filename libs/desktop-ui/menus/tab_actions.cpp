#include "desktop-ui/menus/tab_actions.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "desktop-ui/menus/tab_strip.h"
#include "desktop-ui/translate.h"

namespace desktop_ui::menus {
namespace {

std::optional<size_t> tab_of(const AppState& state, DocId doc) {
    for (size_t i = 0; i < state.tabs.size(); ++i) {
        if (state.tabs[i].doc_id == doc) return i;
    }
    return std::nullopt;
}

}  // namespace

void close_tab(AppState& state, size_t index, std::vector<std::string>& closed_paths,
               const TabServices& services) {
    if (index >= state.tabs.size()) return;
    const DocId doc = state.tabs[index].doc_id;
    state.tabs.erase(state.tabs.begin() + static_cast<std::ptrdiff_t>(index));
    if (const auto* d = find_app_document(state, doc); d != nullptr && d->doc.path) {
        remember_closed_tab(closed_paths, *d->doc.path);
    }
    if (services.drop_snapshot) services.drop_snapshot(state, doc);
    std::erase_if(state.documents, [&](const AppDocument& d) { return d.id == doc; });
    state.active_tab = selection_after_close(state.active_tab, index, state.tabs.size());
}

void apply_tab_action(AppState& state, const TabAction& action,
                      std::vector<std::string>& closed_paths, const TabServices& services) {
    switch (action.kind) {
        case TabAction::Kind::CloseTab: {
            const auto index = tab_of(state, action.doc);
            if (!index) return;
            const auto* doc = find_app_document(state, action.doc);
            if (doc != nullptr && doc->doc.modified) {
                state.close_prompt = ClosePrompt{*index};
                return;
            }
            close_tab(state, *index, closed_paths, services);
            return;
        }
        case TabAction::Kind::ReopenClosedTab: {
            if (closed_paths.empty()) return;
            const std::string path = closed_paths.back();
            for (size_t i = 0; i < state.tabs.size(); ++i) {
                const auto* d = find_app_document(state, state.tabs[i].doc_id);
                if (d != nullptr && d->doc.path == path) {
                    state.active_tab = i;
                    closed_paths.pop_back();
                    return;
                }
            }
            const size_t before = state.tabs.size();
            if (services.open_path) services.open_path(state, path);
            if (state.tabs.size() > before && !closed_paths.empty()) closed_paths.pop_back();
            return;
        }
        case TabAction::Kind::RevealInFileManager: {
            const auto* d = find_app_document(state, action.doc);
            if (d == nullptr || !d->doc.path) return;
            std::error_code ec;
            const auto absolute = std::filesystem::absolute(*d->doc.path, ec);
            std::optional<std::string> message;
            if (ec) {
                message = ec.message();
            } else if (const bool exists = std::filesystem::exists(absolute, ec); ec) {
                message = ec.message();
            } else if (!exists) {
                message = std::string(tr("The file no longer exists"));
            } else if (services.reveal) {
                message = services.reveal(absolute.string());
            }
            if (message) {
                state.status = *message;
                state.status_age = 0.0;
            }
            return;
        }
    }
}

}  // namespace desktop_ui::menus
