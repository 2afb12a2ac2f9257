#include "desktop-ui/view/render_pump.h"

#include "desktop-ui/view/render_planner.h"

namespace desktop_ui::view {

void release_background_tab(DocView& view, RenderPort& pool) {
    view.thumbnail_demand.clear();
    view.render_demands.clear();
    view.priority_pages.clear();
    view.page_images.clear();
    view.tiles.clear();
    view.thumbnails.clear();
    view.grid_images.clear();
    view.print_previews.clear();
    view.stale_thumbnails.clear();
    view.stale_tiles.clear();
    view.awaited_pages.clear();
    view.comment_overlay = CommentOverlay{};
    if (!view.pending_requests.empty()) {
        pool.submit({});
        view.pending_requests.clear();
    }
    // An inline pool only renders when asked, so there is nothing to drain.
    if (!pool.is_inline()) {
        while (pool.next_result()) {
        }
    }
}

PumpOutcome render_pump(std::span<const PumpTab> tabs, std::optional<std::size_t> active,
                        float pixels_per_point, const IntakeContext& context) {
    PumpOutcome outcome;
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        if (active && *active == i) continue;
        if (tabs[i].view && tabs[i].pool) release_background_tab(*tabs[i].view, *tabs[i].pool);
    }
    if (!active || *active >= tabs.size()) return outcome;
    const PumpTab& tab = tabs[*active];
    if (!tab.view || !tab.pool || !tab.pages) return outcome;
    DocView& view = *tab.view;

    auto wanted = plan_render_requests(view, *tab.pages, tab.pages->size(), pixels_per_point);
    if (wanted != view.pending_requests) {
        tab.pool->submit(wanted);
        view.pending_requests = std::move(wanted);
    }
    outcome.repaint_now = take_render_results(view, *tab.pool, context).repaint;
    if (!view.pending_requests.empty()) outcome.repaint_after = kPumpRepaintSeconds;
    return outcome;
}

}  // namespace desktop_ui::view
