#include "ui-imgui/view/frame_document_view.h"

#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "desktop-ui/canvas/select_page_tools.h"
#include "desktop-ui/translate.h"
#include "desktop-ui/view/frame_copy.h"
#include "desktop-ui/view/frame_document_facts.h"
#include "desktop-ui/view/frame_selection_bar.h"
#include "desktop-ui/view/frame_selection_keys.h"
#include "desktop-ui/view/frame_tools.h"
#include "desktop-ui/view/render_demands.h"
#include "desktop-ui/view/view_layout.h"
#include "desktop-ui/view/view_selection.h"
#include "desktop-ui/view/view_zoom.h"
#include "ui-imgui/comments/comment_draw.h"
#include "ui-imgui/look/look_context.h"
#include "ui-imgui/look/theme.h"
#include "ui-imgui/view/frame_overlays.h"
#include "ui-imgui/view/page_paint.h"

namespace ui_imgui {

namespace dv = desktop_ui::view;
namespace pt = desktop_ui::page_tools;

namespace {

// The comment tool that carries out an action of the text-selection bar.
std::uint8_t comment_tool_of(dv::SelectionAction action) {
    switch (action) {
        case dv::SelectionAction::Highlight:
            return pt::comment_tool::kHighlight;
        case dv::SelectionAction::Underline:
            return pt::comment_tool::kUnderline;
        case dv::SelectionAction::Strikethrough:
            return pt::comment_tool::kStrikeout;
        case dv::SelectionAction::ReplaceText:
            return pt::comment_tool::kReplace;
        default:
            return pt::comment_tool::kNote;
    }
}

std::optional<dv::Point> pointer_of(const ImGuiIO& io) {
    if (!ImGui::IsMousePosValid(&io.MousePos)) return std::nullopt;
    return dv::Point{io.MousePos.x, io.MousePos.y};
}

bool key_pressed(ImGuiKey key) {
    return ImGui::IsKeyPressed(ImGui::GetKeyIndex(key), false);
}

bool any_modifier(const ImGuiIO& io) {
    return io.KeyCtrl || io.KeyShift || io.KeyAlt || io.KeySuper;
}

std::vector<dv::WheelEvent> wheel_events(const DocumentViewInputs& in, const ImGuiIO& io) {
    if (in.wheel_events) return *in.wheel_events;
    if (io.MouseWheel == 0 && io.MouseWheelH == 0) return {};
    dv::WheelEvent e;
    e.dx = io.MouseWheelH;
    e.dy = io.MouseWheel;
    e.unit = dv::WheelUnit::Lines;
    e.phase = dv::WheelPhase::Move;
    e.ctrl = io.KeyCtrl;
    e.shift = io.KeyShift;
    e.alt = io.KeyAlt;
    e.command = io.KeySuper;
    return {e};
}

dv::ScreenRect rect_of(ImVec2 min, ImVec2 max) {
    return {min.x, min.y, max.x, max.y};
}

bool over(const dv::ScreenRect& r, const std::optional<dv::Point>& p) {
    return p && p->x >= r.min_x && p->x <= r.max_x && p->y >= r.min_y && p->y <= r.max_y;
}

// The canvas the view falls back on: the cached page images, scrolled by the
// frame's pan, touch-pad and keyboard movements.
std::vector<dv::RenderRequest> plain_canvas(const PagePaint& paint,
                                            const std::vector<std::uint64_t>& pages,
                                            const CanvasFrame& frame) {
    const float dx = -frame.pan.x - frame.fine_scroll.x;
    const float dy = -frame.pan.y - frame.fine_scroll.y + frame.key_scroll;
    if (dx != 0) ImGui::SetScrollX(ImGui::GetScrollX() + dx);
    if (dy != 0) ImGui::SetScrollY(ImGui::GetScrollY() + dy);
    if (frame.wheel_locked) {
        // An item that wants the wheel keeps the toolkit from scrolling the
        // area with it while the view scrolls by the fine movement itself.
        const ImVec2 keep = ImGui::GetCursorScreenPos();
        ImGui::SetCursorScreenPos({paint.visible.min_x, paint.visible.min_y});
        ImGui::InvisibleButton("wheel-lock", {std::max(paint.visible.width(), 1.0f),
                                              std::max(paint.visible.height(), 1.0f)});
        ImGui::SetItemUsingMouseWheel();
        ImGui::SetCursorScreenPos(keep);
    }
    return paint_cached_pages(paint, pages);
}

// The grid the view falls back on: page cells in rows, each the page's
// thumbnail or a blank sheet; a double click opens the page.
GridReport plain_grid(dv::DocView& view, const std::vector<dv::ViewPage>& pages,
                      const GridFrame& f) {
    GridReport report;
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    const float avail = std::max(ImGui::GetContentRegionAvail().x, f.cell_size.x);
    const auto columns = std::max<std::size_t>(1, static_cast<std::size_t>(avail / f.cell_size.x));
    ImDrawList* list = ImGui::GetWindowDrawList();
    for (std::size_t p = 0; p < pages.size(); ++p) {
        const ImVec2 min{origin.x + static_cast<float>(p % columns) * f.cell_size.x,
                         origin.y + static_cast<float>(p / columns) * f.cell_size.y};
        const ImVec2 max{min.x + f.cell_size.x, min.y + f.cell_size.y};
        report.cells.push_back({p, rect_of(min, max)});
        if (f.anchor && f.anchor->first == p) {
            ImGui::SetScrollY(ImGui::GetScrollY() + (min.y - ImGui::GetWindowPos().y) -
                              f.anchor->second);
        }
        if (!ImGui::IsRectVisible(min, max)) continue;
        const ImVec2 sheet_min{min.x + 22, min.y + 22}, sheet_max{max.x - 22, max.y - 66};
        list->AddRectFilled(sheet_min, sheet_max, IM_COL32_WHITE);
        if (auto it = view.thumbnails.find(p);
            it != view.thumbnails.end() && !it->second.texture.empty()) {
            const dv::PageScreenMap map{rect_of(sheet_min, sheet_max), pages[p].width,
                                        pages[p].height, view.rotation};
            paint_page_image(list, map, it->second.texture);
        }
        if (view.selected_pages.count(p)) {
            list->AddRect(sheet_min, sheet_max,
                          look::to_toolkit_colour(look::current_theme().accent), 0, 0, 3);
        }
        const std::string label = std::to_string(p + 1);
        list->AddText(
            {(min.x + max.x) * 0.5f - ImGui::CalcTextSize(label.c_str()).x * 0.5f, max.y - 56},
            look::to_toolkit_colour(look::current_theme().text), label.c_str());
        report.shown.push_back({p, (sheet_max.x - sheet_min.x) * f.pixels_per_point});
        if (ImGui::IsMouseHoveringRect(min, max) && ImGui::IsWindowHovered()) {
            if (ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left))
                report.open_page = p;
            else if (ImGui::IsMouseClicked(ImGuiMouseButton_Left)) {
                const ImGuiIO& io = ImGui::GetIO();
                dv::click_page(view, p, {io.KeyShift, io.KeyCtrl}, false);
            }
        }
    }
    const std::size_t rows = (pages.size() + columns - 1) / columns;
    ImGui::Dummy(
        {static_cast<float>(columns) * f.cell_size.x, static_cast<float>(rows) * f.cell_size.y});
    return report;
}

void organise_body(dv::DocView& view, const DocumentViewInputs& in, const FrameHooks& hooks,
                   bool keyboard_free, DocumentViewOutcome& out) {
    const ImGuiIO& io = ImGui::GetIO();
    const bool can = dv::can_reorganise(
        in.security.engine_open,
        dv::ReorganiseSecurity{in.security.restrictions_in_force, in.security.permissions});
    const look::ThemePalette theme = look::current_theme();

    // The two strips.
    if (hooks.organise_strips) {
        hooks.organise_strips(view, keyboard_free, can);
    } else {
        ImGui::PushStyleColor(ImGuiCol_ChildBg, look::to_toolkit_vec4(theme.sunken_bg));
        ImGui::BeginChild("organise-strip", {0, 30}, false, ImGuiWindowFlags_NoScrollbar);
        ImGui::SetCursorPos({16, 8});
        const std::string text =
            view.selected_pages.empty()
                ? desktop_ui::fill_placeholders(desktop_ui::tr("Page {p} of {n}"),
                                                {{"p", std::to_string(view.current_page + 1)},
                                                 {"n", std::to_string(view.page_count)}})
                : desktop_ui::plural(view.selected_pages.size(), desktop_ui::tr("1 page selected"),
                                     desktop_ui::tr("{n} pages selected"));
        ImGui::TextUnformatted(text.c_str());
        ImGui::EndChild();
        ImGui::PopStyleColor();
    }

    // Keyboard commands.
    dv::OrganiseKeys keys;
    if (io.KeyCtrl && !io.KeyAlt) {
        keys.copy = key_pressed(ImGuiKey_C);
        keys.cut = key_pressed(ImGuiKey_X);
        keys.paste = key_pressed(ImGuiKey_V);
    }
    if (!any_modifier(io)) {
        keys.delete_key = key_pressed(ImGuiKey_Delete);
        keys.backspace = key_pressed(ImGuiKey_Backspace);
        keys.escape = key_pressed(ImGuiKey_Escape);
    }
    out.page_command = dv::organise_keys(view, can, keyboard_free, io.WantTextInput, keys).command;

    // Grid area and panning.
    const ImVec2 grid_min = ImGui::GetCursorScreenPos();
    const ImVec2 avail = ImGui::GetContentRegionAvail();
    const ImVec2 grid_max{grid_min.x + avail.x, grid_min.y + avail.y};
    const dv::ScreenRect grid_area = rect_of(grid_min, grid_max);
    view.viewport_rect = grid_area;
    dv::Point pan;
    if (keyboard_free) {
        pan = dv::update_middle_pan(
            view.middle_pan,
            {.accepts_input = true,
             .window_focused = in.window_focused,
             .held = io.MouseDown[2],
             .pressed = io.MouseClicked[2],
             .released = io.MouseReleased[2],
             .pointer = pointer_of(io),
             .press_position = dv::Point{io.MouseClickedPos[2].x, io.MouseClickedPos[2].y},
             .claimed_elsewhere = !ImGui::IsWindowHovered(ImGuiHoveredFlags_ChildWindows),
             .area = grid_area});
    } else {
        view.middle_pan.active = false;
        view.middle_pan.involved = false;
    }

    GridFrame frame;
    const dv::Point cell = dv::grid_cell_size(view.grid_zoom);
    frame.cell_size = {cell.x, cell.y};
    frame.can_reorganise = can;
    frame.pan_involved = view.middle_pan.involved;
    frame.pan = pan;
    frame.anchor = view.grid_zoom_anchor;
    view.grid_zoom_anchor.reset();
    frame.drag_released = ImGui::IsMouseReleased(ImGuiMouseButton_Left);
    frame.pixels_per_point = in.pixels_per_logical;

    const std::string id = "organise-grid-" + std::to_string(view.doc_id);
    ImGui::BeginChild(id.c_str(), avail, false);
    if (pan.x != 0) ImGui::SetScrollX(ImGui::GetScrollX() - pan.x);
    if (pan.y != 0) ImGui::SetScrollY(ImGui::GetScrollY() - pan.y);
    GridReport report = hooks.organise_grid ? hooks.organise_grid(view, in.pages, frame)
                                            : plain_grid(view, in.pages, frame);
    ImGui::EndChild();

    const auto pointer = pointer_of(io);
    const bool pointer_over = over(grid_area, pointer);
    view.file_drop_target.reset();
    if (pointer_over && can)
        view.file_drop_target = dv::grid_insertion_index(report.cells, *pointer);
    if (in.files_hovering && can) {
        draw_drop_indicator(
            ImGui::GetWindowDrawList(),
            dv::drop_indicator(report.cells, view.file_drop_target, pointer, pointer_over),
            grid_min, grid_max);
    }
    if (view.middle_pan.active) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);

