#include "ui-imgui/canvas/page_canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace ui_imgui {

using desktop_ui::CanvasFrameInputs;
using desktop_ui::CanvasTables;
using desktop_ui::PageImageInfo;
using desktop_ui::StaleTile;
namespace view = desktop_ui::view;

ImTextureID toolkit_texture(view::TextureId id) {
    return reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(id));
}

TextureParts texture_parts(const view::ViewTexture& texture) {
    TextureParts parts;
    const float w = static_cast<float>(std::max<std::uint32_t>(texture.width(), 1));
    const float h = static_cast<float>(std::max<std::uint32_t>(texture.height(), 1));
    for (const auto& piece : texture.pieces()) {
        parts.push_back({toolkit_texture(piece.id),
                         {piece.x / w, piece.y / h, (piece.x + piece.width) / w,
                          (piece.y + piece.height) / h}});
    }
    return parts;
}

desktop_ui::CanvasFrameResult draw_page_canvas(ImDrawList* draw, view::DocView& v,
                                               const PageCanvasInputs& in, CanvasMemory& memory,
                                               const CanvasLook& look) {
    CanvasFrameInputs frame;
    frame.layout = in.layout;
    frame.candidates = in.candidates;
    frame.pages = in.pages;
    frame.origin = in.origin;
    frame.viewport = in.viewport;
    frame.pixels_per_point = in.pixels_per_point;
    // Physical pixels per PDF point at this zoom.
    // The view's own render scale when it has one, so both ask for the same keys.
    frame.render_scale = v.render_scale > 0 ? double(v.render_scale)
                                            : double(in.zoom) * 4.0 / 3.0 * in.pixels_per_point;
    frame.scale_key = v.render_scale > 0 && v.render_scale_key != 0
                          ? v.render_scale_key
                          : desktop_ui::scale_key_of(frame.render_scale);
    frame.max_texture_side = in.max_texture_side;
    frame.view_rotation = v.rotation;
    frame.current_page = v.current_page;
    frame.now = in.now;

    CanvasTables tables;
    tables.page_image = [&](std::uint64_t page) -> std::optional<PageImageInfo> {
        const auto found = v.page_images.find(page);
        if (found == v.page_images.end() || found->second.texture.empty()) return std::nullopt;
        return PageImageInfo{found->second.key, found->second.width, found->second.height};
    };
    tables.page_error = [&](std::uint64_t page) -> const std::string* {
        const auto found = v.page_errors.find(page);
        return found == v.page_errors.end() ? nullptr : &found->second;
    };
    tables.tiles = [&](std::uint64_t page) {
        std::vector<StaleTile> tiles;
        for (const auto& [key, image] : v.tiles) {
            if (key.page == page && !image.texture.empty()) {
                tiles.push_back({key.key, key.x, key.y, image.width, image.height});
            }
        }
        return tiles;
    };
    tables.first_seen = [&](std::uint64_t page, double now) {
        return memory.first_seen.emplace(page, now).first->second;
    };

    const desktop_ui::CanvasFramePlan plan = desktop_ui::plan_canvas_frame(frame, tables);

    CanvasTextures textures;
    textures.page = [&](std::uint64_t page) {
        const auto found = v.page_images.find(page);
        return found == v.page_images.end() ? TextureParts{} : texture_parts(found->second.texture);
    };
    textures.tile = [&](std::uint64_t page, std::uint64_t key, std::uint32_t x, std::uint32_t y) {
        const auto found = v.tiles.find(view::TileKey{page, key, x, y});
        return found == v.tiles.end() ? TextureParts{} : texture_parts(found->second.texture);
    };
    paint_canvas_plan(draw, plan, v.rotation, look, textures);

    // Where the pages are, for hit testing until the next frame.
    v.page_rects.clear();
    v.pages_on_screen.clear();
    for (const auto& [page, r] : plan.visible_rects) {
        const view::ScreenRect rect{r.x0, r.y0, r.x1, r.y1};
        v.page_rects.push_back({page, rect});
        const float width = page < in.pages.size() ? std::max(in.pages[page].width, 1.0f) : 1.0f;
        const bool turned = v.rotation == 90 || v.rotation == 270;
        const float shown = turned ? r.y1 - r.y0 : r.x1 - r.x0;
        v.pages_on_screen.push_back({page, rect, shown / width, v.rotation});
    }
    if (in.track_current_page && plan.current_page != v.current_page) {
        v.current_page = plan.current_page;
        if (!in.page_input_focused) v.page_number_text = view::page_number_text(v.current_page);
    }
    return plan.result;
}

}  // namespace ui_imgui

