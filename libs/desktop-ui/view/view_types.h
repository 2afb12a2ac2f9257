#pragma once
// Small records of the document view: screen rectangles, the page list entry
// the view reads, and the one-shot position requests a frame consumes.

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace desktop_ui::view {

// Logical pixels of the interface; min is not above max unless empty.
struct ScreenRect {
    float min_x = 0, min_y = 0, max_x = 0, max_y = 0;

    static constexpr ScreenRect empty() {
        constexpr float inf = std::numeric_limits<float>::infinity();
        return {inf, inf, -inf, -inf};
    }
    bool is_empty() const { return !(min_x < max_x) && !(min_y < max_y); }
    float width() const { return max_x - min_x; }
    float height() const { return max_y - min_y; }
    bool operator==(const ScreenRect&) const = default;
};

// One page of the document's page list, as the view reads it.
struct ViewPage {
    // Lower-left x, lower-left y, upper-right x, upper-right y in PDF user space.
    std::array<float, 4> page_box{0, 0, 612, 792};
    // Displayed size in points, the page's own rotation applied.
    float width = 612;
    float height = 792;
    // The page's own rotation, degrees clockwise.
    std::uint16_t rotation = 0;
    bool operator==(const ViewPage&) const = default;
};

// Brings a point of a page (a fraction of its height) to the top of the view.
struct ScrollRequest {
    std::uint64_t page = 0;
    float fraction = 0;
    bool operator==(const ScrollRequest&) const = default;
};

// After the next layout, the page point (fractions of the page's screen
// rectangle from its top-left corner, not clamped) appears at `offset` from
// the viewport's top-left corner.
struct ZoomFocus {
    std::uint64_t page = 0;
    float fx = 0, fy = 0;
    float offset_x = 0, offset_y = 0;
    bool operator==(const ZoomFocus&) const = default;
};

// Where a followed link or bookmark lands: fractions of the displayed page,
// either of which may be absent.
struct LinkAnchor {
    std::optional<float> fx;
    std::optional<float> fy;
    std::uint64_t page = 0;
    float offset_x = 0, offset_y = 0;
    bool operator==(const LinkAnchor&) const = default;
};

// A rectangle of a page drawn over it and faded out after it was first drawn.
struct FlashHighlight {
    std::array<float, 4> rect{};  // x0, y0, x1, y1 in PDF user space
    std::uint64_t page = 0;
    std::optional<double> first_drawn;  // seconds of the input clock
};

struct PageRect {
    std::uint64_t page = 0;
    ScreenRect rect;
    bool operator==(const PageRect&) const = default;
};

// A page laid out this frame.
struct PageOnScreen {
    std::uint64_t page = 0;
    ScreenRect rect;
    float scale = 0;  // logical pixels per point
    std::uint16_t rotation = 0;
    bool operator==(const PageOnScreen&) const = default;
};

// Panning the page area by dragging with the middle mouse button.
struct MiddlePan {
    bool active = false;
    float last_x = 0, last_y = 0;
    // The middle button was held, pressed or released this frame, or a pan runs;
    // the scroll bars hide meanwhile.
    bool involved = false;
};

enum class EdgeState : std::uint8_t { No = 0, Yes = 1, Unknown = 2 };

// What the last frame's scroll area saw.
struct ScrollEdges {
    std::uint64_t first_page = 0;
    EdgeState at_top = EdgeState::Unknown;
    bool at_bottom = false;
};

// A selection on one page's extracted text.
struct TextSelection {
    enum class Kind : std::uint8_t { CharRange, GlyphRange, Block };
    Kind kind = Kind::CharRange;
    // Character or glyph indexes, inclusive, in either order.
    std::uint64_t first = 0;
    std::uint64_t last = 0;
    // Block: x0, y0, x1, y1 of the displayed page, points from its top-left.
    std::array<float, 4> block{};
    bool operator==(const TextSelection&) const = default;
};

struct PageTextSelection {
    TextSelection selection;
    std::uint64_t page = 0;
};

// One match of the find bar: the page and the match's character range.
struct FindHit {
    std::uint64_t page = 0;
    std::uint64_t first = 0;
    std::uint64_t end = 0;
    bool operator==(const FindHit&) const = default;
};

struct SelectedComment {
    std::uint64_t page = 0;
    std::uint64_t annotation = 0;
    bool operator==(const SelectedComment&) const = default;
};

// Four points (x, y) in a page's PDF user space.
using Quad = std::array<double, 8>;

}  // namespace desktop_ui::view
