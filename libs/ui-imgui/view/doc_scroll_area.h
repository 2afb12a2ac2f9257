#pragma once
// The scroll area in which a tab's pages are shown: the fit zoom and the page
// layout of the frame, the view's position requests turned into scroll
// offsets, the pages painted with their cached images, and what the area saw
// written back into the view. The page canvas paints the pages; until it
// is plugged in, a plain painter draws each page's image or a blank sheet.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "desktop-ui/view/doc_view.h"
#include "desktop-ui/view/view_layout.h"

struct ImDrawList;

namespace ui_imgui {

// What the area hands its page painter each frame.
struct PagePaint {
    desktop_ui::view::DocView* view = nullptr;
    const std::vector<desktop_ui::view::ViewPage>* pages = nullptr;
    const desktop_ui::view::ViewLayout* layout = nullptr;
    ImDrawList* draw_list = nullptr;
    // Screen position of the content point (0, band top).
    float origin_x = 0, origin_y = 0;
    // The visible part of the area on screen.
    desktop_ui::view::ScreenRect visible;
};

// Paints the pages it is given and returns what it wants rendered; records
// the pages drawn in the view's `page_rects` and `pages_on_screen`.
using PagePainter = std::function<std::vector<desktop_ui::view::RenderRequest>(
    const PagePaint& paint, const std::vector<std::uint64_t>& pages)>;

// Draws cached page images (or blank sheets) and asks for whole pages.
std::vector<desktop_ui::view::RenderRequest> paint_cached_pages(
    const PagePaint& paint, const std::vector<std::uint64_t>& pages);

struct ScrollAreaOptions {
    // Device pixels per logical pixel of the display.
    float pixels_per_logical = 1.0f;
    // Input clock, seconds.
    double now = 0;
    // Middle-button panning runs: scroll bars hide.
    bool panning = false;
    // The hand tool is active: scroll bars always show.
    bool hand_tool = false;
};

struct ScrollAreaFrame {
    desktop_ui::view::ViewLayout layout;
    // The pages the painter was handed, and those it drew.
    std::vector<std::uint64_t> drawn_pages;
    // What the painter wants rendered (the canvas's demand list).
    std::vector<desktop_ui::view::RenderRequest> demands;
    // Draw again after this many seconds (the zoom just changed).
    std::optional<double> repaint_after;
};

// Shows the area in the current window, taking all the space left.
ScrollAreaFrame document_scroll_area(desktop_ui::view::DocView& view,
                                     const std::vector<desktop_ui::view::ViewPage>& pages,
                                     const ScrollAreaOptions& options,
                                     const PagePainter& painter = paint_cached_pages);

}  // namespace ui_imgui
