#pragma once
// The document view frame's decisions before anything is drawn: which body a
// tab shows this frame (nothing, the no-pages notice, the organise grid or
// the page area), the per-frame values taken out of the tab, and the flags
// that the canvas and the overlays share (form filling, text editing, and
// whether the view's single-key shortcuts may act).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "desktop-ui/view/doc_view.h"

namespace desktop_ui {
struct AppState;
}

namespace desktop_ui::view {

// The application's active tool and mode-bar group as the frame reads them.
struct ToolContext {
    std::optional<std::string> mode_group;  // "edit", "form", ...
    std::uint8_t active_tool = 0;
    std::uint8_t active_tool_kind = 0;  // the comment tool's kind
    bool form_authoring = false;
};

// The forms context is active and authoring is off.
bool form_filling_mode(const ToolContext& tools);
// The "edit" group, or one of the two text tools (add text, edit page text).
bool text_editing_mode(const ToolContext& tools, bool edit_text_tool);

// No modal dialog, no pending prompt, updates window and command palette
// closed, and the universal search field not focused.
bool keyboard_free(const AppState& state, bool universal_search_focused);

enum class FrameBody : std::uint8_t { Nothing, NoPages, Organise, PageArea };

struct FrameStart {
    FrameBody body = FrameBody::Nothing;
    // The keyboard scroll taken out of the tab for the canvas.
    float key_scroll = 0;
};

// Steps 2 to 5 and 11 of the frame: takes the keyboard scroll, brings the
// floating find bar back when the Search panel is not shown, checks the
// document, ends a running middle-button pan of a document without pages,
// releases print previews unless the print dialog is open, and says which
// body is drawn. `tab` must name an existing tab.
FrameStart begin_document_frame(AppState& state, std::size_t tab);

inline constexpr const char* kNoPagesText = "This document has no pages.";

}  // namespace desktop_ui::view
