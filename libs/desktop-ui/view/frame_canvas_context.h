#pragma once
// The values the page canvas needs each frame that do not live in the view:
// what the document's permissions allow and whether the active tool selects
// text. Computed once per frame so the canvas never reaches into the
// application state while it draws.

#include <cstdint>
#include <optional>

namespace desktop_ui::view {

struct CanvasSecurity {
    bool restrictions_in_force = false;
    std::uint32_t permissions = 0xFFFFFFFF;
};

struct CanvasPermissions {
    bool comments_allowed = false;
    bool forms_fillable = false;
    bool pages_assemblable = false;
    bool contents_modifiable = false;
    bool operator==(const CanvasPermissions&) const = default;
};

// All false while the document is not open in the engine.
CanvasPermissions canvas_permissions(bool engine_open,
                                     const std::optional<CanvasSecurity>& security);

// Whether the active tool (and, for the comment tool, its kind) selects text.
bool tool_selects_text(std::uint8_t tool, std::uint8_t comment_kind, bool form_filling);

}  // namespace desktop_ui::view
