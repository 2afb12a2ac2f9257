#pragma once
// The link tool on a page: the page's links outlined, a click selects a link,
// a double-click (or two clicks on the same link within half a second) asks
// for its properties, and a drag on empty page area draws the rectangle of a
// new link. The requests are taken by the document view, which opens the link
// properties dialog.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "desktop-ui/canvas/comment_hit.h"
#include "desktop-ui/canvas/select_input.h"

namespace desktop_ui::page_tools {

inline constexpr float kLinkHitGrow = 2.0f;
inline constexpr float kMinNewLinkPixels = 4.0f;
inline constexpr double kLinkDoubleClickSeconds = 0.5;

struct LinkRef {
    std::uint64_t page = 0;
    std::uint64_t link = 0;  // position among the page's annotations
    friend bool operator==(const LinkRef&, const LinkRef&) = default;
};

struct NewLinkRequest {
    std::uint64_t page = 0;
    std::array<double, 4> rect{};  // minimum and maximum corner, PDF points
};

struct LinkToolState {
    bool dragging = false;
    std::uint64_t drag_page = 0;
    Point drag_start;
    std::optional<NewLinkRequest> new_link;
    std::optional<LinkRef> selected;
    std::optional<LinkRef> last_click;
    double last_click_time = 0;
    std::optional<LinkRef> properties;
};

struct LinkToolPage {
    PageHitContext context;
    std::span<const kv::render::LinkEntry> links;  // this page's, in list order
    bool allowed = false;                          // content editing is allowed
};

struct LinkOutline {
    view::ScreenRect rect;
    bool selected = false;
};

struct LinkToolResult {
    bool took_pointer = false;
    bool over_link = false;  // pointing hand; else crosshair on the page
    bool on_page = false;
    std::vector<LinkOutline> outlines;
    std::optional<view::ScreenRect> new_rect;  // the rectangle being drawn
};

LinkToolResult link_tool_step(LinkToolState& state, const LinkToolPage& page,
                              const PagePointer& input);

}  // namespace desktop_ui::page_tools
