#include "ui-imgui/panels/find_bar_view.h"

#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <cstdio>
#include <string>

#include "desktop-ui/menus/shortcut_label.h"
#include "desktop-ui/translate.h"
#include "ui-imgui/look/icons.h"
#include "ui-imgui/look/look_context.h"
#include "ui-imgui/look/text_draw.h"
#include "ui-imgui/look/theme.h"
#include "ui-imgui/look/widgets.h"

namespace ui_imgui::panels {

namespace {

using desktop_ui::tr;

std::string text_of(std::string_view english) {
    return std::string(tr(english));
}

bool bar_button(const char* icon, bool selected, const std::string& hover) {
    ImGui::SameLine();
    ImGui::PushID(icon);
    const bool clicked = look::icon_button(icon, 26, selected, hover.c_str());
    ImGui::PopID();
    return clicked;
}

// A query text field with a hint, bound to `text`; returns whether it lost
// the focus with Enter this frame.
bool query_field(const char* id, std::string& text, std::string_view hint, float width,
                 bool& focus_request, bool& escape) {
    if (focus_request) {
        ImGui::SetKeyboardFocusHere();
        focus_request = false;
    }
    ImGui::PushItemWidth(width);
    const std::string hint_text(hint);
    ImGui::InputTextWithHint(id, hint_text.c_str(), &text);
    ImGui::PopItemWidth();
    look::record_widget(ImGui::GetItemID(),
                        {"TextInput", hint_text, ImGui::GetItemRectMin(), ImGui::GetItemRectMax(),
                         false, true, std::nullopt, std::nullopt, text});
    const bool enter = ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter)) ||
                       ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_KeyPadEnter));
    escape = ImGui::IsItemActive() && ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape));
    return ImGui::IsItemDeactivated() && enter;
}

}  // namespace

desktop_ui::FindBarRequests find_bar(desktop_ui::DocView& view, std::uint64_t searched_pages,
                                     std::uint64_t page_count) {
    desktop_ui::FindBarRequests requests;
    const look::ThemePalette pal = look::current_theme();
    ImDrawList* dl = ImGui::GetWindowDrawList();
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const float row_h = 26;
    look::icon_image(dl, ImVec2(at.x, at.y + (row_h - 16) * 0.5f),
                     ImVec2(at.x + 16, at.y + (row_h + 16) * 0.5f), "search", 16,
                     pal.text_secondary, false);
    ImGui::Dummy(ImVec2(16, row_h));
    ImGui::SameLine();
    bool escape = false;
    if (query_field("##find-input", view.find_query, tr("Find text"), 220, view.find_focus_request,
                    escape)) {
        requests.navigate = ImGui::GetIO().KeyShift ? desktop_ui::FindNavigate::Previous
                                                    : desktop_ui::FindNavigate::Next;
        ImGui::SetKeyboardFocusHere(-1);
    }
    if (escape) requests.close = true;

    const std::string counter = desktop_ui::find_counter_text(
        view.find_query, view.find_hits.size(), view.find_current, searched_pages, page_count);
    if (!counter.empty()) {
        ImGui::SameLine();
        const look::TextStyle style{look::kProportional, 12};
        const ImVec2 c_at = ImGui::GetCursorScreenPos();
        const float w = look::text_width(counter, style);
        ImGui::Dummy(ImVec2(w, row_h));
        look::draw_text(dl, ImVec2(c_at.x, c_at.y + (row_h - look::text_height(style)) * 0.5f),
                        counter, style, look::to_toolkit_colour(pal.text_secondary));
        look::record_widget(
            ImGui::GetID("find-counter"),
            {"Label", counter, c_at, ImVec2(c_at.x + w, c_at.y + row_h), false, false});
    }
    const auto hover = [](std::string_view english, bool shift) {
        const desktop_ui::CommandShortcut keys{"G", true, shift, false};
        const auto translator = desktop_ui::Translator::current();
        return desktop_ui::menus::shortcut_hint(translator, translator.tr(english), &keys);
    };
    if (bar_button("chevron-up", false, hover("Previous ({key})", true)))
        requests.navigate = desktop_ui::FindNavigate::Previous;
    if (bar_button("chevron-down", false, hover("Next ({key})", false)))
        requests.navigate = desktop_ui::FindNavigate::Next;
    if (bar_button("settings-2", desktop_ui::find_options_active(view), text_of("Find options")))
        ImGui::OpenPopup("find-options");
    if (ImGui::BeginPopup("find-options")) {
        bool changed = false;
        changed |= look::themed_checkbox(text_of("Whole words only"), view.find_whole_words);
        changed |= look::themed_checkbox(text_of("Case-sensitive"), view.find_case_sensitive);
        changed |= look::themed_checkbox(text_of("Match diacritics"), view.find_match_diacritics);
        if (changed) desktop_ui::find_options_changed(view);
        ImGui::EndPopup();
    }
    if (bar_button("x", false, text_of("Close (Esc)"))) requests.close = true;
    return requests;
}

void find_bar_contents(desktop_ui::DocView& view, std::uint64_t page_count) {
    // Pages searched: their text is cached, or its extraction failed.
    std::uint64_t searched = view.text_failed_pages.size();
    for (const auto& [page, text] : view.page_texts) searched += text ? 1 : 0;
    const auto requests = find_bar(view, searched, page_count);
    desktop_ui::apply_find_bar_requests(view, requests);
}

}  // namespace ui_imgui::panels
