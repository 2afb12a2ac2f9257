#include "ui-imgui/parts/interface_helpers.h"

#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "desktop-ui/translate.h"
#include "ui-imgui/chrome/chrome_look.h"
#include "ui-imgui/look/icons.h"

namespace ui_imgui::parts {
namespace {

constexpr std::string_view kEllipsis = "\xE2\x80\xA6";
const char* const kRightAlignedKey = "orvane-right-aligned-layout";

ImGuiID right_aligned_key() {
    return ImHashStr(kRightAlignedKey);
}

// Runs `body` in a child area that fills the available space and is marked
// as laid out from the right edge.
void right_aligned_child(const char* id, const std::function<void()>& body) {
    ImGui::BeginChild(id, ImVec2(0, 0), false, ImGuiWindowFlags_NoBackground);
    ImGui::GetStateStorage()->SetBool(right_aligned_key(), true);
    body();
    ImGui::EndChild();
}

}  // namespace

void inspector_body(const std::function<void()>& side_panels, bool right_to_left) {
    // Kept with the top-level window the dock area draws in, not with the
    // inspector's own child area, so code outside the panel finds it.
    ImGuiStorage* storage = &ImGui::GetCurrentWindow()->RootWindow->StateStorage;
    const ImGuiID key = ImHashStr("orvane-inspector-body");
    const ImVec2 min = ImGui::GetCursorScreenPos();
    const ImVec2 avail = ImGui::GetContentRegionAvail();
    // One key for the flag, four after it for the edges.
    storage->SetBool(key, true);
    const float edges[4] = {min.x, min.y, min.x + avail.x, min.y + avail.y};
    for (ImGuiID i = 0; i < 4; ++i) storage->SetFloat(key + 1 + i, edges[i]);
    side_panel_host(side_panels, right_to_left);
}

std::optional<mardel_ui::DockBox> inspector_body_rect() {
    ImGuiStorage* storage = &ImGui::GetCurrentWindow()->RootWindow->StateStorage;
    const ImGuiID key = ImHashStr("orvane-inspector-body");
    if (!storage->GetBool(key, false)) return std::nullopt;
    return mardel_ui::DockBox{storage->GetFloat(key + 1), storage->GetFloat(key + 2),
                              storage->GetFloat(key + 3), storage->GetFloat(key + 4)};
}

bool right_aligned_layout() {
    return ImGui::GetStateStorage()->GetBool(right_aligned_key(), false);
}

void side_panel_host(const std::function<void()>& content, bool right_to_left) {
    if (!right_to_left) {
        content();
        return;
    }
    right_aligned_child("side-panel-rtl", content);
}

void empty_panel_placeholder(const IconDrawer& icons, ImU32 muted, std::string_view icon,
                             std::string_view english_message) {
    ImGui::Dummy(ImVec2(0, 40));
    const float width = ImGui::GetContentRegionAvail().x;
    const ImVec2 start = ImGui::GetCursorScreenPos();
    const ImVec2 icon_min(start.x + std::max((width - 36) / 2, 0.0f), start.y);
    const ImVec2 icon_max(icon_min.x + 36, icon_min.y + 36);
    if (icons) {
        icons(ImGui::GetWindowDrawList(), icon_min, icon_max, icon, muted);
    } else {
        look::icon_image(ImGui::GetWindowDrawList(), icon_min, icon_max, icon, 36,
                         chrome::premultiplied(muted), false);
    }
    ImGui::Dummy(ImVec2(0, 36 + 8));
    const std::string message(desktop_ui::tr(english_message));
    const float text_w = ImGui::CalcTextSize(message.c_str(), nullptr, false, width).x;
    ImGui::SetCursorPosX(ImGui::GetCursorPosX() + std::max((width - text_w) / 2, 0.0f));
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + std::min(text_w, width) + 1);
    ImGui::TextUnformatted(message.c_str());
    ImGui::PopTextWrapPos();
}

DialogModal dialog_modal(std::string_view name, ImU32 fill, ImU32 border, bool right_to_left) {
    DialogModal m;
    m.name = std::string(name);
    m.id = ImHashStr(m.name.c_str());
    m.fill = fill;
    m.border = border;
    m.right_aligned = right_to_left;
    return m;
}

