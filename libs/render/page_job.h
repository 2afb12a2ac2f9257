#pragma once
// Page jobs: one request turned into the pixels of a page (whole or a tile)
// or into the page's text, against a document parsed once for many jobs.

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "render/backend.h"

namespace kv::render {

// Whole pages never exceed this many pixels on a side or kMaxPageArea pixels
// in all (256 MB of pixels), tiles never exceed kMaxTileSide on a side: the
// buffers of several workers must fit in memory at once.
inline constexpr float kMaxPageSide = 8192.0f;
inline constexpr float kMaxPageArea = 64'000'000.0f;
inline constexpr std::uint32_t kMaxTileSide = 4096;
// Tile scales are held to this range so a tile's transform stays meaningful.
inline constexpr float kMinTileScale = 0.01f;
inline constexpr float kMaxTileScale = 400.0f;
// A page whose visible box is this thin is drawn as A4 instead.
inline constexpr float kDegenerateBoxSide = 0.000244140625f;
inline constexpr float kA4Width = 595.2756f;
inline constexpr float kA4Height = 841.8898f;

// The parsed file, the options and the drawing session of one thread.
struct RenderDocument {
    SharedParse parsed;
    RenderOptions options;
    InterpreterSettings settings;
    SharedBytes bytes;
    SharedBackend backend;
    // Made on the first job; belongs to the thread using the document.
    std::unique_ptr<PageDrawer> drawer;
};

struct RenderedPage {
    std::vector<std::uint32_t> pixels;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};
struct JobFailure {
    std::string error;
    // The interpreter or the text extraction stopped with an internal failure.
    bool crashed = false;
};
using JobOutcome = std::variant<RenderedPage, SharedPageText, JobFailure>;

using Clock = std::chrono::steady_clock;

// The visible box of a page in points: left, bottom, width, height (A4 when
// the media and crop boxes leave nothing visible).
std::array<double, 4> visible_box(const PageGeometry& page);

SharedParse parse_render_bytes(const SharedBackend& backend, const SharedBytes& bytes,
                               const std::shared_ptr<const std::string>& password);
RenderDocument open_render_document(SharedBytes bytes, RenderOptions options,
                                    SharedBackend backend = mupdf_backend());
// A document for drawing page `page` (0-based) alone, as a one-off command
// does: it may know no other page's geometry.
RenderDocument open_render_document_for_page(SharedBytes bytes, RenderOptions options,
                                             std::uint64_t page,
                                             SharedBackend backend = mupdf_backend());
// Opens the document's drawing session unless it is open; false when the
// file cannot be drawn. Page jobs open it themselves when needed.
bool open_page_drawer(RenderDocument& document);
// Runs one job on the caller's thread; with `cancel`, cancelling it stops the
// job at the interpreter's next check.
RenderResult render_page(RenderDocument& document, const RenderRequest& request,
                         CancelToken* cancel = nullptr);
// Runs one job on a thread of its own under `limit`. At the limit the job is
// cancelled and, when it stops within kCancelGrace, answered with the render
// pool's time-limit error. A job that does not stop (a decoder that never
// looks at the cancel flag) is left running and answered with nothing: it
// still uses the document, so the caller must not touch it again and should
// end the process.
inline constexpr std::chrono::seconds kCancelGrace{2};
std::optional<RenderResult> render_page_within(const std::shared_ptr<RenderDocument>& document,
                                               const RenderRequest& request, Clock::duration limit);
JobOutcome run_page_job(RenderDocument& document, const InterpreterSettings& settings,
                        std::uint64_t colour_setting, bool strict_scale,
                        const RenderRequest& request, CancelToken* cancel = nullptr);
RenderResult make_render_result(const RenderRequest& request, Clock::time_point start,
                                JobOutcome outcome, std::array<std::uint64_t, 3> notes);
// The colour setting of a job: none when the request asks to ignore it.
std::uint64_t job_colour_setting(const RenderRequest& request, const RenderOptions& options);

inline constexpr const char* kNotParsedMessage = "the document could not be parsed";

}  // namespace kv::render
