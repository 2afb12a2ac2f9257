#include "ui-imgui/menus/dock_menus.h"

#include <string>

#include "desktop-ui/menus/tab_strip.h"
#include "desktop-ui/translate.h"
#include "imgui.h"

namespace ui_imgui {

using desktop_ui::DockOperation;
using desktop_ui::PanelId;

namespace {

constexpr float kListMaxHeight = 360.0F;
// Inside an auto-sizing popup the available width starts near zero: the list
// needs a width of its own or it collapses to a sliver.
constexpr float kListMinWidth = 160.0F;

std::string title_of(PanelId panel, const desktop_ui::Translator& tr) {
    return std::string(tr.tr(desktop_ui::panel_title_source(panel)));
}

// A vertical list that grows with its content up to 360 points, then scrolls.
template <class F>
void list_area(const char* id, size_t rows, F&& body) {
    const float row_h = ImGui::GetFrameHeightWithSpacing();
    const float h = std::min(kListMaxHeight, row_h * static_cast<float>(rows) + 4);
    ImGui::BeginChild(
        id, {std::max(ImGui::GetContentRegionAvail().x, kListMinWidth), std::max(h, row_h)}, false);
    body();
    ImGui::EndChild();
}

}  // namespace

std::vector<PanelId> move_to_group_candidates(const std::vector<PanelId>& layout_panels,
                                              PanelId panel) {
    std::vector<PanelId> out;
    for (auto p : layout_panels) {
        if (p == panel || !desktop_ui::application_panel_policy(p).accepts_tabs) continue;
        out.push_back(p);
    }
    return out;
}

void panel_context_menu(std::vector<DockOperation>& ops, PanelId panel,
                        const desktop_ui::menus::Rect& panel_rect,
                        const std::vector<PanelId>& layout_panels,
                        const desktop_ui::Translator& tr) {
    const auto caps = desktop_ui::application_panel_policy(panel);
    if (caps.movable) {
        if (caps.floatable && ImGui::MenuItem(std::string(tr.tr("Float panel")).c_str())) {
            const ImGuiViewport* vp = ImGui::GetMainViewport();
            const desktop_ui::menus::Rect content{vp->WorkPos.x, vp->WorkPos.y,
                                                  vp->WorkPos.x + vp->WorkSize.x,
                                                  vp->WorkPos.y + vp->WorkSize.y};
            const auto r = desktop_ui::menus::float_panel_rect(panel_rect, content);
            ops.emplace_back(DockOperation::Float{panel, {r.x0, r.y0, r.width(), r.height()}});
            ImGui::CloseCurrentPopup();
        }
        if (ImGui::BeginMenu(std::string(tr.tr("Move to group")).c_str())) {
            const auto candidates = move_to_group_candidates(layout_panels, panel);
            list_area("move-to-group", candidates.size(), [&] {
                for (auto target : candidates) {
                    ImGui::PushID(static_cast<int>(target));
                    if (ImGui::Selectable(title_of(target, tr).c_str())) {
                        ops.emplace_back(DockOperation::Move{
                            panel, target, mardel_ui::PanelPlacement<PanelId>::tab()});
                        ImGui::CloseCurrentPopup();
                    }
                    ImGui::PopID();
                }
            });
            ImGui::EndMenu();
        }
    }
    if (caps.closable && ImGui::MenuItem(std::string(tr.tr("Close panel")).c_str())) {
        ops.emplace_back(DockOperation::Close{panel});
        ImGui::CloseCurrentPopup();
    }
}

void overflow_list(std::vector<DockOperation>& ops, std::optional<PanelId>& last_activated,
                   const std::vector<PanelId>& group, const std::vector<size_t>& hidden,
                   const desktop_ui::Translator& tr) {
    list_area("overflow", hidden.size(), [&] {
        for (size_t pos : hidden) {
            if (pos >= group.size()) continue;
            const PanelId panel = group[pos];
            ImGui::PushID(static_cast<int>(pos));
            if (ImGui::Selectable(title_of(panel, tr).c_str())) {
                ops.emplace_back(DockOperation::Activate{panel});
                last_activated = panel;
                ImGui::CloseCurrentPopup();
            }
            ImGui::PopID();
        }
    });
}

}  // namespace ui_imgui
