#include "ui-imgui/view/doc_scroll_area.h"

#include <imgui.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "desktop-ui/view/render_demands.h"
#include "desktop-ui/view/view_geometry.h"
#include "desktop-ui/view/view_zoom.h"
#include "ui-imgui/view/page_paint.h"

namespace ui_imgui {

namespace dv = desktop_ui::view;

namespace {

// Smallest scrolled size of the area.
constexpr float kMinAreaSide = 64;

}  // namespace

std::vector<dv::RenderRequest> paint_cached_pages(const PagePaint& paint,
                                                  const std::vector<std::uint64_t>& pages) {
    dv::DocView& view = *paint.view;
    std::vector<std::uint64_t> drawn;
    for (std::uint64_t page : pages) {
        const dv::ScreenRect& r = paint.layout->page_rects[page];
        const dv::ScreenRect screen{paint.origin_x + r.min_x, paint.origin_y + r.min_y,
                                    paint.origin_x + r.max_x, paint.origin_y + r.max_y};
        if (screen.max_y <= paint.visible.min_y || screen.min_y >= paint.visible.max_y ||
            screen.max_x <= paint.visible.min_x || screen.min_x >= paint.visible.max_x) {
            continue;
        }
        drawn.push_back(page);
        paint.draw_list->AddRectFilled({screen.min_x, screen.min_y}, {screen.max_x, screen.max_y},
                                       IM_COL32(255, 255, 255, 255));
        const dv::ViewPage& entry = (*paint.pages)[page];
        const dv::PageScreenMap map{screen, entry.width, entry.height, view.rotation};
        if (auto it = view.page_images.find(page); it != view.page_images.end()) {
            paint_page_image(paint.draw_list, map, it->second.texture);
        } else {
            view.awaited_pages.insert(page);
        }
        view.page_rects.push_back({page, screen});
        view.pages_on_screen.push_back(
            {page, screen, view.zoom * dv::kPointToPixel, view.rotation});
    }
    return dv::whole_page_demands(view, drawn);
}

ScrollAreaFrame document_scroll_area(dv::DocView& view, const std::vector<dv::ViewPage>& pages,
                                     const ScrollAreaOptions& options, const PagePainter& painter) {
    ScrollAreaFrame frame;
    const ImVec2 avail = ImGui::GetContentRegionAvail();
    const float width = std::max(avail.x, kMinAreaSide), height = std::max(avail.y, kMinAreaSide);
    dv::fit_zoom(view, pages, width, height);
    frame.layout = dv::layout_pages(view, pages);
    const dv::ViewLayout& layout = frame.layout;
    const dv::ScrollForce force = dv::take_position_requests(view, layout, width, height);
    if (dv::update_render_scale(view, options.pixels_per_logical, options.now)) {
        frame.repaint_after = dv::kRenderSettleRepaint;
    }

    ImGuiWindowFlags flags = ImGuiWindowFlags_HorizontalScrollbar;
    if (options.panning) flags |= ImGuiWindowFlags_NoScrollbar;
    if (options.hand_tool && !options.panning)
        flags |=
            ImGuiWindowFlags_AlwaysVerticalScrollbar | ImGuiWindowFlags_AlwaysHorizontalScrollbar;
    ImGui::SetNextWindowContentSize({layout.content_width, layout.band_height});
    const std::string id = "doc-view-" + std::to_string(view.doc_id);
    ImGui::BeginChild(id.c_str(), {width, height}, false, flags);
    // The toolkit applies a forced offset when the area is next laid out.
    if (force.x) ImGui::SetScrollX(*force.x);
    if (force.y) ImGui::SetScrollY(*force.y);

    const ImVec2 window_pos = ImGui::GetWindowPos();
    const float scroll_x = ImGui::GetScrollX(), scroll_y = ImGui::GetScrollY();
    const ImVec2 clip_min = ImGui::GetWindowDrawList()->GetClipRectMin();
    const ImVec2 clip_max = ImGui::GetWindowDrawList()->GetClipRectMax();
    PagePaint paint;
    paint.view = &view;
    paint.pages = &pages;
    paint.layout = &layout;
    paint.draw_list = ImGui::GetWindowDrawList();
    paint.origin_x = window_pos.x - scroll_x;
    paint.origin_y = window_pos.y - scroll_y - layout.band_top;
    paint.visible = {clip_min.x, clip_min.y, clip_max.x, clip_max.y};

    std::vector<std::uint64_t> candidates;
    if (view.continuous) {
        // Only the pages that reach into the visible band are handed on.
        const float top = scroll_y + layout.band_top, bottom = top + height;
        for (std::size_t p = 0; p < layout.page_rects.size(); ++p) {
            const dv::ScreenRect& r = layout.page_rects[p];
            if (r.max_y > top && r.min_y < bottom) candidates.push_back(p);
        }
    } else {
        candidates = layout.visible_pages;
    }
    view.page_rects.clear();
    view.pages_on_screen.clear();
    frame.demands = painter(paint, candidates);
    for (const auto& entry : view.page_rects) frame.drawn_pages.push_back(entry.page);
    ImGui::EndChild();

    std::optional<std::uint64_t> first_drawn;
    if (!frame.drawn_pages.empty()) first_drawn = frame.drawn_pages.front();
    dv::write_scroll_back(view, paint.visible, first_drawn, scroll_y, layout.band_height);
    return frame;
}

}  // namespace ui_imgui
