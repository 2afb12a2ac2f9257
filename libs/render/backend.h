#pragma once
// The seam between page jobs and the PDF interpreter: a parsed file that any
// number of threads may share, and a drawing session that one thread at a
// time uses on it. The MuPDF implementation is the real one; tests put fakes
// behind it that block or throw.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <tl/expected.hpp>

#include "render/render_types.h"

namespace kv::render {

// The geometry of one page as the object layer reads it.
struct PageGeometry {
    // x0, y0, x1, y1 in points.
    std::array<double, 4> media_box{0, 0, 612, 792};
    std::array<double, 4> crop_box{0, 0, 612, 792};
    float user_unit = 1.0f;
    // 0, 90, 180 or 270.
    int rotation = 0;
    // The page object, so the interpreter draws the same page the walk found.
    std::uint32_t object_number = 0;
    std::uint16_t generation = 0;
};

// The settings a job hands to the interpreter.
struct InterpreterSettings {
    std::shared_ptr<const LayerVisibility> layer_visibility;
    bool hide_comments = false;
    bool draw_flag = false;
    // Receives the interpreter's warnings; empty outside a job.
    std::shared_ptr<JobNotes> notes;
};

InterpreterSettings make_interpreter_settings(const RenderOptions& options);
InterpreterSettings job_interpreter_settings(const InterpreterSettings& base,
                                             std::shared_ptr<JobNotes> notes);

// Everything one drawing needs besides the page.
struct DrawParams {
    float scale = 1;
    std::uint32_t width = 1;
    std::uint32_t height = 1;
    // Red, green, blue, alpha in 0..1.
    std::array<float, 4> background{1, 1, 1, 1};
    // The tile's place in the full page image, device pixels.
    std::uint32_t origin_x = 0;
    std::uint32_t origin_y = 0;
    std::uint64_t colour_setting = kColourSettingOff;
};

// A failure of the interpreter: its text, and whether it was an internal
// failure (after which the parse is no longer trusted) rather than a refusal.
struct BackendFailure {
    std::string text;
    bool crashed = true;
};

// Used by one thread at a time.
class PageDrawer {
  public:
    virtual ~PageDrawer() = default;
    // Draws `page` into `out` (width × height × 4 bytes, premultiplied RGBA).
    virtual tl::expected<void, BackendFailure> draw(std::size_t page, const PageGeometry& geometry,
                                                    const DrawParams& params,
                                                    const InterpreterSettings& settings,
                                                    CancelToken* cancel, std::uint8_t* out) = 0;
    virtual tl::expected<SharedPageText, BackendFailure> extract_text(
        std::size_t page, const PageGeometry& geometry, const InterpreterSettings& settings,
        CancelToken* cancel) = 0;
};

// Immutable once made; shared between threads.
class ParsedFile {
  public:
    virtual ~ParsedFile() = default;
    // The geometry of every page in order. A parse made for one page (see
    // RenderBackend::parse_page) knows only that page and gives none here.
    virtual const std::vector<PageGeometry>& pages() const = 0;
    // How many pages the file has.
    virtual std::size_t page_count() const { return pages().size(); }
    // The geometry of page `index`; null when the parse does not know it.
    virtual const PageGeometry* page(std::size_t index) const {
        return index < pages().size() ? &pages()[index] : nullptr;
    }
    // A drawing session for the calling thread; a failure means the file
    // cannot be drawn at all.
    virtual tl::expected<std::unique_ptr<PageDrawer>, std::string> open_drawer(
        const InterpreterSettings& settings) const = 0;
};
using SharedParse = std::shared_ptr<const ParsedFile>;

class RenderBackend {
  public:
    virtual ~RenderBackend() = default;
    // None when the bytes cannot be parsed with this password.
    virtual SharedParse parse(const SharedBytes& bytes, const std::string& password) const = 0;
    // A parse for drawing page `page` alone: it may skip every other page's
    // geometry. The whole parse unless the back end knows better.
    virtual SharedParse parse_page(const SharedBytes& bytes, const std::string& password,
                                   std::size_t page) const {
        (void)page;
        return parse(bytes, password);
    }
};
using SharedBackend = std::shared_ptr<const RenderBackend>;

// The MuPDF interpreter, with the object layer's page walk for geometry.
SharedBackend mupdf_backend();
// The same with a smaller decode limit for the object layer's parse, for
// callers that must stay within a tighter memory budget.
SharedBackend mupdf_backend(std::uint64_t decode_limit);

}  // namespace kv::render
