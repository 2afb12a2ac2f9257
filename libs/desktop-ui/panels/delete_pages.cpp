#include "desktop-ui/panels/delete_pages.h"

#include <algorithm>
#include <vector>

namespace desktop_ui {

void request_delete_selected_pages(DocView& view, std::uint64_t page_count) {
    // The selection is an ordered set: ascending, without repeats.
    std::vector<std::uint64_t> pages(view.selected_pages.begin(), view.selected_pages.end());
    if (pages.empty()) pages.push_back(view.current_page);
    if (pages.size() >= page_count) return;
    const auto below = static_cast<std::uint64_t>(std::count_if(
        pages.begin(), pages.end(), [&](std::uint64_t p) { return p < view.current_page; }));
    const std::uint64_t moved = view.current_page >= below ? view.current_page - below : 0;
    view.current_page = std::min(moved, page_count - pages.size() - 1);
    view.selected_pages.clear();
    view.page_select_anchor.reset();
    kv::engine::DocumentEdit edit;
    edit.kind = kv::engine::EditKind::DeletePages;
    edit.pages = std::move(pages);
    view.pending_edit = std::move(edit);
}

}  // namespace desktop_ui