bool begin_dialog_modal(const DialogModal& m) {
    if (!ImGui::IsPopupOpen(m.id, ImGuiPopupFlags_None)) ImGui::OpenPopupEx(m.id);
    const ImGuiViewport* vp = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(vp->GetCenter(), ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
    ImGui::PushStyleColor(ImGuiCol_ModalWindowDimBg, m.backdrop);
    ImGui::PushStyleColor(ImGuiCol_PopupBg, m.fill);
    ImGui::PushStyleColor(ImGuiCol_Border, m.border);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, m.inner_margin);
    ImGui::PushStyleVar(ImGuiStyleVar_PopupRounding, m.corner_radius);
    ImGui::PushStyleVar(ImGuiStyleVar_PopupBorderSize, m.border_width);
    const bool open =
        ImGui::BeginPopupModal(m.name.c_str(), nullptr,
                               ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoTitleBar |
                                   ImGuiWindowFlags_NoSavedSettings);
    ImGui::PopStyleVar(3);
    ImGui::PopStyleColor(3);
    if (open) ImGui::GetStateStorage()->SetBool(right_aligned_key(), m.right_aligned);
    return open;
}

void end_dialog_modal() {
    ImGui::EndPopup();
}

std::string truncate_with_ellipsis(std::string_view text, float max_width,
                                   const std::function<float(std::string_view)>& width_of) {
    max_width = std::max(max_width, 0.0f);
    if (width_of(text) <= max_width) return std::string(text);
    // The longest prefix that fits with "…", cut at any character.
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) starts.push_back(i);
    auto prefix = [&](std::size_t chars) {
        return std::string(text.substr(0, chars < starts.size() ? starts[chars] : text.size())) +
               std::string(kEllipsis);
    };
    std::size_t lo = 0;
    std::size_t hi = starts.size();
    while (lo < hi) {
        const std::size_t mid = (lo + hi + 1) / 2;
        if (width_of(prefix(mid)) <= max_width) {
            lo = mid;
        } else {
            hi = mid - 1;
        }
    }
    std::string shown = prefix(lo);
    if (width_of(shown) > max_width) shown.clear();
    return shown;
}

void paint_truncated_text(ImDrawList* dl, float x, float y, std::string_view text, ImFont* font,
                          float size, ImU32 colour, float max_width, bool right_to_left,
                          float area_left, float area_right) {
    if (!font) font = ImGui::GetFont();
    const std::string shown = truncate_with_ellipsis(text, max_width, [&](std::string_view t) {
        return font->CalcTextSizeA(size, FLT_MAX, 0, t.data(), t.data() + t.size()).x;
    });
    const ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0, shown.c_str());
    const float left = right_to_left ? (area_left + area_right - x) - extent.x : x;
    dl->AddText(font, size, ImVec2(left, y - extent.y / 2), colour, shown.c_str());
}

void card_hover_shadow(ImDrawList* dl, ImU32 shadow, const mardel_ui::DockBox& card, float hover,
                       float pressed) {
    const float a = (1 - pressed) * hover;
    if (!(a > 0.04f)) return;
    const ImU32 colour = chrome::scale_colour(shadow, 0.85f * a);
    const int blur = std::clamp(static_cast<int>(14 * a), 0, 255);
    const ImVec2 min(card.left, card.top + 3);
    const ImVec2 max(card.right, card.bottom + 3);
    if (blur == 0) {
        dl->AddRectFilled(min, max, colour, 10);
        return;
    }
    // The toolkit has no blur: rings of falling strength spread the shadow
    // over the blur width.
    const int rings = std::min(blur, 8);
    for (int i = rings; i >= 1; --i) {
        const float spread =
            static_cast<float>(blur) * static_cast<float>(i) / static_cast<float>(rings) / 2;
        dl->AddRectFilled(
            ImVec2(min.x - spread, min.y - spread), ImVec2(max.x + spread, max.y + spread),
            chrome::scale_colour(colour, 1.0f / static_cast<float>(rings)), 10 + spread);
    }
}

void home_page_host(const std::function<void()>& home_page, bool right_to_left) {
    auto framed = [&] {
        ImGui::BeginChild("home-scroll", ImVec2(0, 0), false, ImGuiWindowFlags_NoBackground);
        ImGui::Dummy(ImVec2(0, 28));
        ImGui::Indent(36);
        ImGui::PushTextWrapPos(ImGui::GetContentRegionMax().x - 36);
        home_page();
        ImGui::PopTextWrapPos();
        ImGui::Unindent(36);
        ImGui::Dummy(ImVec2(0, 28));
        ImGui::EndChild();
    };
    if (right_to_left) {
        right_aligned_child("home-rtl", framed);
    } else {
        framed();
    }
}

}  // namespace ui_imgui::parts
