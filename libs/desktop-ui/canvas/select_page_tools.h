#pragma once
// All page tools of this layer for one drawn page, in the order the canvas
// runs them: pointer handling (rectangle tools, image picking, text
// selection, links) and what to draw over the page. The per-view state that
// the tools keep between frames is one record.

#include <cstdint>
#include <optional>
#include <vector>

#include "desktop-ui/canvas/area_tools.h"
#include "desktop-ui/canvas/comment_create.h"
#include "desktop-ui/canvas/comment_select.h"
#include "desktop-ui/canvas/image_pick.h"
#include "desktop-ui/canvas/link_hover.h"
#include "desktop-ui/canvas/link_tool.h"
#include "desktop-ui/canvas/select_input.h"
#include "desktop-ui/canvas/select_overlay.h"

namespace desktop_ui::page_tools {

// What the page tools of one view keep between frames.
struct PageToolsState {
    SelectionClicks clicks;
    ImagePick pick;
    AreaDrag zoom_drag;  // zoom and snapshot tools
    AreaDrag crop_drag;
    std::optional<AreaResult> area;  // taken by the document view after the canvas
    LinkSlots links;                 // emptied by the document view at the start of a frame
    CommentTools comments;
    CommentDrag comment_drag;
    LinkToolState link_tool;
};

// The comment tool as the page tools see it.
struct CommentGate {
    bool active = false;  // the comment tool is current and annotating is allowed
    std::uint8_t tool = 0;
    bool escape = false;
    bool enter = false;
    std::span<const CommentStyle> styles;
    const std::string* author = nullptr;
};

enum class RectangleTool : std::uint8_t { None, ZoomOrSnapshot, Crop };

// The current tool as the page tools see it.
struct PageToolsGate {
    SelectionGate selection;
    LinkGate links;
    RectangleTool rectangle = RectangleTool::None;
    bool crop_allowed = false;   // the crop gate of the tab
    bool select_tool = false;    // image picking runs in the default tool only
    bool pointer_taken = false;  // a comment tool or the selected comment took the pointer
    CommentGate comment;
    // Existing comments may be selected (and, in the default tool, moved).
    bool comments_selectable = false;
    bool may_annotate = false;
    bool read_only = false;
    // The link tool is current; content editing is allowed.
    bool link_tool = false;
    bool link_editing_allowed = false;
};

struct PageToolsPage {
    std::uint64_t page = 0;
    std::uint64_t page_count = 0;
    PageMapping map;
    view::ViewPage geometry;
    const kv::render::PageText* text = nullptr;  // null: not cached
    const std::vector<Placement>* placements = nullptr;
    const std::vector<kv::render::LinkEntry>* links = nullptr;
    const std::vector<kv::render::CommentEntry>* comments = nullptr;
    const std::vector<std::string>* page_labels = nullptr;
};

enum class PageCursor : std::uint8_t { Unchanged, TextBeam, Crosshair, PointingHand, NotAllowed };

struct PageToolsFrame {
    PageCursor cursor = PageCursor::Unchanged;
    TextOverlays text;                     // after the page image
    std::optional<view::ScreenRect> pick;  // after the tools' overlays
    AreaDrawing area;
    bool open_page_boxes = false;           // the crop tool's double-click
    std::optional<CommentPreview> comment;  // the shape being drawn
    CommentOutlines comment_outlines;       // hover and selection of existing comments
    CommentPointerCursor comment_cursor = CommentPointerCursor::Unchanged;
    std::vector<LinkOutline> link_outlines;  // the link tool's
    std::optional<view::ScreenRect> new_link;
};

// Runs the page tools on one page; `dragged`: the page is being dragged.
PageToolsFrame run_page_tools(PageToolsState& state, view::DocView& view, const PageToolsPage& page,
                              const PagePointer& input, const PageToolsGate& gate, bool dragged);

}  // namespace desktop_ui::page_tools
