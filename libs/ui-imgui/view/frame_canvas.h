#pragma once
// The document view's page canvas: the canvas painter draws the pages (and
// follows the current page while scrolling), then the page tools run over
// each drawn page (text selection, image pick, rectangle tools, links) and
// draw their overlays. Clicked links and hover texts go back to the frame.

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>

#include "desktop-ui/app/app_state.h"
#include "platform/clipboard_x11.h"
#include "ui-imgui/canvas/page_canvas.h"
#include "ui-imgui/view/frame_document_view.h"

namespace ui_imgui {

// What the canvases of the window's tabs keep between frames.
struct CanvasServices {
    std::unordered_map<desktop_ui::DocId, CanvasMemory> memory;
    CanvasLook look;
    // The X clipboard for snapshots, opened on the first one.
    std::unique_ptr<platform::SystemClipboard> clipboard;
};

// The frame's page canvas hook for the tab's document. `state`, `services`
// and `clock` must outlive the hook's frame.
PageCanvasHook document_page_canvas(desktop_ui::AppState& state, std::size_t tab,
                                    CanvasServices& services, float pixels_per_point,
                                    std::uint32_t max_texture_side, std::function<double()> clock);

// The frame's link activation for a link target the page tools handed over.
desktop_ui::view::LinkActivation link_activation_of(const kv::render::LinkTarget& target);

}  // namespace ui_imgui
