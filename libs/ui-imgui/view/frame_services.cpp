#include "ui-imgui/view/frame_services.h"

#include <algorithm>
#include <string>

#include "desktop-ui/view/app_view.h"

namespace ui_imgui {

namespace dv = desktop_ui::view;

void draw_document_tab(desktop_ui::AppState& state, DocumentViewServices& services,
                       desktop_ui::WidgetTreeBuilder& tree, WindowPort& window, std::size_t tab,
                       ImVec2 min, ImVec2 max) {
    const ImGuiIO& io = ImGui::GetIO();
    const float ppp = io.DisplayFramebufferScale.x > 0 ? io.DisplayFramebufferScale.x : 1.0f;
    // The per-frame update pumps the render cache; drawing only shows it.
    DocumentViewInputs in = document_view_inputs(state, tab);
    in.window_focused = window.focused();
    in.pixels_per_logical = ppp;
    in.now = ImGui::GetTime();

    ImGui::SetCursorScreenPos(min);
    const std::string id = "kv-document-view-" + std::to_string(state.tabs[tab].doc_id);
    ImGui::BeginChild(id.c_str(), {max.x - min.x, max.y - min.y}, false,
                      ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse |
                          ImGuiWindowFlags_NoBackground);
    const DocumentViewOutcome out = document_view(state, tab, in, services.hooks, services.prompts);
    ImGui::EndChild();
    if (out.repaint_after) window.request_repaint(*out.repaint_after);

    const auto* document = desktop_ui::find_app_document(state, state.tabs[tab].doc_id);
    if (!document || tab >= state.tabs.size()) return;
    const dv::ScreenRect& seen = state.tabs[tab].viewport_rect;
    for (const auto& page : state.tabs[tab].pages_on_screen) {
        // The part of the page inside the visible area.
        const float x0 = std::max(page.rect.min_x, seen.min_x),
                    y0 = std::max(page.rect.min_y, seen.min_y);
        const float x1 = std::min(page.rect.max_x, seen.max_x),
                    y1 = std::min(page.rect.max_y, seen.max_y);
        if (!(x0 < x1 && y0 < y1)) continue;
        desktop_ui::WidgetNode node;
        node.role = "Image";
        node.label = document->doc.name;
        node.description = "page " + std::to_string(page.page + 1);
        node.bounds = desktop_ui::WidgetBounds{x0, y0, x1, y1};
        tree.add(ImGui::GetID(("kv-page-" + std::to_string(page.page)).c_str()), std::move(node));
    }
}

}  // namespace ui_imgui
