#pragma once
// What the document tabs' close buttons and context menus do to the
// application state: closing a tab (held back for the unsaved-changes
// prompt when the document has changes), remembering its file for
// "Reopen Closed Tab", reopening it, and finding its file for the file
// manager.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "desktop-ui/app/app_state.h"

namespace desktop_ui::menus {

struct TabAction {
    enum class Kind : std::uint8_t { CloseTab, ReopenClosedTab, RevealInFileManager };
    Kind kind = Kind::CloseTab;
    DocId doc = 0;
};

struct TabServices {
    std::function<void(AppState&, DocId)> drop_snapshot;         // the document's recovery snapshot
    std::function<void(AppState&, std::string_view)> open_path;  // opens in a new tab
    std::function<std::optional<std::string>(std::string_view)> reveal;  // error text on failure
};

// Removes the tab at `index`, remembers its file, forgets its document and
// fixes the selection. An index past the tabs does nothing.
void close_tab(AppState& state, size_t index, std::vector<std::string>& closed_paths,
               const TabServices& services);

// Carries out a tab action of the frame.
void apply_tab_action(AppState& state, const TabAction& action,
                      std::vector<std::string>& closed_paths, const TabServices& services);

}  // namespace desktop_ui::menus
