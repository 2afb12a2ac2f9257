#pragma once
// The rectangle tools of the canvas: the zoom and snapshot tools pull a
// rectangle over a page (or click) and leave the area for the document view;
// the crop tool turns its rectangle into a pending crop of the page.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "desktop-ui/canvas/select_input.h"
#include "desktop-ui/canvas/select_mapping.h"
#include "desktop-ui/view/doc_view.h"
#include "engine/document_edit.h"

namespace desktop_ui::page_tools {

inline constexpr float kCropMinimumPixels = 4.0f;
inline constexpr float kZoomFitMinimumPixels = 6.0f;
inline constexpr float kZoomClickFactor = 1.5f;
inline constexpr std::array<std::uint8_t, 4> kAreaOutline{0x14, 0x73, 0xE6, 0xFF};
inline constexpr std::array<std::uint8_t, 4> kCropShade{0, 0, 0, 0x46};

// One rectangle drag of a view.
struct AreaDrag {
    bool active = false;
    std::uint64_t page = 0;
    Point start;
};

// What a zoom or snapshot gesture leaves for the document view.
struct AreaResult {
    view::ScreenRect screen;
    std::uint64_t page = 0;
    // Points from the top-left of the page as displayed without the view's rotation.
    std::array<float, 4> page_area{};
};

enum class AreaCursor : std::uint8_t { Unchanged, Crosshair, NotAllowed };

struct AreaDrawing {
    AreaCursor cursor = AreaCursor::Unchanged;
    std::optional<view::ScreenRect> outline;  // stroked 1 px in kAreaOutline
    std::vector<view::ScreenRect> shade;      // filled with kCropShade
};

// The zoom and snapshot tools on one drawn page.
AreaDrawing zoom_snapshot_step(AreaDrag& drag, std::optional<AreaResult>& result,
                               std::uint64_t page, const PageMapping& map,
                               const PagePointer& input);

struct CropOutcome {
    AreaDrawing drawing;
    bool open_page_boxes = false;  // a double-click asks for the page boxes dialog
};
// The crop tool on one drawn page; a finished rectangle becomes the view's
// pending edit. `gate_open`: cropping is allowed for the tab now.
CropOutcome crop_step(AreaDrag& drag, view::DocView& view, bool gate_open, std::uint64_t page,
                      const PageMapping& map, const view::ViewPage& geometry,
                      const PagePointer& input);

// The crop of one page to a rectangle in PDF points.
kv::engine::DocumentEdit crop_edit(std::uint64_t page, std::array<double, 2> a,
                                   std::array<double, 2> b);

// The zoom tool's result applied to the view: a large enough area fills the
// view, a click or a thin area zooms in by 1.5 around its centre. `page_rect`
// is the page's rectangle on the screen when the area was taken.
void zoom_to_area(view::DocView& view, const AreaResult& area, const view::ScreenRect& page_rect);

}  // namespace desktop_ui::page_tools
