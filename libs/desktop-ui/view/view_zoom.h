#pragma once
// Zoom, the fit modes and stepping by page or spread.

#include <array>
#include <cstdint>
#include <vector>

#include "desktop-ui/view/doc_view.h"

namespace desktop_ui::view {

// Zoom in and out step through these (10 % to 3200 %); typed, wheel and fit
// zooms may use the whole range of kMinZoom to kMaxZoom.
inline constexpr std::array<float, 17> kZoomLadder = {0.10f, 0.25f, 0.33f, 0.50f, 0.66f, 0.75f,
                                                      1.00f, 1.25f, 1.50f, 2.0f,  3.0f,  4.0f,
                                                      6.0f,  8.0f,  12.0f, 16.0f, 32.0f};

// One point is this many logical pixels at zoom 1 (96 pixels per inch).
inline constexpr float kPointToPixel = 1.3333334f;

// Keeps the document point under the screen point (x, y) in place.
void set_zoom_at(DocView& view, float zoom, float x, float y);
// About the centre of the visible page area.
void set_zoom_centered(DocView& view, float zoom);
// To the next ladder value up (true) or down.
void zoom_step(DocView& view, bool zoom_in);
// To the next (true) or previous page or spread.
void page_step(DocView& view, bool forward);
// The page index page_step would go to.
std::uint64_t page_step_target(const DocView& view, bool forward);
// Recomputes the zoom of a fit mode for a page area of width × height.
void fit_zoom(DocView& view, const std::vector<ViewPage>& pages, float width, float height);

float clamp_zoom(float zoom);

}  // namespace desktop_ui::view
