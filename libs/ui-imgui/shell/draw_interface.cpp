#include "ui-imgui/shell/draw_interface.h"

#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <string>

#include "desktop-ui/app/status.h"
#include "desktop-ui/translate.h"
#include "desktop-ui/view/app_view.h"
#include "desktop-ui/view/render_demands.h"
#include "ui-imgui/look/status_toast.h"
#include "ui-imgui/look/theme.h"
#include "ui-imgui/outline/bookmark_panel_body.h"
#include "ui-imgui/panels/all_tools_view.h"
#include "ui-imgui/panels/panels_frame.h"
#include "ui-imgui/shell/open_dialog.h"
#include "ui-imgui/view/doc_scroll_area.h"

namespace ui_imgui {
namespace {

using desktop_ui::AppState;
using desktop_ui::PanelId;
using desktop_ui::WidgetNode;

// Widths of the docked side panels in points.
constexpr float kToolsWidth = 272.0F;
constexpr float kInspectorWidth = 330.0F;
// How soon a frame comes again while a drawn page waits for its image.
constexpr double kPageWaitSeconds = 0.05;
// The side panel rail beside a document.
constexpr float kRailWidth = 48.0F;

bool inspector_shown(const AppState& state) {
    return state.workspace.side_panel.has_value() && !state.settings.right_panel_closed;
}

WidgetNode node(const char* role, std::string label, bool clickable = true) {
    WidgetNode n;
    n.role = role;
    n.label = std::move(label);
    n.supports_click = clickable;
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 max = ImGui::GetItemRectMax();
    n.bounds = desktop_ui::WidgetBounds{min.x, min.y, max.x, max.y};
    return n;
}

void draw_document_view(AppState& state, ShellFrame& frame, std::size_t tab, ImVec2 min,
                        ImVec2 max) {
    auto& view = state.tabs[tab];
    const auto* document = desktop_ui::find_app_document(state, view.doc_id);
    if (!document) return;
    const auto pages = desktop_ui::view::view_pages(*document);
    ImGui::SetCursorScreenPos(min);
    ImGui::PushStyleColor(ImGuiCol_ChildBg, IM_COL32(0, 0, 0, 0));
    ImGui::BeginChild("kv-document-view", ImVec2(max.x - min.x, max.y - min.y), false,
                      ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse);
    ScrollAreaOptions options;
    options.pixels_per_logical = ImGui::GetIO().DisplayFramebufferScale.x > 0
                                     ? ImGui::GetIO().DisplayFramebufferScale.x
                                     : 1.0F;
    options.now = ImGui::GetTime();
    const auto area = document_scroll_area(view, pages, options);
    if (area.repaint_after) frame.window.request_repaint(*area.repaint_after);
    // What the area drew becomes the view's render demands for the next frame.
    desktop_ui::view::DemandFrame demand;
    demand.canvas_demands = area.demands;
    demand.visible_pages = area.drawn_pages;
    demand.pointer_x = ImGui::GetIO().MousePos.x;
    demand.pointer_y = ImGui::GetIO().MousePos.y;
    demand.now = ImGui::GetTime();
    if (auto again = desktop_ui::view::fill_render_demands(view, demand))
        frame.window.request_repaint(*again);
    // The pump plans in the next frame's update: a page still without its
    // image needs that frame.
    for (const auto page : area.drawn_pages) {
        if (!view.page_images.count(page)) {
            frame.window.request_repaint(kPageWaitSeconds);
            break;
        }
    }
    ImGui::EndChild();
    ImGui::PopStyleColor();
    WidgetNode page;
    page.role = "Image";
    page.label = document->doc.name;
    page.bounds = desktop_ui::WidgetBounds{min.x, min.y, max.x, max.y};
    frame.tree.add(widget_id("kv-document-view"), std::move(page));
}

std::string side_panel_title(const AppState& state) {
    if (!state.workspace.side_panel) return std::string(desktop_ui::tr("Inspector"));
    return std::string(desktop_ui::tr(desktop_ui::side_panel_label(*state.workspace.side_panel)));
}

std::string tools_title(const AppState& state) {
    if (!state.left_panel.tool) return std::string(desktop_ui::tr("All tools"));
    return *state.left_panel.tool;
}

}  // namespace

desktop_ui::WidgetId widget_id(const char* id) {
    return ImGui::GetID(id);
}

PanelColours panel_colours(bool dark) {
    if (dark)
        return {IM_COL32(25, 25, 28, 255), IM_COL32(38, 38, 42, 255), IM_COL32(51, 51, 57, 255)};
    return {IM_COL32(241, 241, 243, 255), IM_COL32(255, 255, 255, 255),
            IM_COL32(232, 232, 235, 255)};
}

void draw_dock_panel_body(AppState& state, ShellFrame& frame, PanelId panel, ImVec2 min,
                          ImVec2 max) {
    ImDrawList* draw = ImGui::GetWindowDrawList();
    const PanelColours colours = panel_colours(state.dark_mode);
    switch (panel) {
        case PanelId::canvas:
            draw->AddRectFilled(min, max, colours.canvas);
            if (state.active_tab && *state.active_tab < state.tabs.size()) {
                // The rail takes a strip at the trailing edge; the page the rest.
                const bool rtl = desktop_ui::current_locale().right_to_left;
                const float rail = std::min(kRailWidth, std::max(0.0F, max.x - min.x));
                const ImVec2 page_min(rtl ? min.x + rail : min.x, min.y);
                const ImVec2 page_max(rtl ? max.x : max.x - rail, max.y);
                if (frame.view) {
                    draw_document_tab(state, *frame.view, frame.tree, frame.window,
                                      *state.active_tab, page_min, page_max);
                } else {
                    draw_document_view(state, frame, *state.active_tab, page_min, page_max);
                }
                panels::draw_rail_area(state, ImVec2(rtl ? min.x : max.x - rail, min.y),
                                       ImVec2(rtl ? min.x + rail : max.x, max.y),
                                       inspector_shown(state));
            } else if (state.combine_open && state.combine_showing) {
                ImGui::SetCursorScreenPos(ImVec2(min.x + 32, min.y + 32));
                ImGui::TextUnformatted(std::string(desktop_ui::tr("Combine files")).c_str());
            } else {
                panels::draw_home_area(state, min, max,
                                       [&](double s) { frame.window.request_repaint(s); });
            }
            break;
        case PanelId::tools: {
            // The panel frame: fill, a one-point border and inner margins of 14
            // left, 10 right, 12 top and 10 bottom.
            draw->AddRectFilled(min, max, colours.panel);
            draw->AddRect(min, max, colours.border, 0.0F, 0, 1.0F);
            const ImVec2 inner_min(min.x + 14, min.y + 12);
            const ImVec2 inner_size(std::max(1.0F, max.x - 10 - inner_min.x),
                                    std::max(1.0F, max.y - 10 - inner_min.y));
            ImGui::SetCursorScreenPos(inner_min);
            ImGui::BeginChild("kv-tools-panel-body", inner_size, false,
                              ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse);
            frame.tree.add(widget_id("kv-tools-panel"), node("Heading", tools_title(state), false));
            panels::all_tools_panel(state, look::current_theme());
            ImGui::EndChild();
            break;
        }
        case PanelId::inspector: {
            draw->AddRectFilled(min, max, colours.panel);
            draw->AddRect(min, max, colours.border, 0.0F, 0, 1.0F);
            const std::string title = side_panel_title(state);
            frame.tree.add(widget_id("kv-inspector-panel"), node("Heading", title, false));
            panels::draw_inspector_area(
                state, min, max,
                [&state](desktop_ui::SidePanel kind, desktop_ui::AppDocument& document,
                         panels::InspectorSlots& slots, std::string_view query) {
                    const auto* view = desktop_ui::active_view(state);
                    return outline::bookmark_panel_body(kind, document, slots, query,
                                                        view ? view->current_page : 0);
                },
                [&frame](double seconds) { frame.window.request_repaint(seconds); });
            break;
        }
    }
}

void draw_interface(AppState& state, ShellFrame& frame) {
    const desktop_ui::menus::Rect area =
        draw_chrome_top(state, frame.chrome, frame.services, frame.keys, &frame.tree);
    ImGui::SetNextWindowPos(ImVec2(area.x0, area.y0));
    ImGui::SetNextWindowSize(ImVec2(area.width(), area.height()));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0F);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0F);
    ImGui::Begin("kv-main", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus |
                     ImGuiWindowFlags_NoScrollWithMouse);
    ImGui::PopStyleVar(3);

    // The default docking: tools, the document area, the side panels.
    const ImVec2 area_min(area.x0, area.y0);
    const ImVec2 area_max(area.x1, area.y1);
    const float width = area.width();
    const bool tools = state.left_panel_open;
    const bool inspector = inspector_shown(state);
    const float tools_right = tools ? area.x0 + std::min(kToolsWidth, width * 0.3F) : area.x0;
    const float inspector_left =
        inspector ? std::max(tools_right, area.x1 - std::min(kInspectorWidth, width * 0.3F))
                  : area.x1;
    const bool reading = state.workspace.workspace_mode == desktop_ui::WorkspaceMode::Read;
    if (!reading && frame.central_area) {
        frame.central_area(state, frame, area_min, area_max);
    } else if (reading) {
        draw_dock_panel_body(state, frame, PanelId::canvas, area_min, area_max);
    } else {
        if (tools)
            draw_dock_panel_body(state, frame, PanelId::tools, area_min,
                                 ImVec2(tools_right, area.y1));
        draw_dock_panel_body(state, frame, PanelId::canvas, ImVec2(tools_right, area.y0),
                             ImVec2(inspector_left, area.y1));
        if (inspector) {
            draw_dock_panel_body(state, frame, PanelId::inspector, ImVec2(inspector_left, area.y0),
                                 area_max);
        }
    }
    ImGui::End();
    draw_chrome_overlays(state, frame.chrome, frame.services, &frame.tree);
    draw_open_dialog(state, frame.tree);
    look::toast(state, 0.0F);
    if (state.status) frame.window.request_repaint(desktop_ui::kStatusRepaintSeconds);
}

}  // namespace ui_imgui
