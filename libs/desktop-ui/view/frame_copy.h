#pragma once
// Copying the view's selected page text with the platform's copy shortcut,
// subject to the document's copy permission.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace desktop_ui {
struct AppState;
}

namespace desktop_ui::view {

// The document's security as copying reads it; absent while the document
// is not open in the engine.
struct CopySecurity {
    bool restrictions_enforced = false;
    std::uint32_t permissions = 0xFFFFFFFF;
};

// Allowed without an engine document, without enforced restrictions, or with
// the copy bit (16); otherwise the status line says why and false comes back.
bool copy_permission_message(AppState& state, const std::optional<CopySecurity>& security);

// The text to hand to the clipboard for this frame's copy event, if any:
// none without a copy event, while a text field has the focus (the copy is
// the field's), without a selection, or when the document forbids copying.
std::optional<std::string> copy_selection_on_copy_event(
    AppState& state, std::size_t tab, bool copy_event, bool text_field_focused,
    const std::optional<CopySecurity>& security);

}  // namespace desktop_ui::view
