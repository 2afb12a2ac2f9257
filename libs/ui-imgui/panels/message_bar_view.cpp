#include "ui-imgui/panels/message_bar_view.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <string>

#include "desktop-ui/translate.h"
#include "ui-imgui/look/icons.h"
#include "ui-imgui/look/look_context.h"
#include "ui-imgui/look/text_draw.h"
#include "ui-imgui/look/theme.h"
#include "ui-imgui/look/widgets.h"
#include "ui-imgui/panels/panel_rows.h"

namespace ui_imgui::panels {

namespace {

using desktop_ui::tr;

std::string text_of(std::string_view english) {
    return std::string(tr(english));
}

struct Button {
    std::string label;
    bool accent = false;
    bool* request = nullptr;
};

// The bar's row: icon and message from the left, buttons from the right.
void bar_row(std::string_view icon, look::Rgba icon_colour, const std::string& message,
             std::vector<Button>& buttons, bool* dismiss) {
    const look::ThemePalette pal = look::current_theme();
    ImDrawList* dl = ImGui::GetWindowDrawList();
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    const float width = ImGui::GetContentRegionAvail().x;
    const float row_h = 28;
    const float margin_x = 14, margin_y = 7;
    const ImRect strip(origin, ImVec2(origin.x + width, origin.y + row_h + 2 * margin_y));
    dl->AddRectFilled(strip.Min, strip.Max, look::to_toolkit_colour(pal.accent_soft));
    // Buttons from the right end inwards.
    float right = strip.Max.x - margin_x;
    const float cy = strip.GetCenter().y;
    const ImVec2 saved = ImGui::GetCursorScreenPos();
    if (dismiss) {
        ImGui::SetCursorScreenPos(ImVec2(right - 22, cy - 11));
        const std::string hover = text_of("Dismiss");
        if (look::icon_button("x", 22, false, hover.c_str())) *dismiss = true;
        right -= 22 + 8;
    }
    for (auto& b : buttons) {
        const float w = look::text_width(b.label, {look::kMedium, 13}) + 28;
        ImGui::SetCursorScreenPos(ImVec2(right - w, cy - 14));
        if (look::accent_button(b.label, b.accent) && b.request) *b.request = true;
        right = ImGui::GetItemRectMin().x - 8;
    }
    const float x0 = strip.Min.x + margin_x;
    look::icon_image(dl, ImVec2(x0, cy - 8), ImVec2(x0 + 16, cy + 8), icon, 16, icon_colour, false);
    const float text_x = x0 + 24;
    look::elide_to_width(dl, text_x, cy, message, {look::kProportional, 13},
                         look::to_toolkit_colour(pal.text), std::max(0.0f, right - text_x));
    look::record_widget(ImGui::GetID("bar-message"), {"Label", message, ImVec2(text_x, cy - 8),
                                                      ImVec2(right, cy + 8), false, false});
    ImGui::SetCursorScreenPos(saved);
    ImGui::Dummy(ImVec2(width, strip.GetHeight()));
}

}  // namespace

desktop_ui::DocumentBarRequests document_bar(const desktop_ui::DocumentBar& bar,
                                             bool field_highlights_on) {
    desktop_ui::DocumentBarRequests r;
    const look::ThemePalette pal = look::current_theme();
    if (std::holds_alternative<desktop_ui::FileChangedBar>(bar)) {
        std::vector<Button> buttons{{text_of("Reload"), false, &r.reload}};
        bar_row("rotate-cw", pal.accent_text,
                text_of("This file changed on disk. Reload it to see the new version; your unsaved "
                        "changes will be "
                        "lost."),
                buttons, &r.dismiss_file_changed);
    } else if (const auto* sig = std::get_if<desktop_ui::SignatureBar>(&bar)) {
        std::vector<Button> buttons{{text_of("Signature panel"), false, &r.open_signature_panel}};
        bar_row(sig->icon, look::opaque(sig->colour), sig->message, buttons, nullptr);
    } else if (const auto* notice = std::get_if<desktop_ui::NoticeBar>(&bar)) {
        bool toggle = false;
        std::vector<Button> buttons;
        if (notice->highlight_toggle) {
            buttons.push_back(
                {text_of(field_highlights_on ? "Hide field highlights" : "Highlight fields"),
                 field_highlights_on, &toggle});
        }
        if (notice->script_console)
            buttons.push_back({text_of("JavaScript Console"), false, &r.open_script_console});
        if (notice->security) {
            buttons.push_back({text_of("Security settings"), false, &r.open_security});
            if (notice->unlock) buttons.push_back({text_of("Unlock…"), true, &r.unlock});
        } else if (notice->details) {
            buttons.push_back({text_of("Details"), false, &r.open_details});
        }
        bar_row(notice->icon, pal.accent_text, notice->message, buttons, &r.dismiss_notice);
        if (toggle) r.toggle_highlight = !field_highlights_on;
    }
    return r;
}

}  // namespace ui_imgui::panels
