#include "ui-imgui/view/frame_canvas.h"

#include <imgui_internal.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "desktop-ui/app/open_documents.h"
#include "desktop-ui/canvas/area_tool_choice.h"
#include "desktop-ui/canvas/link_run.h"
#include "desktop-ui/canvas/select_page_tools.h"
#include "desktop-ui/comments/attach_file.h"
#include "desktop-ui/dialogs/dialog_host.h"
#include "desktop-ui/view/frame_tools.h"
#include "ui-imgui/canvas/page_tools_draw.h"
#include "ui-imgui/comments/comment_draw.h"

namespace ui_imgui {

namespace dv = desktop_ui::view;
namespace pt = desktop_ui::page_tools;

namespace {

template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

bool inside(const dv::ScreenRect& r, ImVec2 p) {
    return p.x >= r.min_x && p.x <= r.max_x && p.y >= r.min_y && p.y <= r.max_y;
}

}  // namespace

dv::LinkActivation link_activation_of(const kv::render::LinkTarget& target) {
    using Activation = dv::LinkActivation;
    return std::visit(
        Overloaded{
            [](const kv::render::Destination& d) {
                return Activation{Activation::GoTo{d.page, pt::view_destination(d.view)}};
            },
            [](const std::string& uri) { return Activation{Activation::Address{uri}}; },
            [](const kv::render::LayerStateAction& layers) {
                return Activation{Activation::Layers{layers}};
            },
            [](const kv::render::RemoteGoTo& remote) {
                Activation::LinkedPdf linked{remote.file, 0, {}};
                if (const auto* at =
                        std::get_if<kv::render::RemoteExplicitDestination>(&remote.destination)) {
                    linked.page = at->page;
                    linked.destination = pt::view_destination(at->view);
                }
                return Activation{std::move(linked)};
            },
            [](const kv::render::LinkOther& other) {
                return Activation{Activation::Unsupported{other.action}};
            },
        },
        target);
}

PageCanvasHook document_page_canvas(desktop_ui::AppState& state, std::size_t tab,
                                    CanvasServices& services, float pixels_per_point,
                                    std::uint32_t max_texture_side, std::function<double()> clock) {
    return [&state, tab, &services, pixels_per_point, max_texture_side, clock = std::move(clock)](
               const PagePaint& paint, const std::vector<std::uint64_t>& pages,
               const CanvasFrame& frame, CanvasReport& report) {
        dv::DocView& view = *paint.view;
        // The view's own scrolling: panning, fine wheel movement, keys.
        const float dx = -frame.pan.x - frame.fine_scroll.x;
        const float dy = -frame.pan.y - frame.fine_scroll.y + frame.key_scroll;
        if (dx != 0) ImGui::SetScrollX(ImGui::GetScrollX() + dx);
        if (dy != 0) ImGui::SetScrollY(ImGui::GetScrollY() + dy);

        // One input item over the whole content, read by every page tool.
        const bool hand = frame.tool == dv::frame_tool::kHand;
        CanvasAreaInputs area_in;
        area_in.content_size = {paint.layout->content_width, paint.layout->band_height};
        area_in.hand_tool = hand;
        ImGui::SetCursorScreenPos({paint.origin_x, paint.origin_y + paint.layout->band_top});
        const CanvasResponse response = canvas_area(area_in);
        // An item that wants the wheel keeps the toolkit from scrolling the
        // area while the view scrolls by the fine movement itself.
        if (frame.wheel_locked) ImGui::SetItemUsingMouseWheel();

        CanvasMemory& memory = services.memory[view.doc_id];
        auto requests = canvas_page_painter(memory, services.look, pixels_per_point,
                                            max_texture_side, clock)(paint, pages);

        if (!view.page_tools) view.page_tools = std::make_shared<pt::PageToolsState>();
        pt::PageToolsState& tools = *view.page_tools;
        tools.links = {};
        const auto* document = desktop_ui::find_app_document(state, view.doc_id);
        if (hand || !document) return requests;

        pt::PageToolsGate gate;
        const bool select_tool = frame.tool == dv::frame_tool::kDefault;
        gate.selection = {frame.selects_text,
                          frame.tool == dv::frame_tool::byte_of(desktop_ui::ToolKind::ColumnSelect),
                          select_tool};
        gate.links.select_tool = select_tool;
        gate.select_tool = select_tool;
        gate.rectangle = pt::rectangle_tool_of(frame.tool);
        gate.crop_allowed =
            gate.rectangle == pt::RectangleTool::Crop && pt::crop_allowed_in_tab(state, tab);
        const ImGuiIO& keys_io = ImGui::GetIO();
        gate.comment.active =
            frame.tool == dv::frame_tool::kComment && frame.permissions.comments_allowed;
        gate.comment.tool = state.quick_tool_detail;
        if (gate.comment.active && !keys_io.WantTextInput) {
            gate.comment.escape = tools.comments.gesture.state != pt::CommentGesture::kNone &&
                                  ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false);
            gate.comment.enter = ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter), false);
        }
        gate.comments_selectable = true;
        gate.link_tool = frame.tool == dv::frame_tool::kLink;
        gate.link_editing_allowed = frame.permissions.contents_modifiable;
        gate.may_annotate = frame.permissions.comments_allowed;
        gate.read_only = document->doc.read_only_reason.has_value();
        gate.comment.styles = state.settings.comment_styles;
        gate.comment.author = &state.settings.author;
        // After Escape dropped a shape nothing new starts until the buttons are up.
        if (tools.comments.wait_for_release &&
            std::none_of(std::begin(keys_io.MouseDown), std::end(keys_io.MouseDown),
                         [](bool down) { return down; }))
            tools.comments.wait_for_release = false;

        // The page tools count a click when the button comes up without a
        // drag, as a button does.
        const bool released_in_place =
            response.drag_stopped && !ImGui::IsMouseDragPastThreshold(ImGuiMouseButton_Left);
        pt::PagePointer pointer = page_pointer_from_toolkit(
            {released_in_place, response.drag_started, response.dragging, response.drag_stopped});
        pointer.secondary_clicked = response.secondary_clicked;
        const ImGuiIO& io = ImGui::GetIO();
        const ImU32 text_colour = ImGui::GetColorU32(ImGuiCol_Text);
        pt::PageCursor cursor = pt::PageCursor::Unchanged;
        pt::CommentPointerCursor comment_cursor = pt::CommentPointerCursor::Unchanged;
        std::vector<pt::PageToolsFrame> drawn;
        std::vector<kv::render::LinkEntry> links;
        std::vector<kv::render::CommentEntry> comments;
        for (const auto& shown : view.pages_on_screen) {
            if (shown.page >= paint.pages->size()) continue;
            const dv::ViewPage& geometry = (*paint.pages)[shown.page];
            links.clear();
            for (const auto& link : document->doc.links)
                if (link.page == shown.page) links.push_back(link);
            pt::PageToolsPage page;
            page.page = shown.page;
            page.page_count = paint.pages->size();
            page.map = {shown.rect, geometry.width, geometry.height, view.rotation};
            page.geometry = geometry;
            const auto text = view.page_texts.find(shown.page);
            page.text = text == view.page_texts.end() ? nullptr : text->second.get();
            page.links = &links;
            comments.clear();
            for (const auto& c : document->doc.inspection.comments)
                if (c.page == shown.page) comments.push_back(c);
            page.comments = &comments;
            const bool dragged = response.dragging && inside(shown.rect, io.MouseClickedPos[0]);
            auto result = pt::run_page_tools(tools, view, page, pointer, gate, dragged);
            draw_text_overlays(paint.draw_list, result.text, text_colour);
            if (result.cursor != pt::PageCursor::Unchanged) cursor = result.cursor;
            if (result.comment_cursor != pt::CommentPointerCursor::Unchanged)
                comment_cursor = result.comment_cursor;
            drawn.push_back(std::move(result));
        }
        bool page_boxes = false;
        for (const auto& result : drawn) {
            draw_image_pick(paint.draw_list, result.pick);
            draw_area_tool(paint.draw_list, result.area);
            draw_comment_outlines(paint.draw_list, result.comment_outlines);
            draw_link_tool(paint.draw_list, result.link_outlines, result.new_link);
            if (result.comment) draw_comment_preview(paint.draw_list, *result.comment, view.zoom);
            page_boxes = page_boxes || result.open_page_boxes;
        }
        // The link tool's requests open the link properties dialog.
        if (auto request = std::exchange(tools.link_tool.new_link, std::nullopt)) {
            state.link_dialog = desktop_ui::comments::new_link_dialog(request->page, request->rect,
                                                                      paint.pages->size());
            desktop_ui::dialogs::open_dialog(state, desktop_ui::DialogKind::LinkProps);
        }
        if (auto request = std::exchange(tools.link_tool.properties, std::nullopt)) {
            for (const auto& link : document->doc.links) {
                if (link.page != request->page || link.annotation_index != request->link) continue;
                state.link_dialog =
                    desktop_ui::comments::edit_link_dialog(link, paint.pages->size());
                desktop_ui::dialogs::open_dialog(state, desktop_ui::DialogKind::LinkProps);
                break;
            }
        }
        // A click of the attachment tool asks for the file to attach there.
        if (tools.comments.attachment) {
            const auto at = *tools.comments.attachment;
            tools.comments.attachment.reset();
            desktop_ui::comments::start_attach_file(state, at);
        }
        // A finished zoom or snapshot area is the frame's to act on.
        if (auto area = pt::take_finished_area(tools)) report.finished_drag = *area;
        if (page_boxes && state.hooks.run_command) state.hooks.run_command(state, "page.boxes");
        if (response.hovered) {
            if (auto shape = page_cursor(cursor)) ImGui::SetMouseCursor(*shape);
            if (auto shape = comment_pointer_cursor(comment_cursor)) ImGui::SetMouseCursor(*shape);
        }
        draw_hover_text(tools.links.hover);
        if (tools.links.pending_action) {
            report.link = link_activation_of(*tools.links.pending_action);
            tools.links.pending_action.reset();
        }
        return requests;
    };
}

}  // namespace ui_imgui
