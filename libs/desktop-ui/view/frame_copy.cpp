#include "desktop-ui/view/frame_copy.h"

#include "desktop-ui/app/app_state.h"
#include "desktop-ui/translate.h"
#include "desktop-ui/view/frame_status.h"
#include "desktop-ui/view/view_selection.h"

namespace desktop_ui::view {

namespace {
constexpr std::uint32_t kMayCopy = 0x10;
}

bool copy_permission_message(AppState& state, const std::optional<CopySecurity>& security) {
    if (!security || !security->restrictions_enforced || (security->permissions & kMayCopy) != 0)
        return true;
    frame_status(
        state,
        std::string(tr("The document's security settings don't allow copying text and images")));
    return false;
}

std::optional<std::string> copy_selection_on_copy_event(
    AppState& state, std::size_t tab, bool copy_event, bool text_field_focused,
    const std::optional<CopySecurity>& security) {
    if (!copy_event || text_field_focused || tab >= state.tabs.size()) return std::nullopt;
    auto text = selected_text(state.tabs[tab]);
    if (!text) return std::nullopt;
    if (!copy_permission_message(state, security)) return std::nullopt;
    return text;
}

}  // namespace desktop_ui::view