namespace ui_imgui {

CanvasResponse canvas_area(const CanvasAreaInputs& in) {
    CanvasResponse out;
    const ImVec2 delta{in.pan.x + in.wheel.x, in.pan.y - in.pending_vertical + in.wheel.y};
    if (delta.x != 0 || delta.y != 0) {
        ImGui::SetScrollX(ImGui::GetScrollX() + delta.x);
        ImGui::SetScrollY(ImGui::GetScrollY() + delta.y);
    }
    if (in.inert) {
        // No input, but drawn at full opacity: an inert canvas is not dimmed.
        const float alpha = ImGui::GetStyle().Alpha;
        ImGui::PushStyleVar(ImGuiStyleVar_Alpha,
                            std::isfinite(alpha) ? std::clamp(alpha, 0.0f, 1.0f) : 1.0f);
    }
    const ImVec2 start = ImGui::GetCursorScreenPos();
    const ImVec2 size{std::max(in.content_size.x, 1.0f), std::max(in.content_size.y, 1.0f)};
    if (in.inert) {
        ImGui::Dummy(size);
    } else {
        ImGui::InvisibleButton(
            "page-canvas", size,
            ImGuiButtonFlags_MouseButtonLeft | ImGuiButtonFlags_MouseButtonRight);
    }
    out.min = ImGui::GetItemRectMin();
    out.max = ImGui::GetItemRectMax();
    if (!in.inert) {
        ImGuiIO& io = ImGui::GetIO();
        out.hovered = ImGui::IsItemHovered();
        out.clicked = ImGui::IsItemClicked(ImGuiMouseButton_Left);
        out.secondary_clicked = ImGui::IsItemClicked(ImGuiMouseButton_Right);
        out.dragging = ImGui::IsItemActive() && ImGui::IsMouseDragging(ImGuiMouseButton_Left);
        // Whether the last frame was dragging already, kept in the window's storage.
        bool* was_dragging =
            ImGui::GetStateStorage()->GetBoolRef(ImGui::GetID("page-canvas-drag"), false);
        out.drag_started = out.dragging && !*was_dragging;
        *was_dragging = out.dragging;
        out.drag_stopped = ImGui::IsItemDeactivated();
        out.pointer = io.MousePos;
        out.press_origin = io.MouseClickedPos[ImGuiMouseButton_Left];
        if (in.hand_tool) {
            if (ImGui::IsItemActive()) {
                // Content moves with the pointer.
                ImGui::SetScrollX(ImGui::GetScrollX() - io.MouseDelta.x);
                ImGui::SetScrollY(ImGui::GetScrollY() - io.MouseDelta.y);
                ImGui::SetMouseCursor(ImGuiMouseCursor_ResizeAll);
            } else if (out.hovered) {
                ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
            }
        }
    }
    if (in.inert) ImGui::PopStyleVar();
    out.origin = {start.x, start.y - in.top_offset};
    const ImVec2 wmin = ImGui::GetWindowPos();
    const ImVec2 wsize = ImGui::GetWindowSize();
    out.viewport = {wmin.x, wmin.y, wmin.x + wsize.x, wmin.y + wsize.y};
    return out;
}

}  // namespace ui_imgui

namespace ui_imgui {

desktop_ui::view::RenderRequest render_request_of(const desktop_ui::RenderWant& want) {
    desktop_ui::view::RenderRequest request;
    request.page = want.page;
    request.variant = want.scale_key;
    request.scale = want.scale;
    if (want.is_tile)
        request.region = kv::render::TileRegion{want.x, want.y, want.width, want.height};
    return request;
}

PagePainter canvas_page_painter(CanvasMemory& memory, const CanvasLook& look,
                                float pixels_per_point, std::uint32_t max_texture_side,
                                std::function<double()> clock) {
    return [&memory, &look, pixels_per_point, max_texture_side, clock = std::move(clock)](
               const PagePaint& paint, const std::vector<std::uint64_t>& pages) {
        desktop_ui::view::DocView& v = *paint.view;
        PageCanvasInputs in;
        for (const auto& r : paint.layout->page_rects)
            in.layout.push_back({r.min_x, r.min_y, r.max_x, r.max_y});
        for (const auto& p : *paint.pages) {
            in.pages.push_back({p.page_box[0], p.page_box[1], p.page_box[2], p.page_box[3], p.width,
                                p.height, p.rotation});
        }
        in.candidates = pages;
        in.origin = {paint.origin_x, paint.origin_y};
        in.viewport = {paint.visible.min_x, paint.visible.min_y, paint.visible.max_x,
                       paint.visible.max_y};
        in.pixels_per_point = pixels_per_point;
        in.zoom = v.zoom;
        in.max_texture_side = max_texture_side;
        in.now = clock ? clock() : 0.0;
        const desktop_ui::CanvasFrameResult result =
            draw_page_canvas(paint.draw_list, v, in, memory, look);
        std::vector<desktop_ui::view::RenderRequest> requests;
        requests.reserve(result.wants.size());
        for (const auto& want : result.wants) requests.push_back(render_request_of(want));
        return requests;
    };
}

}  // namespace ui_imgui
