#include "ui-imgui/dialogs/dialog_widgets.h"

#include <imgui_internal.h>

#include <algorithm>

#include "desktop-ui/locale.h"
#include "desktop-ui/translate.h"
#include "ui-imgui/look/font_plan.h"
#include "ui-imgui/look/icons.h"
#include "ui-imgui/look/look_context.h"
#include "ui-imgui/look/text_draw.h"
#include "ui-imgui/look/theme.h"
#include "ui-imgui/look/widgets.h"

namespace ui_imgui::dialogs {
namespace {

constexpr float kIconSize = 22;
constexpr float kButtonGap = 8;
constexpr float kButtonPadding = 26;
constexpr float kButtonTextSize = 12.5F;
constexpr float kCardMarginX = 20;
constexpr float kCardMarginY = 16;
constexpr float kCardRadius = 10;
constexpr float kWidgetRadius = 4;
constexpr float kCardStroke = 1.5F;
constexpr float kCardSpacing = 30;
constexpr ImU32 kBackdrop = IM_COL32(0, 0, 0, 100);

}  // namespace

bool interface_right_to_left() {
    return desktop_ui::current_locale().right_to_left;
}

ImU32 secondary_colour() {
    return look::to_toolkit_colour(look::current_theme().text_secondary);
}

ImU32 hint_colour() {
    return look::to_toolkit_colour(look::current_theme().text_muted);
}

ModalInput draw_dialog_card(const char* id, std::string_view label, float width,
                            const std::function<void()>& content) {
    ModalInput input;
    const look::ThemePalette p = look::current_theme();
    if (!ImGui::IsPopupOpen(id)) ImGui::OpenPopup(id);
    const ImGuiViewport* vp = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(vp->GetCenter(), ImGuiCond_Always, ImVec2(0.5F, 0.5F));
    ImGui::PushStyleColor(ImGuiCol_ModalWindowDimBg, kBackdrop);
    ImGui::PushStyleColor(ImGuiCol_PopupBg, look::to_toolkit_colour(p.card_bg));
    ImGui::PushStyleColor(ImGuiCol_Border, look::to_toolkit_colour(p.border));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(kCardMarginX, kCardMarginY));
    ImGui::PushStyleVar(ImGuiStyleVar_PopupRounding, kCardRadius);
    ImGui::PushStyleVar(ImGuiStyleVar_PopupBorderSize, 1.0F);
    const bool open = ImGui::BeginPopupModal(
        id, nullptr,
        ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
            ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings);
    ImGui::PopStyleVar(3);
    ImGui::PopStyleColor(3);
    if (!open) return input;
    // Inside the card: rounded widgets with a one-point outline, framed
    // areas (scrolling lists) with a firmer stroke, and indented sections
    // (the repair log) set in further.
    ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, kWidgetRadius);
    ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 1.0F);
    ImGui::PushStyleVar(ImGuiStyleVar_GrabRounding, kWidgetRadius);
    ImGui::PushStyleVar(ImGuiStyleVar_ChildBorderSize, kCardStroke);
    ImGui::PushStyleVar(ImGuiStyleVar_IndentSpacing, kCardSpacing);
    ImGui::PushStyleColor(ImGuiCol_Border, look::to_toolkit_colour(p.border));
    ImGui::PushStyleColor(ImGuiCol_FrameBg, look::to_toolkit_colour(p.field_bg));
    ImGui::PushStyleColor(ImGuiCol_Text, look::to_toolkit_colour(p.text));
    const float left = ImGui::GetCursorPosX();
    ImGui::Dummy(ImVec2(width, 0));  // the content is exactly this wide
    ImGui::PushTextWrapPos(left + width);
    const bool rtl = interface_right_to_left();
    if (rtl) {
        ImGui::BeginGroup();
    }
    content();
    if (rtl) ImGui::EndGroup();
    ImGui::PopTextWrapPos();
    ImGui::PopStyleColor(3);
    ImGui::PopStyleVar(5);
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    const ImRect card = window->Rect();
    ImGui::GetStateStorage()->SetFloat(ImGui::GetID("card"), card.GetWidth());
    const bool appearing = ImGui::IsWindowAppearing();
    if (!appearing && ImGui::IsMouseClicked(ImGuiMouseButton_Left) &&
        !card.Contains(ImGui::GetIO().MousePos))
        input.backdrop_click = true;
    if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false) &&
        ImGui::IsWindowFocused(ImGuiFocusedFlags_RootAndChildWindows))
        input.escape = true;
    look::record_widget(ImGui::GetID(id), {"Dialog", std::string(label), card.Min, card.Max, false,
                                           false, std::nullopt, std::nullopt});
    ImGui::EndPopup();
    return input;
}

