#include "ui-imgui/menus/palette_view.h"

#include "imgui.h"
#include "imgui_internal.h"
#include "imgui_stdlib.h"
#include "ui-imgui/menus/item_node.h"

namespace ui_imgui {

using desktop_ui::menus::Rect;
using desktop_ui::menus::Vec2;

namespace {

bool key_pressed(ImGuiKey key) {
    const int index = ImGui::GetKeyIndex(key);
    return index >= 0 && ImGui::IsKeyPressed(index, true);
}

constexpr float kPaletteWidth = 560.0F;
constexpr float kPaletteTop = 96.0F;

}  // namespace

PaletteResult draw_command_palette(PaletteMemory& memory, std::string& query,
                                   const desktop_ui::search::PaletteSources& sources,
                                   bool right_to_left, desktop_ui::WidgetTreeBuilder* tree) {
    PaletteResult result;
    if (key_pressed(ImGuiKey_Escape)) {
        result.close = true;
        memory.focus_field = true;
        return result;
    }
    const auto entries = desktop_ui::search::rank_palette(sources, query, right_to_left);
    const size_t selected = desktop_ui::search::palette_selection(
        memory.selected, memory.selected_query, query, entries.size(),
        key_pressed(ImGuiKey_DownArrow), key_pressed(ImGuiKey_UpArrow));
    memory.selected_query = query;
    memory.selected = selected;

    const ImGuiIO& io = ImGui::GetIO();
    if (memory.rect && ImGui::IsMousePosValid() && ImGui::IsMouseClicked(0) &&
        !memory.rect->contains(Vec2{io.MousePos.x, io.MousePos.y})) {
        result.close = true;
        result.clear_query = true;
        memory.focus_field = true;
        return result;
    }

    ImGui::SetNextWindowPos({io.DisplaySize.x / 2, kPaletteTop}, ImGuiCond_Always, {0.5F, 0.0F});
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, {10, 10});
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 12);
    constexpr ImGuiWindowFlags kFlags = ImGuiWindowFlags_NoDecoration |
                                        ImGuiWindowFlags_AlwaysAutoResize |
                                        ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoMove;
    ImGui::Begin("palette", nullptr, kFlags);
    ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
    if (tree != nullptr) {
        desktop_ui::WidgetNode node;
        node.role = "Dialog";
        node.label = "Command palette";
        tree->open(ImGui::GetCurrentWindow()->ID, node);
    }
    if (memory.focus_field) {
        ImGui::SetKeyboardFocusHere();
        memory.focus_field = false;
    }
    ImGui::SetNextItemWidth(kPaletteWidth);
    const bool enter =
        ImGui::InputText("##palette-query", &query, ImGuiInputTextFlags_EnterReturnsTrue);
    if (tree != nullptr) {
        desktop_ui::WidgetNode node;
        node.role = "TextInput";
        node.label = "Command palette";
        node.value = query;
        node.supports_focus = true;
        record_last_item(tree, std::move(node));
    }
    std::optional<size_t> chosen;
    if (enter && !entries.empty()) chosen = selected;
    if (entries.empty()) ImGui::TextDisabled("No matching tools");
    for (size_t i = 0; i < entries.size(); ++i) {
        const auto& e = entries[i];
        ImGui::PushID(static_cast<int>(i));
        const bool clicked = ImGui::Selectable("##entry", i == selected, 0,
                                               {kPaletteWidth, ImGui::GetTextLineHeight() + 8});
        const ImVec2 a = ImGui::GetItemRectMin();
        const ImVec2 b = ImGui::GetItemRectMax();
        auto* dl = ImGui::GetWindowDrawList();
        const ImU32 text = ImGui::GetColorU32(e.available ? ImGuiCol_Text : ImGuiCol_TextDisabled);
        const ImU32 weak = ImGui::GetColorU32(ImGuiCol_TextDisabled);
        const float y = a.y + 4;
        const float label_w = ImGui::CalcTextSize(e.label.c_str()).x;
        const float detail_w = ImGui::CalcTextSize(e.detail.c_str()).x;
        if (right_to_left) {
            dl->AddText({b.x - 6 - label_w, y}, text, e.label.c_str());
            dl->AddText({a.x + 6, y}, weak, e.detail.c_str());
        } else {
            dl->AddText({a.x + 6, y}, text, e.label.c_str());
            dl->AddText({b.x - 6 - detail_w, y}, weak, e.detail.c_str());
        }
        if (tree != nullptr) {
            desktop_ui::WidgetNode node;
            node.role = "ListItem";
            node.label = e.label;
            node.description = e.detail;
            node.selected = i == selected;
            node.supports_click = true;
            record_last_item(tree, std::move(node));
        }
        if (clicked) chosen = i;
        ImGui::PopID();
    }
    if (tree != nullptr) tree->close();
    const ImVec2 wp = ImGui::GetWindowPos();
    const ImVec2 ws = ImGui::GetWindowSize();
    ImGui::End();
    ImGui::PopStyleVar(2);
    memory.rect = Rect{wp.x, wp.y, wp.x + ws.x, wp.y + ws.y};

    if (chosen) {
        result.chosen = entries[*chosen];
        result.close = true;
        result.clear_query = true;
        memory.focus_field = true;
    }
    return result;
}

}  // namespace ui_imgui
