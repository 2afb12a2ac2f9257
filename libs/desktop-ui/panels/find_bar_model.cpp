#include "desktop-ui/panels/find_bar_model.h"

#include "desktop-ui/translate.h"
#include "desktop-ui/unicode_text.h"
#include "desktop-ui/view/view_selection.h"

namespace desktop_ui {

std::optional<std::size_t> find_step(std::optional<std::size_t> current, std::size_t count,
                                     FindNavigate direction) {
    if (count == 0 || direction == FindNavigate::None) return current;
    // A current index that no longer fits the list counts as the first.
    const std::size_t c = (current && *current < count) ? *current : 0;
    if (direction == FindNavigate::Next) return (c + 1) % count;
    return (c + count - 1) % count;
}

std::string find_counter_text(const std::string& query, std::size_t hits,
                              std::optional<std::size_t> current, std::uint64_t searched_pages,
                              std::uint64_t page_count) {
    if (trim_white_space(query).empty()) return {};
    if (hits > 0) {
        const std::string c = std::to_string((current ? *current : 0) + 1);
        const std::string n = std::to_string(hits);
        const std::string more = searched_pages < page_count ? "+" : "";
        return fill_placeholders(tr("{c} of {n}{more}"), {{"c", c}, {"n", n}, {"more", more}});
    }
    if (searched_pages >= page_count) return std::string(tr("No matches"));
    const std::string s = std::to_string(searched_pages);
    const std::string p = std::to_string(page_count);
    return fill_placeholders(tr("Searching… {s}/{p}"), {{"s", s}, {"p", p}});
}

bool find_options_active(const DocView& view) {
    return view.find_case_sensitive || view.find_whole_words || view.find_match_diacritics;
}

void open_find(DocView& view, bool in_side_panel) {
    if (!view.find_open) {
        close_find(view);
        view.find_open = true;
    }
    if (in_side_panel) view.find_in_search_panel = true;
    view.find_focus_request = true;
}

void open_advanced_search(WorkspaceModeState& workspace, DocView& view) {
    open_find(view, true);
    select_side_panel(workspace, SidePanel::Search);
}

void sync_search_panel_flag(const WorkspaceModeState& workspace, DocView& view) {
    if (workspace.side_panel != SidePanel::Search) view.find_in_search_panel = false;
}

void close_find(DocView& view) {
    view.find_open = false;
    view.find_current.reset();
    view.find_query.clear();
    view.find_searched.clear();
    view.find_hits.clear();
    view.find_case_sensitive = false;
    view.find_whole_words = false;
    view.find_match_diacritics = false;
    view.find_focus_request = false;
    view.find_in_search_panel = false;
}

bool apply_find_bar_requests(DocView& view, const FindBarRequests& requests,
                             const std::function<void(DocView&)>& search,
                             const std::function<void(DocView&, std::size_t)>& scroll_to) {
    if (!view.find_open) return false;
    if (requests.close) {
        close_find(view);
        return false;
    }
    if (view.find_query != view.find_searched && search) search(view);
    if (requests.navigate != FindNavigate::None && !view.find_hits.empty()) {
        view.find_current = find_step(view.find_current, view.find_hits.size(), requests.navigate);
        if (scroll_to) scroll_to(view, *view.find_current);
    }
    return true;
}

bool apply_find_bar_requests(DocView& view, const FindBarRequests& requests) {
    return apply_find_bar_requests(
        view, requests, view::find_in_view,
        [](DocView& v, std::size_t hit) { view::select_find_hit(v, hit); });
}

void find_options_changed(DocView& view) {
    view.find_searched.clear();
}

}  // namespace desktop_ui
