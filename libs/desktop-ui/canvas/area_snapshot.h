#pragma once
// Fit visible (zoom so the inked part of the page fills the view's width)
// and the snapshot (a page area rendered at screen resolution and put on the
// clipboard as a picture). Both render on the calling thread, outside the
// render cache.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <tl/expected.hpp>
#include <vector>

#include "desktop-ui/app/app_state.h"
#include "desktop-ui/view/doc_view.h"
#include "render/render_types.h"

namespace platform {
class SystemClipboard;
}

namespace desktop_ui::page_tools {

inline constexpr float kFitVisibleRenderSide = 800.0f;
inline constexpr float kFitVisibleMinScale = 0.1f;
inline constexpr float kFitVisibleMaxScale = 4.0f;
inline constexpr float kFitVisibleFallbackSide = 792.0f;
inline constexpr float kFitVisibleMarginX = 16.0f;
inline constexpr float kFitVisibleMarginY = 28.0f;
inline constexpr float kFitVisibleRoomMargin = 32.0f;
inline constexpr float kFitVisibleMinRoom = 50.0f;
inline constexpr std::uint8_t kInkAlphaAbove = 16;
inline constexpr std::uint8_t kInkChannelBelow = 240;
inline constexpr float kSnapshotMinScale = 0.5f;
inline constexpr float kSnapshotMaxScale = 8.0f;
inline constexpr float kSnapshotMinimumUnits = 2.0f;
inline constexpr std::uint64_t kSnapshotMaxPixels = 64'000'000;

// [x0, x1) x [y0, y1) in pixels.
struct PixelBox {
    std::uint32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool operator==(const PixelBox&) const = default;
};

// The box of the inked pixels (RGBA bytes, one uint32 each in memory order):
// alpha above 16 and some colour channel below 240. None when nothing is inked.
std::optional<PixelBox> inked_box(std::span<const std::uint32_t> pixels, std::uint32_t width,
                                  std::uint32_t height);

// The new zoom and where to scroll for fit visible.
struct FitVisible {
    float zoom = 1;
    view::LinkAnchor anchor;  // the inked box's top-left corner at (16, 28) of the view
};
// `page_screen_width`: the page's width on the screen now; `rotation`: the
// view rotation.
std::optional<FitVisible> fit_visible_target(const PixelBox& ink, std::uint32_t width,
                                             std::uint32_t height, std::uint16_t rotation,
                                             std::uint64_t page, float page_screen_width,
                                             float view_width, float zoom);

// Renders the page whole at 800 pixels on its longer side and works out the
// fit; none when the page has no ink or no place in the view (the zoom then
// stays). The error is the render's.
tl::expected<std::optional<FitVisible>, std::string> fit_visible_content(
    const view::DocView& view, kv::render::SharedBytes bytes, std::optional<std::string> password,
    std::uint64_t page, std::array<float, 2> displayed_size);

struct SnapshotPixels {
    std::uint32_t left = 0, top = 0, width = 1, height = 1;
    float scale = 1;
};
// The pixel area of a page area (points of the displayed page) at the
// screen's pixels per point times the zoom.
tl::expected<SnapshotPixels, std::string> snapshot_pixels(std::array<float, 4> area,
                                                          float pixels_per_point, float zoom);

struct Picture {
    std::uint32_t width = 0, height = 0;
    std::vector<std::uint32_t> pixels;  // premultiplied RGBA
};
// Renders the area (in pieces the renderer accepts) and offers it on the
// clipboard as PNG. The picture, or the error text.
tl::expected<Picture, std::string> render_snapshot(kv::render::SharedBytes bytes,
                                                   std::optional<std::string> password,
                                                   std::uint64_t page, std::array<float, 4> area,
                                                   float pixels_per_point, float zoom,
                                                   platform::SystemClipboard& clipboard);

// The status line after a snapshot: the copied size or the failure.
std::string snapshot_message(const tl::expected<Picture, std::string>& outcome);

// The snapshot tool's area taken by the document view: nothing for an area
// under 2 units wide or high; the security message when copying is not
// allowed; else the area is rendered and copied, and the outcome shown. The
// picture when one was copied.
std::optional<Picture> snapshot_of_area(AppState& state, std::size_t view_index, std::uint64_t page,
                                        std::array<float, 4> page_area, float pixels_per_point,
                                        platform::SystemClipboard& clipboard);

// Fit visible for the tab: the view's zoom and position change when the
// page has ink; the error text otherwise ("no document" when the tab's
// document is gone).
std::optional<std::string> fit_visible_in_tab(AppState& state, std::size_t view_index,
                                              const std::vector<view::ViewPage>& pages);

}  // namespace desktop_ui::page_tools
