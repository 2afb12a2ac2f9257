#include "desktop-ui/view/doc_view.h"

#include <algorithm>
#include <utility>

#include "desktop-ui/view/render_cache.h"

namespace desktop_ui::view {

std::string page_number_text(std::uint64_t page) {
    // The last page index plus one still has a decimal form: wrap to 0 is the
    // only case, and no document has that many pages.
    return std::to_string(page + 1);
}

namespace {

std::vector<float> heights_of(const std::vector<ViewPage>& pages) {
    std::vector<float> heights;
    heights.reserve(pages.size());
    for (const auto& page : pages) heights.push_back(page.height);
    return heights;
}

}  // namespace

DocView new_document_view(DocId doc_id, const std::vector<ViewPage>& pages,
                          const DefaultView& defaults) {
    DocView view;
    view.doc_id = doc_id;
    view.page_count = pages.size();
    view.page_heights = heights_of(pages);
    view.zoom = defaults.zoom;
    view.fit_mode = defaults.fit_mode;
    view.layout = defaults.layout;
    view.continuous = defaults.continuous;
    view.highlight_fields = defaults.highlight_fields;
    return view;
}

void set_view_pages(DocView& view, const std::vector<ViewPage>& pages) {
    reset_render_cache(view);
    view.page_count = pages.size();
    view.page_heights = heights_of(pages);
    const std::uint64_t last = view.page_count > 0 ? view.page_count - 1 : 0;
    view.current_page = std::min(view.current_page, last);
    view.page_number_text = page_number_text(view.current_page);
    view.selected_pages.erase(view.selected_pages.upper_bound(last), view.selected_pages.end());
    if (view.page_select_anchor && *view.page_select_anchor > last) {
        view.page_select_anchor.reset();
    }
    view.scroll_request.reset();
    view.zoom_focus.reset();
    view.link_anchor.reset();
    view.flash_highlight.reset();
}

void rebuild_view_for_reload(DocView& view, const std::vector<ViewPage>& pages) {
    DocView fresh = new_document_view(view.doc_id, pages, DefaultView{});
    fresh.zoom = view.zoom;
    fresh.fit_mode = view.fit_mode;
    fresh.layout = view.layout;
    fresh.rotation = view.rotation;
    fresh.current_page = view.current_page;
    fresh.organize = view.organize;
    fresh.grid_zoom = view.grid_zoom;
    fresh.laid_out = view.laid_out;
    fresh.highlight_fields = view.highlight_fields;
    fresh.info_bar_dismissed = view.info_bar_dismissed;
    fresh.two_up_cover = view.two_up_cover;

    fresh.back_history = std::exchange(view.back_history, {});
    fresh.forward_history = std::exchange(view.forward_history, {});
    fresh.find_open = view.find_open;
    fresh.find_current = view.find_current;
    fresh.find_query = std::exchange(view.find_query, {});
    fresh.find_hits = std::exchange(view.find_hits, {});
    fresh.find_searched = std::exchange(view.find_searched, {});
    fresh.find_case_sensitive = view.find_case_sensitive;
    fresh.find_whole_words = view.find_whole_words;
    fresh.find_match_diacritics = view.find_match_diacritics;

    // The reloaded pages keep showing their old images until new ones arrive.
    fresh.page_images = std::exchange(view.page_images, {});
    fresh.thumbnails = std::exchange(view.thumbnails, {});
    fresh.viewport_width = view.viewport_width;
    fresh.viewport_height = view.viewport_height;
    fresh.viewport_rect = view.viewport_rect;

    view = std::move(fresh);
    set_view_pages(view, pages);
}

void set_page_layout(DocView& view, PageLayout layout, bool continuous) {
    if (view.layout != layout) {
        view.layout = layout;
        view.scroll_request = ScrollRequest{view.current_page, 0.0f};
    }
    if (view.continuous != continuous) {
        view.continuous = continuous;
        view.scroll_request = ScrollRequest{view.current_page, 0.0f};
    }
}

}  // namespace desktop_ui::view