void space(float points) {
    ImGui::Dummy(ImVec2(0, points));
}

void heading(std::string_view text, float size) {
    const look::TextStyle style{look::kSemibold, size};
    const float w = look::text_width(text, style);
    const float h = look::text_height(style);
    const float avail = ImGui::GetContentRegionAvail().x;
    ImVec2 pos = ImGui::GetCursorScreenPos();
    if (interface_right_to_left()) pos.x += std::max(0.0F, avail - w);
    look::draw_text(ImGui::GetWindowDrawList(), pos, text, style,
                    ImGui::GetColorU32(ImGuiCol_Text));
    ImGui::Dummy(ImVec2(w, h));
    look::record_widget(ImGui::GetID(text.data(), text.data() + text.size()),
                        {"Heading", std::string(text), pos, ImVec2(pos.x + w, pos.y + h), false,
                         false, std::nullopt, std::nullopt});
}

void note(std::string_view text, ImU32 colour, float size) {
    if (colour != 0) ImGui::PushStyleColor(ImGuiCol_Text, colour);
    const float old_scale = ImGui::GetFont()->Scale;
    if (size > 0) {
        ImGui::GetFont()->Scale = size / ImGui::GetFontSize() * old_scale;
        ImGui::PushFont(ImGui::GetFont());
    }
    ImGui::TextWrapped("%.*s", static_cast<int>(text.size()), text.data());
    if (size > 0) {
        ImGui::GetFont()->Scale = old_scale;
        ImGui::PopFont();
    }
    if (colour != 0) ImGui::PopStyleColor();
    look::record_widget(ImGui::GetID(text.data(), text.data() + text.size()),
                        {"Label", std::string(text), ImGui::GetItemRectMin(),
                         ImGui::GetItemRectMax(), false, false, std::nullopt, std::nullopt});
}

void title_row(std::string_view icon, std::string_view title, float size, look::Rgba tint) {
    const ImVec2 pos = ImGui::GetCursorScreenPos();
    if (tint.a == 0) tint = look::current_theme().icon;
    look::icon_image(ImGui::GetWindowDrawList(), pos, ImVec2(pos.x + kIconSize, pos.y + kIconSize),
                     icon, kIconSize, tint, interface_right_to_left());
    ImGui::Dummy(ImVec2(kIconSize, kIconSize));
    ImGui::SameLine(0, 8);
    heading(title, size);
}

