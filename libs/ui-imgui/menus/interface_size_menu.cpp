#include "ui-imgui/menus/interface_size_menu.h"

#include "desktop-ui/menus/tab_strip.h"
#include "imgui.h"

namespace ui_imgui {

void interface_size_menu(std::optional<float>& scale, const std::string& auto_label) {
    if (ImGui::Selectable(auto_label.c_str(), !scale.has_value())) {
        scale.reset();
        ImGui::CloseCurrentPopup();
    }
    const auto selected = desktop_ui::menus::selected_interface_size(scale);
    for (auto size : desktop_ui::menus::kInterfaceSizes) {
        const std::string label = std::to_string(size) + "%";
        if (ImGui::Selectable(label.c_str(), selected == size)) {
            scale = static_cast<float>(size) / 100.0F;
            ImGui::CloseCurrentPopup();
        }
    }
}

}  // namespace ui_imgui
