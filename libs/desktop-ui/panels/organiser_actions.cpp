#include "desktop-ui/panels/organiser_actions.h"

#include "desktop-ui/app/app_state.h"
#include "desktop-ui/commands/app_commands.h"
#include "desktop-ui/view/view_selection.h"
#include "engine/page_subset_services.h"

namespace desktop_ui {

void request_organiser_dialog(AppState& state, PageDialogRequest request) {
    PendingTabAction action;
    switch (request) {
        case PageDialogRequest::InsertFromFile:
            action.code = kInsertPagesDefault;
            break;
        case PageDialogRequest::Replace:
            action.code = kReplacePages;
            break;
        case PageDialogRequest::Extract:
            action.code = kOpenExtract;
            break;
        case PageDialogRequest::Split:
            action.code = kOpenSplit;
            break;
    }
    request_tab_action(state, std::move(action));
}

void select_pages_by_rule(AppState& state, PageRule rule) {
    DocView* view = active_view(state);
    const AppDocument* doc = active_document(state);
    if (view == nullptr || doc == nullptr) return;
    using kv::engine::PageOrientation;
    using kv::engine::PageParity;
    PageParity parity = PageParity::All;
    PageOrientation orientation = PageOrientation::Any;
    switch (rule) {
        case PageRule::All:
            break;
        case PageRule::Odd:
            parity = PageParity::Odd;
            break;
        case PageRule::Even:
            parity = PageParity::Even;
            break;
        case PageRule::Landscape:
            orientation = PageOrientation::Landscape;
            break;
        case PageRule::Portrait:
            orientation = PageOrientation::Portrait;
            break;
    }
    std::vector<std::uint64_t> all(doc->doc.inspection.pages.size());
    for (std::uint64_t i = 0; i < all.size(); ++i) all[i] = i;
    view::select_pages(
        *view, kv::engine::filter_page_selection(doc->doc.inspection, all, parity, orientation));
}

}  // namespace desktop_ui
