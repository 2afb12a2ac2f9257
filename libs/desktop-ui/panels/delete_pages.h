#pragma once
// Deleting pages from the pages panel and the page grid: the tab's page
// selection (or its current page) becomes the tab's pending "Delete pages"
// edit. A document always keeps at least one page.

#include <cstdint>

#include "desktop-ui/view/doc_view.h"

namespace desktop_ui {

// Does nothing when the request would remove every page. Otherwise the
// current page moves to the page that will stand in its place, the selection
// is cleared and the edit replaces any edit still pending in the tab.
void request_delete_selected_pages(DocView& view, std::uint64_t page_count);

}  // namespace desktop_ui
