#include "ui-imgui/comments/comment_dialogs.h"

#include <imgui.h>

#include <array>
#include <string>

#include "desktop-ui/comments/comment_summary_run.h"
#include "desktop-ui/translate.h"
#include "ui-imgui/dialogs/dialog_widgets.h"
#include "ui-imgui/look/widgets.h"

namespace ui_imgui::comments {

namespace {

std::string text_of(std::string_view english) {
    return std::string(desktop_ui::tr(english));
}

constexpr std::array<const char*, 4> kOrders = {"Page", "Author", "Date", "Type"};

}  // namespace

void summary_dialog(desktop_ui::AppState& state, desktop_ui::dialogs::DialogRequests& r) {
    using namespace ui_imgui::dialogs;
    space(8);
    note(text_of("Choose a layout:"));
    look::themed_radio_button(text_of("Comments only"), true);
    space(6);
    std::uint8_t& order = state.comment_summary_order;
    if (order >= kOrders.size()) order = 0;
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(text_of("Sort comments by:").c_str());
    ImGui::SameLine();
    ImGui::SetNextItemWidth(160);
    if (ImGui::BeginCombo("##summary-sort", text_of(kOrders[order]).c_str())) {
        for (std::uint8_t i = 0; i < kOrders.size(); ++i) {
            if (ImGui::Selectable(text_of(kOrders[i]).c_str(), i == order)) order = i;
        }
        ImGui::EndCombo();
    }
    space(12);
    const std::array<RowButton, 2> buttons = {
        RowButton{text_of("Create PDF Comment Summary"), true},
        RowButton{text_of("Cancel"), false}};
    if (const auto clicked = button_row(buttons)) {
        r.close = true;
        if (*clicked == 0) desktop_ui::comments::run_comment_summary(state, order);
    }
}

}  // namespace ui_imgui::comments
