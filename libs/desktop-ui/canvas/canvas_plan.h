#pragma once
// The arithmetic of drawing a tab's pages: where each page lands on the screen
// (corner snapped to whole pixels), which pages are near enough to frame and
// want, which one is current, what resolution of image to want and how to draw
// the one we have, and which high-resolution tiles cover the visible part of a
// large page. Pure functions, so they are tested without a window.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "desktop-ui/canvas/page_geometry.h"

namespace desktop_ui {

// Pages within this many points of the viewport are framed and wanted so that
// their images are ready before they scroll in.
inline constexpr float kCanvasMargin = 400.0f;
// The whole-page image's longer side stays within this many pixels; detail
// beyond comes from tiles.
inline constexpr std::uint32_t kWholePageLimit = 4096;
inline constexpr std::uint32_t kCappedPageSide = 2048;
inline constexpr std::uint32_t kMaxTileSide = 4096;
inline constexpr std::uint32_t kMinTileSide = 64;
inline constexpr std::uint32_t kBaseTileSide = 1024;
// After this long without any image the placeholder says the page is complex.
inline constexpr double kSlowRenderSeconds = 6.0;
// A scale key that means "rendered at an unknown scale".
inline constexpr std::uint64_t kUnknownScaleKey = ~std::uint64_t{0};

// round(scale × 65536), saturating at the top and 0 for negatives or NaN.
std::uint64_t scale_key_of(double scale);
double scale_of_key(std::uint64_t key);

// One render the canvas wants this frame.
struct RenderWant {
    std::uint64_t page = 0;
    std::uint64_t scale_key = 0;
    float scale = 0;
    bool is_tile = false;
    std::uint32_t x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const RenderWant&, const RenderWant&) = default;
};

struct CanvasFrameResult {
    std::vector<RenderWant> wants;
    std::vector<std::uint64_t> visible_pages;
};

bool rects_meet(const ScreenRect& a, const ScreenRect& b);
ScreenRect grown(const ScreenRect& r, float by);
ScreenRect intersection(const ScreenRect& a, const ScreenRect& b);

// A coordinate rounded to a whole physical pixel.
float snap_to_pixel(float value, float pixels_per_point);
// The page rectangle: the layout rectangle moved by the origin, its top-left
// corner snapped, its size unchanged.
ScreenRect place_page(const ScreenRect& layout, ScreenPoint origin, float pixels_per_point);

// Follows the page with the largest visible height while pages are placed.
class CurrentPageChooser {
  public:
    explicit CurrentPageChooser(std::uint64_t current) : current_(current), candidate_(current) {}
    void observe(std::uint64_t page, const ScreenRect& page_rect, const ScreenRect& viewport);
    // The page to show as current once every page was observed.
    std::uint64_t choose() const;

  private:
    std::uint64_t current_;
    std::uint64_t candidate_;
    float best_ = -1.0f;
    float current_visible_ = -1.0f;
    std::optional<float> current_full_;
};

// Whole-page resolution and how to draw the image at hand.
struct PageImageInfo {
    std::uint64_t scale_key = 0;
    std::uint32_t width = 0, height = 0;  // pixels
};

struct WholePagePlan {
    bool oversized = false;
    RenderWant want;
    // With an image at hand: drawn at its own pixel size from the corner
    // (exact scale) or stretched over the page.
    bool draw_exact = false;
    float exact_width = 0, exact_height = 0;  // points, when exact
};

struct WholePageInputs {
    std::uint64_t page = 0;
    float page_width = 0, page_height = 0;  // points
    double render_scale = 0;                // pixels per PDF point
    std::uint64_t scale_key = 0;
    std::uint32_t max_texture_side = 4096;
    float pixels_per_point = 1;
    std::uint16_t view_rotation = 0;
    std::optional<PageImageInfo> image;
};
WholePagePlan plan_whole_page(const WholePageInputs& in);

// Fractions of the unrotated page (x0, y0, x1, y1), each in 0..1.
struct PageFractions {
    float x0 = 0, y0 = 0, x1 = 1, y1 = 1;
};

// The four screen corners (top-left, top-right, bottom-right, bottom-left of
// the texture) of a part of the unrotated page drawn on a rotated page
// rectangle; feeds a textured quadrilateral.
std::array<ScreenPoint, 4> fraction_quad(const ScreenRect& page_rect, const PageFractions& part,
                                         std::uint16_t view_rotation);

// The part of the page rectangle that is on screen, as fractions of the
// unrotated page, clamped to 0..1.
PageFractions visible_fractions(const ScreenRect& page_rect, const ScreenRect& viewport,
                                std::uint16_t view_rotation);

// Page size in pixels at a scale: max(1, ceil(scale × side − 0.01)).
std::uint32_t pixel_extent(double scale, float side);
std::uint32_t tile_side(double scale, std::uint32_t width_px, std::uint32_t height_px,
                        std::uint32_t max_texture_side);

struct TileSlot {
    std::uint32_t x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const TileSlot&, const TileSlot&) = default;
};
// The tiles covering the visible pixel range, nearest to its middle first.
std::vector<TileSlot> visible_tiles(const PageFractions& visible, std::uint32_t width_px,
                                    std::uint32_t height_px, std::uint32_t side);

struct StaleTile {
    std::uint64_t scale_key = 0;
    std::uint32_t x = 0, y = 0, width = 0, height = 0;  // origin and texture size
};
// Tiles at other scales, farthest from the current scale first so that the
// nearest end on top. Tiles at the current key are left out.
std::vector<StaleTile> order_stale_tiles(std::vector<StaleTile> tiles, std::uint64_t current_key,
                                         double current_scale);
PageFractions stale_tile_fractions(const StaleTile& tile, float page_width, float page_height);

// "Rendering…" or, after a while, that the page is unusually complex.
std::string_view placeholder_text(double elapsed_seconds);

struct CanvasRgb {
    std::uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const CanvasRgb&, const CanvasRgb&) = default;
};
// The page outline: each channel × 0.8 + 0.5, clamped and truncated.
CanvasRgb border_colour(CanvasRgb theme_border);

}  // namespace desktop_ui
