// Opens arbitrary bytes as a document the way a render worker does and runs
// page jobs on its first pages: a small drawing, a tile, its text, and a selection,
// search and copy over that text. Nothing may crash, hang or grow without
// bound; every failure must come back as a job failure.

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <variant>
#include <vector>

#include "render/backend.h"
#include "render/page_job.h"
#include "render/text/text_query.h"
#include "render/text/text_search.h"

namespace {

using namespace kv;

// Small enough that a decompression bomb in the input finishes quickly.
constexpr std::uint64_t kFuzzDecodeLimit = 1 << 20;
// Only the first pages are run: later ones add time, not new paths.
constexpr std::size_t kMaxPages = 2;
// The longest side of a drawn page, in pixels.
constexpr float kMaxPixelSide = 96.0f;
// Tiles are this many pixels on a side, placed both inside and far beyond
// the range where the pixmap carries the tile's origin.
constexpr std::uint32_t kTileSide = 48;
constexpr std::uint32_t kFarTileOrigin = (1u << 24) + 17;
// A page job running longer than this is cancelled through its token, which
// sets the interpreter's abort word; the fuzzer's own -timeout stays the
// backstop for a job that ignores it.
constexpr auto kJobDeadline = std::chrono::milliseconds(1500);

// One thread for the whole run that cancels the job in progress once its
// deadline passes, so a page with an endless content stream still ends.
class Watchdog {
 public:
  Watchdog() : thread_([this] { run(); }) { thread_.detach(); }

  void arm(render::CancelToken* token) {
    std::lock_guard lock(mutex_);
    token_ = token;
    deadline_ = std::chrono::steady_clock::now() + kJobDeadline;
    wake_.notify_one();
  }
  void disarm() {
    std::lock_guard lock(mutex_);
    token_ = nullptr;
  }

 private:
  void run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      if (!token_) {
        wake_.wait(lock);
        continue;
      }
      if (wake_.wait_until(lock, deadline_) == std::cv_status::timeout && token_ &&
          std::chrono::steady_clock::now() >= deadline_) {
        token_->cancel();
        token_ = nullptr;
      }
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  render::CancelToken* token_ = nullptr;
  std::chrono::steady_clock::time_point deadline_;
  std::thread thread_;
};

Watchdog& watchdog() {
  // Never destroyed: the detached thread uses it until the process exits.
  static Watchdog* const dog = new Watchdog();
  return *dog;
}

// Runs one job under the watchdog. After an internal failure the
// interpreter's state is no longer trusted and, as a render worker does, the
// document is reopened from its bytes.
render::JobOutcome run_job(render::RenderDocument& document, const render::RenderRequest& request) {
  render::CancelToken cancel;
  auto notes = std::make_shared<render::JobNotes>();
  const auto settings = render::job_interpreter_settings(document.settings, notes);
  watchdog().arm(&cancel);
  render::JobOutcome outcome =
      render::run_page_job(document, settings, render::job_colour_setting(request, document.options),
                           document.options.strict_scale, request, &cancel);
  watchdog().disarm();
  (void)notes->take();
  if (const auto* failure = std::get_if<render::JobFailure>(&outcome); failure && failure->crashed) {
    document.drawer.reset();
    document.parsed = render::parse_render_bytes(document.backend, document.bytes, document.options.password);
  }
  return outcome;
}

void use_text(const render::PageText& text) {
  const std::size_t n = text.chars.size();
  (void)render::char_range_text(text, 0, n);
  const auto all = render::chars_in_rect(text, -1e6f, -1e6f, 1e6f, 1e6f);
  (void)render::collect_text_lines(text, all);
  if (n > 0) {
    (void)render::word_range_at(text, n / 2);
    (void)render::nearest_char_at_point(text, 10.0f, 10.0f);
  }
  render::SearchOptions options;
  options.max_matches = 64;
  (void)render::find_text_matches(text, "e", options);
  options.whole_word = true;
  options.case_sensitive = true;
  (void)render::find_text_matches(text, "The", options);
  (void)render::page_text_content_hash(text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const render::SharedBackend backend = render::mupdf_backend(kFuzzDecodeLimit);
  auto bytes = std::make_shared<const std::vector<std::uint8_t>>(data, data + size);
  render::RenderOptions options;
  // Odd-sized inputs hide comments, to reach both annotation paths.
  options.hide_comments = size % 2 == 1;
  render::RenderDocument document = render::open_render_document(bytes, options, backend);
  if (!document.parsed) return 0;

  const std::size_t pages = std::min(document.parsed->pages().size(), kMaxPages);
  for (std::size_t page = 0; page < pages && document.parsed; ++page) {
    const auto box = render::visible_box(document.parsed->pages()[page]);
    const double side = std::max({box[2], box[3], 1.0});
    render::RenderRequest request;
    request.page = page;
    request.scale = static_cast<float>(std::min(1.0, kMaxPixelSide / side));
    (void)run_job(document, request);

    if (page == 0) {
      render::RenderRequest tile = request;
      const std::uint32_t origin = size % 3 == 0 ? kFarTileOrigin : kTileSide;
      tile.region = render::TileRegion{origin, origin, kTileSide, kTileSide};
      tile.scale = size % 5 == 0 ? 2.0f : 0.5f;
      (void)run_job(document, tile);
    }

    request.text = true;
    const render::JobOutcome text = run_job(document, request);
    if (const auto* page_text = std::get_if<render::SharedPageText>(&text); page_text && *page_text) {
      use_text(**page_text);
    }
  }
  return 0;
}
