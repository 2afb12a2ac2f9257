#pragma once
// What the window keeps for the document view between frames: the render
// cache's texture manager and the link confirmations waiting for the user;
// and the call that draws the active tab's body into a docked rectangle.

#include <imgui.h>

#include <cstddef>
#include <memory>
#include <string>

#include "desktop-ui/app/app_state.h"
#include "desktop-ui/control/widget_tree.h"
#include "desktop-ui/view/frame_links.h"
#include "desktop-ui/view/texture_manager.h"
#include "platform/clipboard_x11.h"
#include "ui-imgui/shell/window_port.h"
#include "ui-imgui/view/frame_canvas.h"
#include "ui-imgui/view/frame_document_view.h"

namespace ui_imgui {

// Copied text on the X display's clipboard, for a window that supplies no
// clipboard of its own (the toolkit would otherwise keep the text to itself).
// Installed into the current toolkit context; removed again on destruction.
class FrameClipboard {
  public:
    FrameClipboard() = default;
    FrameClipboard(const FrameClipboard&) = delete;
    FrameClipboard& operator=(const FrameClipboard&) = delete;
    ~FrameClipboard();
    // Once per context: takes over the toolkit's clipboard when nobody did.
    void install();

  private:
    std::unique_ptr<platform::SystemClipboard> system_;
    std::string text_;
    bool tried_ = false;
};

struct DocumentViewServices {
    std::shared_ptr<desktop_ui::view::TextureManager> textures;
    desktop_ui::view::LinkPrompts prompts;
    CanvasServices canvas;
    FrameClipboard clipboard;
    // An empty page canvas hook draws the pages with the page canvas and
    // the page tools.
    FrameHooks hooks;
};

// Runs the render pump, draws the tab's body in [min, max] and records each
// drawn page as an image in the widget tree.
void draw_document_tab(desktop_ui::AppState& state, DocumentViewServices& services,
                       desktop_ui::WidgetTreeBuilder& tree, WindowPort& window, std::size_t tab,
                       ImVec2 min, ImVec2 max);

// Puts a waiting linked-file or address confirmation to the user; a
// confirmed linked PDF is opened (its tab brought forward when open), a
// confirmed address goes to the browser. Nothing opens before the answer.
void draw_link_prompts(desktop_ui::AppState& state, DocumentViewServices& services);

}  // namespace ui_imgui
