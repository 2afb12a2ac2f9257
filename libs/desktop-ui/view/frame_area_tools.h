#pragma once
// The area tools after the page canvas: a finished drag of the snapshot tool
// copies that area of the page as an image, one of the marquee zoom tool
// zooms to it (a click zooms in by half as much again about its centre).

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <tl/expected.hpp>
#include <utility>

#include "desktop-ui/view/doc_view.h"
#include "desktop-ui/view/frame_copy.h"

namespace desktop_ui {
struct AppState;
}

namespace desktop_ui::view {

// Snapshots smaller than this on either side (points) are not taken.
inline constexpr float kSnapshotMinPoints = 2;
// Marquee drags narrower or lower than this (logical pixels) count as clicks.
inline constexpr float kMarqueeClickPixels = 6;
inline constexpr float kMarqueeClickFactor = 1.5f;

// A drag that ended this frame, as the canvas records it.
struct FinishedDrag {
    ScreenRect screen;
    std::uint64_t page = 0;
    // Points from the top-left corner of the displayed page.
    std::array<float, 4> page_rect{};
};

// Renders the page area and puts it on the clipboard: the image's width and
// height in pixels, or why it failed.
using CopyPageArea =
    std::function<tl::expected<std::pair<std::uint32_t, std::uint32_t>, std::string>(
        std::uint64_t page, const std::array<float, 4>& page_rect)>;

// Acts on the frame's finished drag with the current tool.
void apply_finished_drag(AppState& state, DocView& view, std::uint8_t tool,
                         const FinishedDrag& drag, const std::optional<CopySecurity>& security,
                         const CopyPageArea& copy_page_area);

}  // namespace desktop_ui::view
