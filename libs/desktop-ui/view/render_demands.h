#pragma once
// Turns what the page canvas still lacks this frame into the view's render
// demands: orders them, prunes tiles that no longer help, holds back slow
// pages while the user zooms or moves the pointer, and asks for the text of
// the pages that need it.

#include <cstdint>
#include <optional>
#include <vector>

#include "desktop-ui/view/doc_view.h"

namespace desktop_ui::view {

// Old-zoom tiles kept while the current zoom's tiles arrive.
inline constexpr std::size_t kOldTileLimit = 64;
// The pointer counts as moving for this long after it moved this far.
inline constexpr double kPointerSettleSeconds = 0.25;
inline constexpr double kPointerSettleRepaint = 0.28;
inline constexpr float kPointerMoveThreshold = 2;

struct DemandFrame {
    // The images the canvas wants (page, key, scale, region).
    std::vector<RenderRequest> canvas_demands;
    // The pages drawn this frame.
    std::vector<std::uint64_t> visible_pages;
    float pointer_x = 0, pointer_y = 0;
    // Input clock, seconds.
    double now = 0;
    bool hand_tool = false;
};

// Fills `render_demands` and `priority_pages`; returns a repaint delay when
// the pointer just moved.
std::optional<double> fill_render_demands(DocView& view, const DemandFrame& frame);

// Whole-page demands at the view's render scale for the pages drawn.
std::vector<RenderRequest> whole_page_demands(const DocView& view,
                                              const std::vector<std::uint64_t>& pages);

}  // namespace desktop_ui::view
