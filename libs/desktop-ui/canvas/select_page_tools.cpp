#include "desktop-ui/canvas/select_page_tools.h"

#include <algorithm>

namespace desktop_ui::page_tools {

namespace {

PageCursor from_area(AreaCursor c) {
    switch (c) {
        case AreaCursor::Crosshair:
            return PageCursor::Crosshair;
        case AreaCursor::NotAllowed:
            return PageCursor::NotAllowed;
        case AreaCursor::Unchanged:
            break;
    }
    return PageCursor::Unchanged;
}

PageCursor from_selection(SelectionCursor c) {
    switch (c) {
        case SelectionCursor::TextBeam:
            return PageCursor::TextBeam;
        case SelectionCursor::Crosshair:
            return PageCursor::Crosshair;
        case SelectionCursor::Unchanged:
            break;
    }
    return PageCursor::Unchanged;
}

PageHitContext hit_context(const PageToolsPage& page, const PageToolsGate& gate) {
    PageHitContext context;
    context.page = page.page;
    const auto& r = page.map.screen_rect;
    context.placement = {{r.min_x, r.min_y, r.max_x, r.max_y},
                         std::max(page.geometry.width, 1.0f),
                         std::max(page.geometry.height, 1.0f),
                         page.map.rotation};
    const auto& box = page.geometry.page_box;
    context.geometry = {box[0],
                        box[1],
                        box[2],
                        box[3],
                        page.geometry.width,
                        page.geometry.height,
                        page.geometry.rotation};
    context.read_only = gate.read_only;
    context.may_annotate = gate.may_annotate;
    return context;
}

}  // namespace

PageToolsFrame run_page_tools(PageToolsState& state, view::DocView& view, const PageToolsPage& page,
                              const PagePointer& input, const PageToolsGate& gate, bool dragged) {
    PageToolsFrame out;
    bool claimed = gate.pointer_taken;

    static const std::vector<kv::render::CommentEntry> kNoComments;
    CommentPageInput comment_page;
    comment_page.page = page.page;
    comment_page.map = page.map;
    comment_page.geometry = page.geometry;
    comment_page.text = page.text;
    comment_page.tool = gate.comment.tool;
    comment_page.allowed = gate.comment.active;
    comment_page.pointer_taken = claimed;
    comment_page.escape = gate.comment.escape;
    comment_page.enter = gate.comment.enter;
    comment_page.styles = gate.comment.styles;
    comment_page.author = gate.comment.author;
    comment_page.comments = page.comments ? *page.comments : kNoComments;
    if (gate.link_tool) {
        LinkToolPage link_page;
        link_page.context = hit_context(page, gate);
        if (page.links) link_page.links = *page.links;
        link_page.allowed = gate.link_editing_allowed;
        auto step = link_tool_step(state.link_tool, link_page, input);
        out.link_outlines = std::move(step.outlines);
        out.new_link = step.new_rect;
        if (step.over_link) {
            out.cursor = PageCursor::PointingHand;
        } else if (step.on_page) {
            out.cursor = PageCursor::Crosshair;
        }
        claimed = true;
    }
    if (gate.comments_selectable) {
        CommentSelectInput select;
        select.context = hit_context(page, gate);
        select.comments = comment_page.comments;
        select.select_tool = gate.select_tool;
        select.pointer_taken = claimed;
        select.gesture_running = state.comments.gesture.state != CommentGesture::kNone;
        auto step = comment_pointer_step(state.comment_drag, view, select, input);
        out.comment_outlines = std::move(step.outlines);
        out.comment_cursor = step.cursor;
        claimed = claimed || step.took_pointer;
    }
    if (gate.comment.active) {
        auto step = comment_page_step(state.comments, view, comment_page, input);
        if (step.cursor == CommentCursor::Crosshair) out.cursor = PageCursor::Crosshair;
        if (step.cursor == CommentCursor::TextBeam) out.cursor = PageCursor::TextBeam;
        out.comment = std::move(step.preview);
        claimed = claimed || step.took_pointer;
    }
    if (gate.rectangle == RectangleTool::ZoomOrSnapshot) {
        out.area = zoom_snapshot_step(state.zoom_drag, state.area, page.page, page.map, input);
        out.cursor = from_area(out.area.cursor);
        claimed = true;
    } else if (gate.rectangle == RectangleTool::Crop) {
        auto crop = crop_step(state.crop_drag, view, gate.crop_allowed, page.page, page.map,
                              page.geometry, input);
        out.area = std::move(crop.drawing);
        out.open_page_boxes = crop.open_page_boxes;
        out.cursor = from_area(out.area.cursor);
        claimed = true;
    }

    static const std::vector<kv::render::LinkEntry> kNoLinks;
    const auto& links = page.links ? *page.links : kNoLinks;
    const LinkPage link_page{page.page, page.map, page.geometry};
    const bool over_link = input.pointer && !gate.links.links_suspended &&
                           !gate.links.fill_sign_tool &&
                           pointer_over_link(links, link_page, *input.pointer);

    const SelectionPage selection_page{page.page, page.map, page.text, over_link};
    const auto cursor =
        text_selection_input(view, state.clicks, selection_page, input, gate.selection, claimed);
    if (out.cursor == PageCursor::Unchanged) out.cursor = from_selection(cursor);
    if (gate.comment.active) comment_markup_step(state.comments, view, comment_page, input);

    PickPage pick_page{page.page,     page.page_count, page.map,
                       page.geometry, page.placements, page.text};
    // The release of a second or third press in quick succession belongs to
    // word and line selection.
    const bool multi = input.toolkit_double_click ||
                       (state.clicks.click_count >= 2 &&
                        input.now - state.clicks.last_click_time <= input.double_click_seconds);
    // A click on a link follows the link and picks nothing under it.
    image_pick_step(state.pick, pick_page, input, gate.select_tool, claimed || over_link, multi);

    static const std::vector<std::string> kNoLabels;
    LinkGate link_gate = gate.links;
    link_gate.pointer_claimed = link_gate.pointer_claimed || claimed;
    if (link_hover_step(state.links, links, page.comments ? *page.comments : kNoComments,
                        page.page_labels ? *page.page_labels : kNoLabels, link_page, input,
                        link_gate)) {
        out.cursor = PageCursor::PointingHand;
    }

    out.text = text_overlays(view, page.page, page.map, page.text, dragged);
    out.pick = pick_outline(state.pick, pick_page);
    return out;
}

}  // namespace desktop_ui::page_tools