std::optional<std::size_t> button_row(std::span<const RowButton> buttons) {
    const look::TextStyle style{look::kMedium, kButtonTextSize};
    std::vector<float> widths;
    float total = 0;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        widths.push_back(look::text_width(buttons[i].label, style) + kButtonPadding);
        total += widths.back() + (i > 0 ? kButtonGap + buttons[i].space_before : 0);
    }
    const bool rtl = interface_right_to_left();
    const float start_x = ImGui::GetCursorPosX();
    const float avail = ImGui::GetContentRegionAvail().x;
    // Laid out from the inner end so the first button stands outermost.
    float x = rtl ? start_x + total : start_x + std::max(0.0F, avail - total);
    const float y = ImGui::GetCursorPosY();
    std::optional<std::size_t> clicked;
    for (std::size_t k = buttons.size(); k-- > 0;) {
        const auto& b = buttons[k];
        if (rtl) x -= widths[k];
        ImGui::SetCursorPos(ImVec2(x, y));
        ImGui::PushID(static_cast<int>(k));
        if (!b.enabled) ImGui::BeginDisabled();
        if (look::accent_button(b.label, b.accent) && b.enabled) clicked = k;
        if (!b.enabled) ImGui::EndDisabled();
        ImGui::PopID();
        const float step = (k > 0 ? kButtonGap + b.space_before : 0);
        x = rtl ? x - step : x + widths[k] + step;
    }
    ImGui::SetCursorPos(ImVec2(start_x, y));
    ImGui::Dummy(ImVec2(std::max(total, 1.0F), 28));
    return clicked;
}

bool radio_choice(std::uint8_t& choice, std::uint8_t value, std::string_view english, bool wrap) {
    const std::string_view label = desktop_ui::tr(english);
    const bool selected = choice == value;
    const float fits = ImGui::GetFrameHeight() + ImGui::GetStyle().ItemInnerSpacing.x +
                       look::text_width(label, look::TextStyle{look::kProportional, 13});
    bool clicked = false;
    if (!wrap || fits <= ImGui::GetContentRegionAvail().x) {
        clicked = look::themed_radio_button(label, selected);
    } else {
        // The button alone, then the label wrapping in the space beside it;
        // a click on the label counts as a click on the button.
        ImGui::PushID(label.data(), label.data() + label.size());
        clicked = look::themed_radio_button("", selected);
        ImGui::PopID();
        ImGui::SameLine();
        ImGui::TextWrapped("%.*s", static_cast<int>(label.size()), label.data());
        clicked = clicked || ImGui::IsItemClicked(ImGuiMouseButton_Left);
        look::record_widget(
            ImGui::GetID(label.data(), label.data() + label.size()),
            {"RadioButton", std::string(label), ImGui::GetItemRectMin(), ImGui::GetItemRectMax(),
             false, true, selected ? desktop_ui::Toggled::True : desktop_ui::Toggled::False,
             std::nullopt});
    }
    if (!clicked || selected) return false;
    choice = value;
    return true;
}

bool number_field(const char* id, std::uint64_t& value, std::uint64_t low, std::uint64_t high,
                  float width) {
    ImGui::SetNextItemWidth(width);
    std::uint64_t v = value;
    const std::uint64_t step = 1;
    const bool changed = ImGui::InputScalar(id, ImGuiDataType_U64, &v, &step, nullptr, "%llu");
    v = std::clamp(v, low, std::max(low, high));
    look::record_widget(
        GImGui->LastItemData.ID,
        {"TextInput", std::string(id), ImGui::GetItemRectMin(), ImGui::GetItemRectMax(), false,
         true, std::nullopt, std::nullopt, std::to_string(v)});
    const bool moved = v != value;
    value = v;
    return changed && moved;
}

bool int_field(const char* id, std::int32_t& value, std::int32_t low, std::int32_t high,
               float width) {
    ImGui::SetNextItemWidth(width);
    int v = value;
    const bool changed = ImGui::InputInt(id, &v);
    v = std::clamp(v, low, high);
    const bool moved = v != value;
    value = v;
    return changed && moved;
}

bool decimal_field(const char* id, double& value, double low, double high, const char* format,
                   float width) {
    ImGui::SetNextItemWidth(width);
    double v = value;
    const bool changed = ImGui::DragScalar(id, ImGuiDataType_Double, &v, 0.1F, &low, &high, format,
                                           ImGuiSliderFlags_AlwaysClamp);
    v = std::clamp(v, low, high);
    const bool moved = v != value;
    value = v;
    return changed && moved;
}

}  // namespace ui_imgui::dialogs
