#include "ui-imgui/parts/tool_panel_view.h"

#include <imgui_internal.h>

#include <algorithm>

#include "desktop-ui/translate.h"
#include "ui-imgui/look/icons.h"
#include "ui-imgui/look/look_context.h"

namespace ui_imgui::parts {
namespace {

using desktop_ui::ToolSection;
using desktop_ui::tr;

constexpr float kHeaderButton = 26;
constexpr float kTitleSize = 15.5f;

// The look's icon-only button, recorded in the widget tree with its hover text.
bool header_button(const char* icon, std::string_view hover) {
    const std::string text(tr(hover));
    return look::icon_button(icon, kHeaderButton, false, text.c_str());
}

}  // namespace

ToolPanelTheme tool_panel_theme(const look::ThemePalette& p) {
    ToolPanelTheme t;
    t.text = look::to_toolkit_colour(p.text);
    t.muted_text = look::to_toolkit_colour(p.text_muted);
    t.accent_tint = look::to_toolkit_colour(p.accent_soft);
    t.icons = chrome::look_icons_or(nullptr);
    return t;
}

ToolHeaderClicks tool_panel_header(const ToolPanelTheme& theme, std::string_view english_title,
                                   bool show_back) {
    ToolHeaderClicks clicks;
    ImGui::PushID("tool-header");
    if (show_back) {
        clicks.back = header_button("chevron-left", "Back to all tools");
        ImGui::SameLine();
    }
    const std::string title(tr(english_title));
    const float spacing = ImGui::GetStyle().ItemSpacing.x;
    const float width = std::max(ImGui::GetContentRegionAvail().x - kHeaderButton - spacing, 1.0f);
    const ImVec2 pos = ImGui::GetCursorScreenPos();
    ImGui::Dummy(ImVec2(width, kHeaderButton));
    look::record_widget(
        ImGui::GetID("title"),
        {"Heading", title, pos, ImVec2(pos.x + width, pos.y + kHeaderButton), false, false});
    ImFont* font = theme.title_font ? theme.title_font : ImGui::GetFont();
    ImDrawList* dl = ImGui::GetWindowDrawList();
    dl->PushClipRect(pos, ImVec2(pos.x + width, pos.y + kHeaderButton), true);
    dl->AddText(font, kTitleSize, ImVec2(pos.x, pos.y + (kHeaderButton - kTitleSize) / 2),
                theme.text, title.c_str());
    dl->PopClipRect();
    ImGui::SameLine();
    clicks.close = header_button("x", "Close panel");
    ImGui::PopID();
    ImGui::Dummy(ImVec2(0, 2));
    ImGui::Separator();
    ImGui::Dummy(ImVec2(0, 4));
    return clicks;
}

void tool_panel_content(desktop_ui::AppState& state, const ToolPanelTheme& theme,
                        const desktop_ui::ToolEntry& tool, const ToolPanelBodies& bodies) {
    const ToolHeaderClicks clicks = tool_panel_header(theme, tool.title, true);
    desktop_ui::apply_tool_header(state, clicks.back, clicks.close);

    std::optional<std::string> command;
    for (ToolSection section : desktop_ui::tool_panel_sections(tool)) {
        switch (section) {
            case ToolSection::DescriptionCard: {
                // A tinted, rounded card as tall as its content: the content is laid
                // out first, the fill drawn behind it afterwards.
                ImDrawList* dl = ImGui::GetWindowDrawList();
                dl->ChannelsSplit(2);
                dl->ChannelsSetCurrent(1);
                const ImVec2 top = ImGui::GetCursorScreenPos();
                const float width = ImGui::GetContentRegionAvail().x;
                ImGui::SetCursorScreenPos(ImVec2(top.x + 10, top.y + 10));
                ImGui::BeginGroup();
                ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + std::max(width - 20, 1.0f));
                if (bodies.description_card) bodies.description_card(*tool.description);
                ImGui::PopTextWrapPos();
                ImGui::EndGroup();
                const float bottom = ImGui::GetItemRectMax().y + 10;
                dl->ChannelsSetCurrent(0);
                dl->AddRectFilled(top, ImVec2(top.x + width, bottom), theme.accent_tint, 8);
                dl->ChannelsMerge();
                ImGui::SetCursorScreenPos(top);
                ImGui::Dummy(ImVec2(width, bottom - top.y));
                break;
            }
            case ToolSection::FormPreview:
                if (bodies.form_preview_toggle) bodies.form_preview_toggle();
                ImGui::Dummy(ImVec2(0, 6));
                break;
            case ToolSection::EditSections:
                if (bodies.edit_sections) bodies.edit_sections();
                break;
            case ToolSection::StampHint:
                ImGui::PushStyleColor(ImGuiCol_Text, theme.muted_text);
                ImGui::TextWrapped(
                    "%s",
                    std::string(tr("Choose a stamp, then click on the page to place it.")).c_str());
                ImGui::PopStyleColor();
                break;
            case ToolSection::StampList:
                ImGui::BeginChild("stamp-list");
                if (bodies.stamp_list) bodies.stamp_list();
                ImGui::EndChild();
                break;
            case ToolSection::MeasureBody:
                ImGui::BeginChild("measure-panel");
                if (bodies.measure_body) bodies.measure_body();
                ImGui::EndChild();
                break;
            case ToolSection::ActionList: {
                const float height =
                    desktop_ui::tool_action_list_height(tool.id, ImGui::GetContentRegionAvail().y);
                ImGui::BeginChild("tool-actions", ImVec2(0, height));
                if (bodies.action_list) bodies.action_list(command);
                ImGui::EndChild();
                break;
            }
            case ToolSection::RedactionMarks:
                ImGui::Dummy(ImVec2(0, 8));
                if (bodies.redaction_marks) bodies.redaction_marks(command);
                break;
        }
    }
    if (command && bodies.run_command) bodies.run_command(*command);
}

}  // namespace ui_imgui::parts
