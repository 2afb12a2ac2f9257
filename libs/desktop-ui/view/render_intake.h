#pragma once
// Takes a tab's finished render results into its cache: images become
// textures, page texts are kept, failures are remembered. Bounded per frame
// by count, bytes and time so a burst of large results cannot stall drawing.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

#include "desktop-ui/view/doc_view.h"
#include "desktop-ui/view/render_port.h"
#include "desktop-ui/view/texture_manager.h"

namespace desktop_ui::view {

// Results taken per call (1 when the pool renders on the calling thread).
inline constexpr int kIntakeMaxResults = 8;
// A call ends once the images it stored pass this many bytes ...
inline constexpr std::uint64_t kIntakeMaxBytes = 16'777'215;
// ... or once this much time has passed.
inline constexpr std::chrono::nanoseconds kIntakeMaxTime{3'999'999};
// Refused requests remembered per view at most.
inline constexpr std::size_t kRefusedRequestLimit = 1024;
// A render this slow marks its page slow.
inline constexpr std::uint32_t kSlowRenderMs = 500;

using MonotonicClock = std::function<std::chrono::nanoseconds()>;

// The steady clock as a MonotonicClock.
std::chrono::nanoseconds steady_now();

struct IntakeContext {
    std::shared_ptr<TextureManager> textures;
    MonotonicClock clock = steady_now;
};

struct IntakeOutcome {
    // A wanted result arrived: the view should be drawn again.
    bool repaint = false;
    int taken = 0;
};

IntakeOutcome take_render_results(DocView& view, RenderPort& pool, const IntakeContext& context);

}  // namespace desktop_ui::view
