#pragma once
// A device placed in front of the draw device: it recolours text and line
// art for reading colours and stops the drawing once the job is cancelled.

#include <optional>

extern "C" {
#include <mupdf/fitz.h>
}

#include "render/reading_colour.h"
#include "render/render_types.h"

namespace kv::render::mupdf {

struct FilterSettings {
    std::optional<ReadingParams> reading;
    // Checked on every call; may be null.
    CancelToken* cancel = nullptr;
    fz_cookie* cookie = nullptr;
    // Images whose decoded pixels would take more bytes than this are not
    // drawn (0: no limit): a small JBIG2 or Flate stream can declare an image
    // of billions of pixels, and its decoder cannot be interrupted. Each
    // image left out is reported to `notes` as a decode limit (may be null).
    std::uint64_t image_budget = 0;
    JobNotes* notes = nullptr;
};

// Decoded image bytes a page drawn at `width` × `height` pixels may use for
// one image: kImageBytesPerPagePixel per pixel of the drawing, but never less
// than kMinImageBudget, so ordinary scans draw at any zoom.
inline constexpr std::uint64_t kMinImageBudget = 512ull << 20;
inline constexpr std::uint64_t kImageBytesPerPagePixel = 64;
std::uint64_t image_budget(std::uint32_t width, std::uint32_t height);

// Throws a MuPDF error when the device cannot be made. `target` is kept, not
// owned.
fz_device* new_filter_device(fz_context* ctx, fz_device* target, const FilterSettings& settings);

}  // namespace kv::render::mupdf
