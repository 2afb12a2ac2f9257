#pragma once
// One frame of the page canvas as a plan: for each page near the viewport its
// screen rectangle and what to draw on it (error panel, page image exact or
// stretched, placeholder, stale and current tiles), plus the renders wanted,
// the visible pages and the current page. The drawing layer carries the plan
// out; the plan itself needs no window.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "desktop-ui/canvas/canvas_plan.h"

namespace desktop_ui {

struct CanvasPage {
    float bx0 = 0, by0 = 0, bx1 = 0, by1 = 0;
    float width = 0, height = 0;  // points
    std::uint16_t rotation = 0;
};

// What the view's tables hold, looked up by the plan.
struct CanvasTables {
    std::function<std::optional<PageImageInfo>(std::uint64_t page)> page_image;
    std::function<const std::string*(std::uint64_t page)> page_error;
    // Tiles of the page at every scale key (origin and texture size).
    std::function<std::vector<StaleTile>(std::uint64_t page)> tiles;
    // The first time the page was drawn without an image; set when absent.
    std::function<double(std::uint64_t page, double now)> first_seen;
};

struct CanvasFrameInputs {
    std::vector<ScreenRect> layout;         // per page, content coordinates
    std::vector<std::uint64_t> candidates;  // pages to consider, in order
    std::vector<CanvasPage> pages;          // per page
    ScreenPoint origin;                     // content origin on screen
    ScreenRect viewport;                    // on screen
    float pixels_per_point = 1;
    double render_scale = 1;  // pixels per PDF point
    std::uint64_t scale_key = 0;
    std::uint32_t max_texture_side = 4096;
    std::uint16_t view_rotation = 0;
    std::uint64_t current_page = 0;
    double now = 0;
};

enum class PageContent : std::uint8_t { Error, Image, Placeholder };

struct TileDraw {
    std::uint64_t scale_key = 0;
    std::uint32_t x = 0, y = 0;  // the tile's key origin
    PageFractions part;
};

struct PageDraw {
    std::uint64_t page = 0;
    ScreenRect rect;
    bool visible = false;
    PageContent content = PageContent::Placeholder;
    const std::string* error = nullptr;
    // Image: exact (own pixel size from the corner) or stretched over rect.
    bool exact = false;
    float exact_width = 0, exact_height = 0;
    double placeholder_elapsed = 0;
    std::vector<TileDraw> tiles;  // stale first, then current ones present
};

struct CanvasFramePlan {
    std::vector<PageDraw> pages;
    CanvasFrameResult result;
    std::uint64_t current_page = 0;
    // (page, screen rectangle) of the visible pages, for hit testing.
    std::vector<std::pair<std::uint64_t, ScreenRect>> visible_rects;
};

CanvasFramePlan plan_canvas_frame(const CanvasFrameInputs& in, const CanvasTables& tables);

}  // namespace desktop_ui