    const float factor =
        io.KeyCtrl && io.MouseWheel != 0 ? std::pow(kCtrlWheelZoomStep, io.MouseWheel) : 1.0f;
    if (dv::update_grid_zoom(view, {.wheel_factor = factor,
                                    .pointer_over_grid = pointer_over,
                                    .pan_involved = view.middle_pan.involved,
                                    .pointer = pointer,
                                    .grid_area = grid_area,
                                    .cells = report.cells})) {
        out.repaint_after = 0;
    }
    dv::keep_grid_images(view, report.shown, in.pages, in.pixels_per_logical, report.demands);
    if (report.open_page) dv::open_page_from_grid(view, *report.open_page);
}

}  // namespace

DocumentViewInputs document_view_inputs(const desktop_ui::AppState& state, std::size_t tab) {
    DocumentViewInputs in;
    if (tab >= state.tabs.size()) return in;
    // The tool the toolbar or a command chose.
    in.tools.active_tool = state.quick_tool;
    in.tools.active_tool_kind = state.quick_tool_detail;
    const auto* document = desktop_ui::find_app_document(state, state.tabs[tab].doc_id);
    if (!document) return in;
    dv::FrameDocumentFacts facts = dv::frame_document_facts(*document);
    in.pages = std::move(facts.pages);
    in.status = std::move(facts.status);
    in.security = {facts.engine_open, facts.restrictions_in_force, facts.permissions};
    in.document_name = facts.name;
    in.links = dv::document_link_services(*document);
    return in;
}

