#include "desktop-ui/view/view_selection.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

#include "desktop-ui/canvas/select_text.h"
#include "render/text/selection_rects.h"
#include "render/text/text_search.h"

namespace desktop_ui::view {

namespace {

bool is_blank(std::string_view text) {
    return text.find_first_not_of(" \t\n\r\f\v") == std::string_view::npos;
}

std::vector<FindHit> hits_on(const DocView& view, std::uint64_t page,
                             const kv::render::PageText& text) {
    kv::render::SearchOptions options;
    options.case_sensitive = view.find_case_sensitive;
    options.whole_word = view.find_whole_words;
    options.keep_diacritics = view.find_match_diacritics;
    options.max_matches = std::numeric_limits<std::size_t>::max();
    std::vector<FindHit> hits;
    for (const auto& [first, end] :
         kv::render::find_text_matches(text, view.find_searched, options)) {
        hits.push_back({page, first, end});
    }
    return hits;
}

// The first hit at or after the current page, else the first of all.
std::optional<std::size_t> first_hit_from_current(const DocView& view) {
    if (view.find_hits.empty()) return std::nullopt;
    for (std::size_t i = 0; i < view.find_hits.size(); ++i) {
        if (view.find_hits[i].page >= view.current_page) return i;
    }
    return 0;
}

}  // namespace

void click_page(DocView& view, std::uint64_t page, ClickModifiers modifiers, bool include_current) {
    if (page >= view.page_count) return;
    if (modifiers.shift) {
        const std::uint64_t anchor = view.page_select_anchor.value_or(view.current_page);
        view.selected_pages.clear();
        for (std::uint64_t p = std::min(anchor, page); p <= std::max(anchor, page); ++p) {
            view.selected_pages.insert(p);
        }
        return;
    }
    if (modifiers.command) {
        if (include_current && view.selected_pages.empty() && page != view.current_page) {
            view.selected_pages.insert(view.current_page);
        }
        if (!view.selected_pages.erase(page)) view.selected_pages.insert(page);
        view.page_select_anchor = page;
        return;
    }
    view.selected_pages = {page};
    view.page_select_anchor = page;
}

void select_pages(DocView& view, const std::vector<std::uint64_t>& pages) {
    view.selected_pages.clear();
    for (std::uint64_t page : pages) {
        if (page < view.page_count) view.selected_pages.insert(page);
    }
    if (!view.selected_pages.empty()) view.current_page = *view.selected_pages.begin();
}

bool select_all(DocView& view) {
    if (view.organize) {
        view.selected_pages.clear();
        for (std::uint64_t p = 0; p < view.page_count; ++p) view.selected_pages.insert(p);
        view.page_select_anchor =
            view.page_count > 0 ? std::optional<std::uint64_t>(view.current_page) : std::nullopt;
        return !view.selected_pages.empty();
    }
    const auto it = view.page_texts.find(view.current_page);
    if (it == view.page_texts.end() || !it->second || it->second->chars.empty()) return false;
    TextSelection selection;
    selection.first = 0;
    selection.last = it->second->chars.size() - 1;
    view.text_selection = PageTextSelection{selection, view.current_page};
    return true;
}

void find_in_view(DocView& view) {
    if (!view.find_open) return;
    view.find_searched = view.find_query;
    view.find_hits.clear();
    view.find_current.reset();
    if (is_blank(view.find_query)) return;
    std::vector<std::uint64_t> pages;
    for (const auto& [page, text] : view.page_texts) {
        if (text) pages.push_back(page);
    }
    std::sort(pages.begin(), pages.end());
    for (std::uint64_t page : pages) {
        auto hits = hits_on(view, page, *view.page_texts.at(page));
        view.find_hits.insert(view.find_hits.end(), hits.begin(), hits.end());
    }
    std::stable_sort(view.find_hits.begin(), view.find_hits.end(),
                     [](const FindHit& a, const FindHit& b) {
                         return a.page != b.page ? a.page < b.page : a.first < b.first;
                     });
    view.find_current = first_hit_from_current(view);
    if (view.find_current) scroll_to_find_hit(view, view.find_hits[*view.find_current].page);
}

void select_find_hit(DocView& view, std::size_t hit) {
    if (!view.find_open || hit >= view.find_hits.size()) return;
    view.find_current = hit;
    scroll_to_find_hit(view, view.find_hits[hit].page);
}

void scroll_to_find_hit(DocView& view, std::uint64_t page) {
    float fraction = 0;
    if (view.find_current && *view.find_current < view.find_hits.size()) {
        const FindHit& hit = view.find_hits[*view.find_current];
        const auto text = view.page_texts.find(hit.page);
        if (text != view.page_texts.end() && text->second &&
            hit.first < text->second->chars.size() && page < view.page_heights.size()) {
            const float y0 = text->second->chars[hit.first].box.y0;
            fraction = std::clamp((y0 - 60.0f) / view.page_heights[page], 0.0f, 1.0f);
            if (std::isnan(fraction)) fraction = 0;
        }
    }
    view.scroll_request = ScrollRequest{page, fraction};
    view.current_page = page;
}

void refresh_find_hits_for_page(DocView& view, std::uint64_t page, const SharedPageText& text) {
    if (text && (!view.find_open || is_blank(view.find_searched))) return;
    if (!text && !view.find_open) return;
    std::optional<FindHit> remembered;
    const bool had_current = view.find_current.has_value();
    if (view.find_current && *view.find_current < view.find_hits.size()) {
        remembered = view.find_hits[*view.find_current];
    }
    std::erase_if(view.find_hits, [&](const FindHit& hit) { return hit.page == page; });
    if (text) {
        auto hits = hits_on(view, page, *text);
        view.find_hits.insert(view.find_hits.end(), hits.begin(), hits.end());
        std::stable_sort(view.find_hits.begin(), view.find_hits.end(),
                         [](const FindHit& a, const FindHit& b) { return a.page < b.page; });
    }
    view.find_current.reset();
    if (remembered) {
        const auto it = std::find(view.find_hits.begin(), view.find_hits.end(), *remembered);
        if (it != view.find_hits.end()) view.find_current = it - view.find_hits.begin();
    }
    if (!view.find_current) view.find_current = first_hit_from_current(view);
    if (text && !had_current && view.find_current) {
        scroll_to_find_hit(view, view.find_hits[*view.find_current].page);
    }
}

std::optional<std::string> selection_text(const TextSelection& selection,
                                          const kv::render::PageText& text) {
    std::string out = page_tools::selection_text(selection, text);
    if (out.empty()) return std::nullopt;
    return out;
}

std::vector<kv::render::TextBox> selection_rects(const TextSelection& selection,
                                                 const kv::render::PageText& text) {
    return page_tools::selection_rects(selection, text);
}

std::optional<std::string> selected_text(const DocView& view) {
    if (!view.text_selection) return std::nullopt;
    const auto text = view.page_texts.find(view.text_selection->page);
    if (text == view.page_texts.end() || !text->second) return std::nullopt;
    return selection_text(view.text_selection->selection, *text->second);
}

std::optional<std::pair<std::uint64_t, std::vector<Quad>>> selection_highlight_rects(
    const DocView& view, const std::vector<ViewPage>& pages) {
    if (!view.text_selection) return std::nullopt;
    const std::uint64_t page = view.text_selection->page;
    const auto text = view.page_texts.find(page);
    if (text == view.page_texts.end() || !text->second || page >= pages.size()) return std::nullopt;
    const ViewPage& entry = pages[page];
    kv::render::PageQuadFrame frame{entry.page_box[0], entry.page_box[1], entry.page_box[2],
                                    entry.page_box[3], entry.width,       entry.height,
                                    entry.rotation};
    std::vector<Quad> quads;
    for (const auto& box : selection_rects(view.text_selection->selection, *text->second)) {
        const auto corners =
            kv::render::image_rect_to_page_quad(frame, {box.x0, box.y0}, {box.x1, box.y1});
        Quad quad{};
        for (std::size_t i = 0; i < 4; ++i) {
            quad[2 * i] = corners[i].x;
            quad[2 * i + 1] = corners[i].y;
        }
        quads.push_back(quad);
    }
    if (quads.empty()) return std::nullopt;
    return std::pair{page, std::move(quads)};
}

}  // namespace desktop_ui::view
