#pragma once
// What the text layer paints over one page: the find hits (the current one
// in its own colour), then the selection with its caret and, while a block is
// dragged, its outline. Screen rectangles and premultiplied colours; the
// drawing library only paints them.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "desktop-ui/canvas/select_mapping.h"
#include "desktop-ui/view/doc_view.h"
#include "render/text/text_types.h"

namespace desktop_ui::page_tools {

using Rgba = std::array<std::uint8_t, 4>;  // premultiplied

inline constexpr Rgba kFindHitColour{90, 76, 0, 90};
inline constexpr Rgba kCurrentFindHitColour{110, 60, 0, 110};
inline constexpr Rgba kSelectionColour{16, 34, 66, 70};
inline constexpr Rgba kBlockOutlineColour{58, 123, 240, 255};
inline constexpr float kFindHitGrow = 1.0f;
inline constexpr float kFindHitRounding = 2.0f;
inline constexpr float kSelectionRounding = 1.0f;

struct FilledRect {
    view::ScreenRect rect;
    Rgba colour{};
    float rounding = 0;
};

struct ScreenLine {
    Point from, to;
};

struct TextOverlays {
    std::vector<FilledRect> fills;          // hits first, then the selection
    std::optional<ScreenLine> caret;        // drawn 1 point wide in the text colour
    std::optional<view::ScreenRect> block;  // stroked 1 point in kBlockOutlineColour
};

// The find hits of a page: every hit of `view.find_hits` on the page, one
// rectangle per run of a line, grown by 1. Nothing while the find bar is
// closed (its hits are then stale).
void add_find_hits(TextOverlays& out, const view::DocView& view, std::uint64_t page,
                   const PageMapping& map, const kv::render::PageText& text);

// The find hits and the selection of a page whose text is `text` (null: not
// cached, nothing is painted). `dragged`: the page is being dragged this frame.
TextOverlays text_overlays(const view::DocView& view, std::uint64_t page, const PageMapping& map,
                           const kv::render::PageText* text, bool dragged);

// The text the view's selection copies; none when there is no selection, its
// page's text is no longer cached, or it covers nothing.
std::optional<std::string> view_selected_text(const view::DocView& view);

// The refusal shown when the document's security settings forbid copying.
std::string copy_not_allowed_message();

// Copying is refused for an encrypted document whose permission value lacks
// the copy bit.
bool copy_allowed(bool encrypted, std::uint32_t permissions);

// The copy event: the text to put on the clipboard, or the refusal for the
// status line. Neither when nothing is selected.
struct CopyOutcome {
    std::optional<std::string> text;
    std::optional<std::string> refusal;
};
CopyOutcome copy_selected_text(const view::DocView& view, bool encrypted,
                               std::uint32_t permissions);

}  // namespace desktop_ui::page_tools