DocumentViewOutcome document_view(desktop_ui::AppState& state, std::size_t tab,
                                  const DocumentViewInputs& in, const FrameHooks& hooks,
                                  dv::LinkPrompts& prompts) {
    DocumentViewOutcome out;
    out.tool = in.tools.active_tool;
    const ImGuiIO& io = ImGui::GetIO();
    const look::ThemePalette theme = look::current_theme();

    // Tab, document, no pages, print previews.
    const dv::FrameStart start = dv::begin_document_frame(state, tab);
    out.body = start.body;
    dv::DocView& view = state.tabs[tab];
    if (start.body == dv::FrameBody::Nothing) return out;
    if (start.body == dv::FrameBody::NoPages) {
        ImGui::TextUnformatted(std::string(desktop_ui::tr(dv::kNoPagesText)).c_str());
        return out;
    }

    // Mode flags and the information bar.
    const bool form_filling = dv::form_filling_mode(in.tools);
    const bool text_editing = dv::text_editing_mode(in.tools, false);
    if (auto bar = dv::choose_info_bar(view, in.status)) {
        if (auto click = draw_info_bar(*bar, view.doc_id)) {
            out.info_bar = dv::apply_info_bar_click(state, view, *click, in.document_name);
        }
    }
    const bool keyboard_free = dv::keyboard_free(state, in.universal_search_focused);

    if (start.body == dv::FrameBody::Organise) {
        organise_body(view, in, hooks, keyboard_free, out);
        return out;
    }

    // Page area: measure, fit and lay out.
    const ImVec2 region_min = ImGui::GetCursorScreenPos();
    const ImVec2 avail = ImGui::GetContentRegionAvail();
    const ImVec2 region_max{region_min.x + avail.x, region_min.y + avail.y};
    const dv::ScreenRect available = rect_of(region_min, region_max);
    view.viewport_width = avail.x;
    view.viewport_height = avail.y;
    const auto pointer = pointer_of(io);
    const bool in_view_layer = ImGui::IsWindowHovered(ImGuiHoveredFlags_ChildWindows);

    dv::fit_zoom(view, in.pages, std::max(avail.x, 64.0f), std::max(avail.y, 64.0f));

    // Gestures: zoom about the pointer, middle-button panning, wheel.
    const float ctrl_factor =
        io.KeyCtrl && io.MouseWheel != 0 ? std::pow(kCtrlWheelZoomStep, io.MouseWheel) : 1.0f;
    dv::gesture_zoom(view, {.factor = in.pinch_factor.value_or(ctrl_factor),
                            .input_held_elsewhere = !keyboard_free,
                            .window_focused = in.window_focused,
                            .pointer = pointer,
                            .available = available});
    const dv::Point pan = dv::update_middle_pan(
        view.middle_pan,
        {.accepts_input = keyboard_free,
         .window_focused = in.window_focused,
         .held = io.MouseDown[2],
         .pressed = io.MouseClicked[2],
         .released = io.MouseReleased[2],
         .pointer = pointer,
         .press_position = dv::Point{io.MouseClickedPos[2].x, io.MouseClickedPos[2].y},
         .claimed_elsewhere = !in_view_layer,
         .area = available});
    const dv::ViewLayout layout = dv::layout_pages(view, in.pages);
    const bool over_view = in_view_layer && over(available, pointer);
    const bool turn_allowed = dv::wheel_turn_allowed(
        view, layout, {avail.y, view.middle_pan.involved, keyboard_free, over_view});
    const auto wheel = wheel_events(in, io);
    if (!view.continuous) dv::feed_wheel_page_turns(view, wheel, in.now, turn_allowed);
    const dv::FineScroll fine = dv::fine_scroll(view, wheel, over_view, turn_allowed, in.now);

    // Frame context for the canvas.
    CanvasFrame canvas;
    canvas.pan = pan;
    canvas.fine_scroll = fine.movement;
    canvas.key_scroll = start.key_scroll;
    canvas.wheel_locked = fine.cancel_toolkit_scroll;
    canvas.keyboard_free = keyboard_free;
    canvas.form_filling = form_filling;
    canvas.text_editing = text_editing;
    canvas.selects_text =
        dv::tool_selects_text(in.tools.active_tool, in.tools.active_tool_kind, form_filling);
    canvas.tool = in.tools.active_tool;
    canvas.permissions = dv::canvas_permissions(
        in.security.engine_open,
        dv::CanvasSecurity{in.security.restrictions_in_force, in.security.permissions});

    // The scroll area with the canvas.
    CanvasReport report;
    const PagePainter painter = [&](const PagePaint& paint,
                                    const std::vector<std::uint64_t>& pages) {
        return hooks.page_canvas ? hooks.page_canvas(paint, pages, canvas, report)
                                 : plain_canvas(paint, pages, canvas);
    };
    ScrollAreaOptions options;
    options.pixels_per_logical = in.pixels_per_logical;
    options.now = in.now;
    options.panning = view.middle_pan.involved;
    options.hand_tool = in.tools.active_tool == dv::frame_tool::kHand;
    ScrollAreaFrame area = document_scroll_area(view, in.pages, options, painter);
    if (area.repaint_after) out.repaint_after = area.repaint_after;
    // The render demands of the drawn pages, their texts when needed, once
    // the pointer has settled.
    dv::DemandFrame demand_frame;
    demand_frame.canvas_demands = std::move(area.demands);
    demand_frame.visible_pages = area.drawn_pages;
    if (pointer) {
        demand_frame.pointer_x = pointer->x;
        demand_frame.pointer_y = pointer->y;
    }
    demand_frame.now = in.now;
    demand_frame.hand_tool = options.hand_tool;
    if (auto repaint = dv::fill_render_demands(view, demand_frame)) {
        out.repaint_after = out.repaint_after ? std::min(*out.repaint_after, *repaint) : *repaint;
    }
    if (view.middle_pan.active) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);

    // Overlays above the pages.
    const dv::SelectionBarInputs bar_in{
        in.tools.active_tool, keyboard_free,
        ImGui::IsMouseDragging(ImGuiMouseButton_Left) ||
            (io.MouseDown[0] && io.MouseDownDuration[0] > io.MouseDoubleClickTime),
        available};
    if (auto at = dv::selection_bar_placement(view, bar_in)) {
        const bool comments = canvas.permissions.comments_allowed;
        const auto buttons = dv::selection_bar_buttons(comments, true);
        const auto action = draw_selection_bar(*at, buttons, view.doc_id);
        if (action == dv::SelectionAction::Copy) {
            if (auto text = dv::selection_bar_copy(view)) ImGui::SetClipboardText(text->c_str());
        } else if (action && comments) {
            if (!view.page_tools) view.page_tools = std::make_shared<pt::PageToolsState>();
            pt::comment_from_selection(view.page_tools->comments, view, in.pages,
                                       comment_tool_of(*action), state.settings.comment_styles,
                                       state.settings.author);
        }
    }
    comment_composer(view, in.pages, state.settings.comment_styles, state.settings.author);
    if (report.hover_tip) draw_hover_tip(report.hover_tip->text, report.hover_tip->point);
    if (view.find_open && !view.find_in_search_panel && hooks.find_bar_contents) {
        draw_find_bar_area(region_min, region_max, theme.dark,
                           [&] { hooks.find_bar_contents(view, view.page_count); });
    }

    // Actions reported by the canvas and the overlays.
    const std::optional<kv::engine::EditKind> pending_at_start =
        view.pending_edit ? std::optional(view.pending_edit->kind) : std::nullopt;
    dv::SelectionKeys keys;
    keys.keyboard_free = !io.WantTextInput;
    keys.any_modifier = any_modifier(io);
    if (keyboard_free && !keys.any_modifier) {
        keys.escape = key_pressed(ImGuiKey_Escape);
        keys.delete_key = key_pressed(ImGuiKey_Delete) || key_pressed(ImGuiKey_Backspace);
    }
    out.tool = dv::apply_selection_keys(view, keys,
                                        {.tool = in.tools.active_tool,
                                         .comments_allowed = canvas.permissions.comments_allowed,
                                         .canvas_requests_default = report.requests_default_tool,
                                         .added_text_confirmed = report.added_text_confirmed,
                                         .pending_at_start = pending_at_start});
    if (report.link)
        dv::apply_link_activation(state, view, in.pages, prompts, *report.link, in.links);
    const std::optional<dv::CopySecurity> copy_security =
        in.security.engine_open ? std::optional(dv::CopySecurity{in.security.restrictions_in_force,
                                                                 in.security.permissions})
                                : std::nullopt;
    if (report.finished_drag) {
        dv::apply_finished_drag(state, view, out.tool, *report.finished_drag, copy_security,
                                in.copy_page_area);
    }
    // Ctrl+C copies the selected page text (a focused text field keeps its own copy).
    const bool copy_event = io.KeyCtrl && !io.KeyAlt && key_pressed(ImGuiKey_C);
    if (auto text = dv::copy_selection_on_copy_event(state, tab, copy_event, io.WantTextInput,
                                                     copy_security)) {
        ImGui::SetClipboardText(text->c_str());
    }

    // The quick bar floats over the page area's top-left corner.
    if (hooks.quick_bar_contents) {
        ImGui::SetNextWindowPos({region_min.x + 14, region_min.y + 14});
        ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, {12, 12});
        ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 6);
        ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 1);
        ImGui::Begin("quick-bar", nullptr,
                     ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                         ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_AlwaysAutoResize);
        hooks.quick_bar_contents(region_min, region_max);
        ImGui::End();
        ImGui::PopStyleVar(3);
    }

    // A linked PDF waits until every other request of the frame was served.
    if (report.link) {
        if (const auto* linked = std::get_if<dv::LinkActivation::LinkedPdf>(&report.link->action))
            dv::follow_linked_pdf(state, view, prompts, *linked, in.links);
    }
    return out;
}

}  // namespace ui_imgui
