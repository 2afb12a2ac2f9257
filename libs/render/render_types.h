#pragma once
// The records that travel between a render pool's owner, its workers and the
// page jobs: settings, requests, results and the extracted text of a page.

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "render/reading_colour.h"
#include "render/text/text_types.h"

namespace kv::render {

using SharedBytes = std::shared_ptr<const std::vector<std::uint8_t>>;

// A layer (optional content group) by its object number and generation.
struct LayerId {
  std::uint32_t number = 0;
  std::uint16_t generation = 0;
  bool operator==(const LayerId&) const = default;
};
using LayerVisibility = std::vector<std::pair<LayerId, bool>>;

// A document's render settings, copied into every render document.
struct RenderOptions {
  // Absent means the empty password.
  std::shared_ptr<const std::string> password;
  // Layers listed here are drawn only when shown; others keep the file's
  // default state.
  std::shared_ptr<const LayerVisibility> layer_visibility;
  // Packed reading colours (pack_colour_setting).
  std::uint64_t colour_setting = kColourSettingOff;
  // Annotations are not drawn.
  bool hide_comments = false;
  // A whole-page request beyond the renderer's limits fails instead of being
  // drawn smaller.
  bool strict_scale = false;
};

// Bit of RenderRequest::variant asking the job to ignore the reading colours.
inline constexpr std::uint64_t kIgnoreColourSettingBit = std::uint64_t{1} << 60;

// A tile of the full page image at the request's scale, in device pixels.
struct TileRegion {
  std::uint32_t x = 0;
  std::uint32_t y = 0;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  bool operator==(const TileRegion&) const = default;
};

// One job. Two requests are the same job exactly when every field is equal,
// the scale compared bit for bit.
struct RenderRequest {
  std::uint64_t page = 0;
  // Chosen by the requester to keep apart otherwise equal requests.
  std::uint64_t variant = 0;
  std::optional<TileRegion> region;
  // Device pixels per point.
  float scale = 1.0f;
  // Extract the page's text instead of drawing it.
  bool text = false;
  // Handed to the interpreter for this job as its third switch.
  bool draw_flag = false;

  bool operator==(const RenderRequest& o) const {
    std::uint32_t a = 0, b = 0;
    std::memcpy(&a, &scale, 4);
    std::memcpy(&b, &o.scale, 4);
    return page == o.page && variant == o.variant && region == o.region && a == b &&
           text == o.text && draw_flag == o.draw_flag;
  }
};

struct RenderRequestHash {
  std::size_t operator()(const RenderRequest& r) const;
};

using SharedPageText = std::shared_ptr<const PageText>;

// The interpreter's warnings collected during one job.
struct JobNotes {
  static constexpr std::uint64_t kDecodeLimitKind = 2;
  std::mutex mutex;
  std::array<std::uint64_t, 3> words{0, 1, 0};

  void report(std::uint64_t kind) {
    if (kind != kDecodeLimitKind) return;
    std::lock_guard lock(mutex);
    words[2] = 1;
  }
  std::array<std::uint64_t, 3> take() {
    std::lock_guard lock(mutex);
    return words;
  }
};

// What one job answers. Owned by whoever receives it.
struct RenderResult {
  // Row by row, RGBA bytes, colour premultiplied by alpha.
  std::vector<std::uint32_t> pixels;
  std::array<std::uint64_t, 3> notes{0, 1, 0};
  std::optional<std::string> error;
  RenderRequest request;
  SharedPageText page_text;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint32_t elapsed_ms = 0;
};

// Asks a running job to stop. The interpreter's abort word of the job in
// progress, if any, is set too, so the drawing stops between operators.
class CancelToken {
 public:
  void cancel() {
    cancelled_.store(true);
    std::lock_guard lock(mutex_);
    if (abort_word_) *abort_word_ = 1;
  }
  bool cancelled() const { return cancelled_.load(); }
  // While attached, cancel() also writes 1 into `word`.
  void attach(int* word) {
    std::lock_guard lock(mutex_);
    abort_word_ = word;
    if (cancelled_.load() && word) *word = 1;
  }
  void detach() { attach(nullptr); }

 private:
  std::atomic<bool> cancelled_{false};
  std::mutex mutex_;
  int* abort_word_ = nullptr;
};

// Formats a 32-bit float with the fewest digits that read back as the same
// value, in plain decimal notation (0 as "0", 595.2756 as "595.2756").
std::string shortest_float(float value);

}  // namespace kv::render
