#include "ui-imgui/panels/file_buttons_view.h"

#include <imgui.h>

#include <algorithm>

#include "desktop-ui/commands/command_table.h"
#include "desktop-ui/menus/shortcut_label.h"
#include "desktop-ui/translate.h"
#include "ui-imgui/look/icons.h"
#include "ui-imgui/look/widgets.h"

namespace ui_imgui::panels {

namespace {

std::string hover_with_shortcut(std::string_view english, std::string_view command_id) {
    const auto tr = desktop_ui::Translator::current();
    const desktop_ui::CommandSpec* spec = desktop_ui::find_command(command_id);
    const desktop_ui::CommandShortcut* keys = spec && spec->shortcut ? &*spec->shortcut : nullptr;
    return desktop_ui::menus::shortcut_hint(tr, tr.tr(english), keys);
}

}  // namespace

FileButtonChoice file_buttons(bool document_active) {
    FileButtonChoice choice;
    if (!document_active) ImGui::BeginDisabled();
    const std::string print = hover_with_shortcut("Print ({key})", "print.dialog");
    if (look::icon_button("printer", 32, false, print.c_str())) choice.command = "print.dialog";
    ImGui::SameLine();
    const std::string save = hover_with_shortcut("Save ({key})", "file.save");
    if (look::icon_button("save", 32, false, save.c_str())) choice.command = "file.save";
    ImGui::SameLine();
    const std::string info = hover_with_shortcut("Document properties ({key})", "file.properties");
    if (look::icon_button("info", 32, false, info.c_str())) choice.open_properties = true;
    if (!document_active) {
        ImGui::EndDisabled();
        return {};
    }
    return choice;
}

bool name_list_checkbox(std::string_view label, std::string_view name,
                        std::vector<std::string>& names) {
    bool ticked = std::find(names.begin(), names.end(), name) == names.end();
    if (!look::themed_checkbox(label, ticked)) return false;
    if (ticked) {
        std::erase(names, name);
    } else {
        names.emplace_back(name);
    }
    return true;
}

}  // namespace ui_imgui::panels
