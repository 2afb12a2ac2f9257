#pragma once
// The one per-frame step between every tab's render cache and its
// document's render pool. Only the active tab keeps textures and render
// work; the others give their images back and have their queues cancelled.

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "desktop-ui/view/doc_view.h"
#include "desktop-ui/view/render_intake.h"
#include "desktop-ui/view/render_port.h"

namespace desktop_ui::view {

// While requests are outstanding the frame is drawn again this soon.
inline constexpr double kPumpRepaintSeconds = 0.030;

// One tab as the pump sees it: its view, and its document's pool and page
// list (both null when the tab has no document).
struct PumpTab {
    DocView* view = nullptr;
    RenderPort* pool = nullptr;
    const std::vector<ViewPage>* pages = nullptr;
};

struct PumpOutcome {
    // A wanted result arrived this frame.
    bool repaint_now = false;
    // Draw again after this many seconds.
    std::optional<double> repaint_after;
};

// Drops a background tab's images and cancels its queued work; its page
// texts, errors and find state stay.
void release_background_tab(DocView& view, RenderPort& pool);

PumpOutcome render_pump(std::span<const PumpTab> tabs, std::optional<std::size_t> active,
                        float pixels_per_point, const IntakeContext& context);

}  // namespace desktop_ui::view
