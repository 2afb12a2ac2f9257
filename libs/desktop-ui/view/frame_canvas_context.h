#pragma once
// The values the page canvas needs each frame that do not live in the view:
// what the document's permissions allow and whether the active tool selects
// text. Computed once per frame so the canvas never reaches into the
// application state while it draws.

#include <cstdint>
#include <optional>
#include <string>

namespace kv::engine {
struct DocumentSession;
}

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

// The texts date stamps show: today's date with the date pattern setting (the
// default pattern when absent), and the author's stamp line with the time of
// day. Both follow the session's injected clock when it has one.
struct StampTexts {
    std::string date;
    std::string time;
};
StampTexts stamp_texts(const kv::engine::DocumentSession& session,
                       const std::optional<std::string>& date_pattern, const std::string& author);

}  // namespace desktop_ui::view
