#include "ui-imgui/dialogs/confirm_cards.h"

#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <array>

#include "desktop-ui/dialogs/link_host.h"
#include "desktop-ui/translate.h"
#include "ui-imgui/dialogs/dialog_widgets.h"
#include "ui-imgui/look/font_plan.h"
#include "ui-imgui/look/look_context.h"
#include "ui-imgui/look/theme.h"

namespace ui_imgui::dialogs {
namespace {

using desktop_ui::fill_placeholders;
using desktop_ui::tr;

constexpr float kPasswordWidth = 400;
constexpr float kUnsavedWidth = 420;
constexpr float kLinkWidth = 460;
constexpr float kAddressHeight = 120;
constexpr float kPathHeight = 160;

std::string text(std::string_view english) {
    return std::string(tr(english));
}

std::string valid_utf8(std::string_view bytes) {
    std::string out;
    for (std::size_t i = 0; i < bytes.size();) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        std::size_t len = c < 0x80         ? 1
                          : (c >> 5) == 6  ? 2
                          : (c >> 4) == 14 ? 3
                          : (c >> 3) == 30 ? 4
                                           : 0;
        bool ok = len > 0 && i + len <= bytes.size();
        for (std::size_t k = 1; ok && k < len; ++k)
            ok = (static_cast<unsigned char>(bytes[i + k]) & 0xC0) == 0x80;
        if (ok) {
            out.append(bytes.substr(i, len));
            i += len;
        } else {
            out += "\xEF\xBF\xBD";
            ++i;
        }
    }
    return out;
}

void scrolling_text(const char* id, std::string_view shown, float max_height, bool monospace) {
    const float wrap = ImGui::GetContentRegionAvail().x;
    const ImVec2 size = ImGui::CalcTextSize(shown.data(), shown.data() + shown.size(), false, wrap);
    const float height = std::min(max_height, size.y + ImGui::GetStyle().WindowPadding.y * 2);
    ImGui::BeginChild(id, ImVec2(0, height), false);
    (void)monospace;
    note(shown);
    ImGui::EndChild();
}

}  // namespace

void password_prompt_body(std::string_view message, std::string_view heading, std::string& password,
                          std::uint8_t& answer, const std::optional<std::string>& error,
                          std::string_view primary_label) {
    ImGui::PushItemWidth(kPasswordWidth);
    title_row("lock", heading, 17);
    space(6);
    note(message);
    space(8);
    ImGui::SetNextItemWidth(-1);
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(10, 6));
    const bool entered = ImGui::InputTextWithHint(
        "##password", text("Password").c_str(), &password,
        ImGuiInputTextFlags_Password | ImGuiInputTextFlags_EnterReturnsTrue);
    ImGui::PopStyleVar();
    const auto& item = GImGui->LastItemData;
    look::record_widget(item.ID,
                        {"TextInput", text("Password"), item.Rect.Min, item.Rect.Max, false, true,
                         std::nullopt, std::nullopt, std::string(password.size(), '*')});
    const bool focused = ImGui::IsItemFocused() || ImGui::IsItemDeactivated();
    if (entered || (focused && ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter), false)))
        answer = kPasswordConfirmed;
    // The field keeps the focus while the card is open, so typing works at
    // once; but not while another widget is held, or a pointer press on the
    // card's buttons would lose its button before the release.
    if (!ImGui::IsItemActive() && !ImGui::IsAnyItemActive() &&
        !ImGui::IsMouseDown(ImGuiMouseButton_Left))
        ImGui::SetKeyboardFocusHere(-1);
    if (error) {
        space(4);
        note(tr(*error), kErrorRed);
    }
    space(12);
    const std::array<RowButton, 2> buttons = {RowButton{std::string(primary_label), true},
                                              RowButton{text("Cancel"), false}};
    if (const auto clicked = button_row(buttons))
        answer = *clicked == 0 ? kPasswordConfirmed : kPasswordCancelled;
    ImGui::PopItemWidth();
}

void unsaved_changes_body(std::string_view name, std::uint8_t& answer) {
    ImGui::Dummy(ImVec2(kUnsavedWidth, 0));
    title_row(
        "save",
        fill_placeholders(tr("Save changes to \xE2\x80\x9C{name}\xE2\x80\x9D before closing?"),
                          {{"name", name}}),
        16);
    space(6);
    note(tr("Your changes will be lost if you don't save them."), secondary_colour());
    space(14);
    const std::array<RowButton, 3> buttons = {RowButton{text("Save"), true},
                                              RowButton{text("Cancel"), false},
                                              RowButton{text("Don't save"), false, true, 24}};
    if (const auto clicked = button_row(buttons)) {
        static constexpr std::uint8_t kAnswers[] = {1, 2, 0};
        answer = kAnswers[*clicked];
    }
}

void link_prompt_body(std::string_view who, std::string_view address, std::uint8_t& answer) {
    ImGui::Dummy(ImVec2(kLinkWidth, 0));
    const bool email = desktop_ui::dialogs::is_email_address(address);
    title_row("external-link", text(email ? "Write this email?" : "Open this web page?"), 16);
    space(6);
    note(fill_placeholders(
        tr(email ? "{who} in this document wants to open your email app with this address:"
                 : "{who} in this document wants to open this address in your browser:"),
        {{"who", who}}));
    space(6);
    if (const auto check = desktop_ui::dialogs::check_link_host(address)) {
        heading(check->host, 14);
        if (check->mixed_scripts) {
            note(tr("This web address mixes letters from different alphabets, a common way to "
                    "imitate another site's name."),
                 kErrorRed);
        } else if (check->idn) {
            note(tr("This web address uses letters from another alphabet, which can look like "
                    "familiar ones."),
                 look::to_toolkit_colour(look::opaque(0xB26A00)));
        }
    }
    scrolling_text("##address", address, kAddressHeight, false);
    space(8);
    note(tr("Only continue if you trust this document. An address can carry information from the "
            "document, such as what you typed into its form."),
         hint_colour());
    space(14);
    const std::array<RowButton, 2> buttons = {
        RowButton{text("Cancel"), true},
        RowButton{text(email ? "Open email app" : "Open link"), false}};
    if (const auto clicked = button_row(buttons)) answer = static_cast<std::uint8_t>(*clicked);
}

void local_pdf_prompt_body(std::string_view path, std::uint8_t& answer) {
    ImGui::Dummy(ImVec2(kLinkWidth, 0));
    heading(text("Open this local PDF?"), 16);
    space(6);
    note(tr("This document is trying to open a local file:"));
    scrolling_text("##path", valid_utf8(path), kPathHeight, true);
    space(8);
    note(tr("Only allow this if you trust the source document."));
    space(14);
    const std::array<RowButton, 2> buttons = {RowButton{text("Cancel"), true},
                                              RowButton{text("Allow"), false}};
    if (const auto clicked = button_row(buttons)) answer = static_cast<std::uint8_t>(*clicked);
}

}  // namespace ui_imgui::dialogs
