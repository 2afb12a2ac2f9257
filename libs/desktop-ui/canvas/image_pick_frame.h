#pragma once
// The page tools' per-frame work for the active tab outside the canvas: the
// copy event (selected text first, else the picked image) and Escape, which
// drops the picked image.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include "desktop-ui/app/app_state.h"
#include "desktop-ui/canvas/image_pick.h"

namespace platform {
class SystemClipboard;
}

namespace desktop_ui::page_tools {

// The open document shown by the tab at `view_index`; null when there is none.
const kv::engine::OpenDocument* tab_document(const AppState& state, std::size_t view_index);

// The document's security settings forbid copying text and images (an
// encrypted document opened without owner access whose permissions lack the
// copy bit).
bool copy_refused(const kv::engine::OpenDocument& document);

struct PickFrameInput {
    bool escape_pressed = false;
    bool copy_event = false;
    bool widget_has_focus = false;  // a widget holds the keyboard focus
};

// Handles Escape and the copy event for the picked image of the view at
// `view_index`; the text selection, when it has text, is left to the text
// copy. `folder`: the clipboard folder (none: there is none).
void image_pick_frame(AppState& state, std::size_t view_index, ImagePick& pick,
                      const PickFrameInput& input,
                      const std::optional<std::filesystem::path>& folder,
                      platform::SystemClipboard& clipboard);

// Copies one image placement of the active tab's document as a file; the
// outcome goes to the status line.
void copy_image_of_active_tab(AppState& state, std::uint64_t page, std::uint64_t placement,
                              const std::optional<std::filesystem::path>& folder,
                              platform::SystemClipboard& clipboard);

// The copy event for text: the selected text of the view when copying is
// allowed (the caller puts it on the clipboard as plain text); a refusal goes
// to the status line.
std::optional<std::string> text_copy_frame(AppState& state, std::size_t view_index,
                                           const PickFrameInput& input);

}  // namespace desktop_ui::page_tools
