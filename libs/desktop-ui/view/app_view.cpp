#include "desktop-ui/view/app_view.h"

#include <memory>

namespace desktop_ui::view {

std::vector<ViewPage> view_pages(const AppDocument& document) {
    std::vector<ViewPage> pages;
    const auto& inspected = document.doc.inspection.pages;
    pages.reserve(inspected.size());
    for (const auto& page : inspected) {
        pages.push_back({page.box, page.size[0], page.size[1], page.rotation});
    }
    return pages;
}

DefaultView default_view(const PersistedSettings& settings) {
    DefaultView view;
    switch (settings.default_zoom.fit) {
        case ZoomFit::FitWidth:
            view.fit_mode = FitMode::Width;
            break;
        case ZoomFit::FitPage:
            view.fit_mode = FitMode::Page;
            break;
        case ZoomFit::Fixed:
            view.fit_mode = FitMode::None;
            view.zoom = settings.default_zoom.factor;
            break;
    }
    view.layout = settings.default_layout.side_by_side ? PageLayout::TwoUp : PageLayout::Single;
    view.continuous = settings.default_layout.continuous;
    view.highlight_fields = settings.highlight_fields;
    return view;
}

PumpOutcome render_pump(AppState& state, float pixels_per_point, const IntakeContext& context) {
    std::vector<std::unique_ptr<PoolRenderPort>> ports;
    std::vector<std::vector<ViewPage>> page_lists;
    std::vector<PumpTab> tabs;
    ports.reserve(state.tabs.size());
    page_lists.reserve(state.tabs.size());
    for (std::size_t i = 0; i < state.tabs.size(); ++i) {
        DocView& view = state.tabs[i];
        PumpTab tab{&view, nullptr, nullptr};
        AppDocument* document = find_app_document(state, view.doc_id);
        if (document && document->doc.render_pool) {
            ports.push_back(std::make_unique<PoolRenderPort>(*document->doc.render_pool));
            tab.pool = ports.back().get();
            // Only the active tab plans, so only it needs its page list.
            if (state.active_tab == i) {
                page_lists.push_back(view_pages(*document));
                tab.pages = &page_lists.back();
            }
        }
        tabs.push_back(tab);
    }
    return render_pump(tabs, state.active_tab, pixels_per_point, context);
}

}  // namespace desktop_ui::view
