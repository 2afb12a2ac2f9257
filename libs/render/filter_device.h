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
};

// Throws a MuPDF error when the device cannot be made. `target` is kept, not
// owned.
fz_device* new_filter_device(fz_context* ctx, fz_device* target, const FilterSettings& settings);

}  // namespace kv::render::mupdf
