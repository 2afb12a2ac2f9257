#include "ui-imgui/chrome/window_frame.h"

#include <imgui_internal.h>

#include <algorithm>
#include <cmath>

#include "ui-imgui/look/look_context.h"
#include "ui-imgui/look/theme.h"

namespace ui_imgui::chrome {
namespace {

using mardel_ui::DockBox;

constexpr float kCircleRadius = 12;
constexpr float kFocusRadius = 11.5f;
constexpr float kGlyphStroke = 1.25f;
constexpr float kHeldStrength = 0.28f;
constexpr float kHoverStrength = 0.16f;
constexpr float kIdleStrength = 0.10f;

void record(desktop_ui::WidgetTreeBuilder* widgets, ImGuiID id, const std::string& label,
            const ImRect& bb) {
    if (!widgets) return;
    desktop_ui::WidgetNode node;
    node.role = "Button";
    node.label = label;
    node.supports_click = true;
    node.supports_focus = true;
    node.bounds = desktop_ui::WidgetBounds{bb.Min.x, bb.Min.y, bb.Max.x, bb.Max.y};
    record_into(widgets, id, std::move(node));
}

void draw_glyph(ImDrawList* dl, CaptionButton kind, bool maximized, ImVec2 centre, ImU32 colour) {
    const float x0 = centre.x - 8;
    const float y0 = centre.y - 8;
    auto p = [&](float dx, float dy) { return ImVec2(snap(x0 + dx), snap(y0 + dy)); };
    switch (kind) {
        case CaptionButton::Minimize:
            dl->AddLine(p(4, 11), p(11, 11), colour, kGlyphStroke);
            break;
        case CaptionButton::Maximize:
            if (!maximized) {
                dl->AddRect(p(4, 4), p(11, 11), colour, 1, 0, kGlyphStroke);
            } else {
                dl->AddRect(p(4, 6), p(10, 12), colour, 1, 0, kGlyphStroke);
                dl->AddLine(p(6, 6), p(6, 4), colour, kGlyphStroke);
                dl->AddLine(p(6, 4), p(12, 4), colour, kGlyphStroke);
                dl->AddLine(p(12, 4), p(12, 10), colour, kGlyphStroke);
                dl->AddLine(p(12, 10), p(10, 10), colour, kGlyphStroke);
            }
            break;
        default:
            dl->AddLine(p(4, 4), p(11, 11), colour, kGlyphStroke);
            dl->AddLine(p(11, 4), p(4, 11), colour, kGlyphStroke);
            break;
    }
}

}  // namespace

CaptionColours caption_colours(const look::ThemePalette& p) {
    return {look::to_toolkit_colour(p.text), look::to_toolkit_colour(p.accent)};
}

std::array<ResizeZone, 12> resize_zones(const DockBox& r) {
    const float t = kResizeZoneThickness;
    const float c = kResizeZoneCorner;
    const float x0 = r.left, y0 = r.top, x1 = r.right, y1 = r.bottom;
    using D = ResizeDirection;
    return {{
        {D::NorthWest, {x0, y0, x0 + c, y0 + t}},
        {D::NorthWest, {x0, y0 + t, x0 + t, y0 + c}},
        {D::NorthEast, {x1 - c, y0, x1, y0 + t}},
        {D::NorthEast, {x1 - t, y0 + t, x1, y0 + c}},
        {D::SouthWest, {x0, y1 - t, x0 + c, y1}},
        {D::SouthWest, {x0, y1 - c, x0 + t, y1 - t}},
        {D::SouthEast, {x1 - c, y1 - t, x1, y1}},
        {D::SouthEast, {x1 - t, y1 - c, x1, y1 - t}},
        {D::North, {x0 + c, y0, std::max(x1 - c, x0 + c), y0 + t}},
        {D::South, {x0 + c, y1 - t, std::max(x1 - c, x0 + c), y1}},
        {D::West, {x0, y0 + c, x0 + t, std::max(y1 - c, y0 + c)}},
        {D::East, {x1 - t, y0 + c, x1, std::max(y1 - c, y0 + c)}},
    }};
}

ImGuiMouseCursor resize_cursor(ResizeDirection d) {
    // The toolkit has one cursor per axis and diagonal, not per edge.
    switch (d) {
        case ResizeDirection::North:
        case ResizeDirection::South:
            return ImGuiMouseCursor_ResizeNS;
        case ResizeDirection::East:
        case ResizeDirection::West:
            return ImGuiMouseCursor_ResizeEW;
        case ResizeDirection::NorthEast:
        case ResizeDirection::SouthWest:
            return ImGuiMouseCursor_ResizeNESW;
        case ResizeDirection::NorthWest:
        case ResizeDirection::SouthEast:
            return ImGuiMouseCursor_ResizeNWSE;
    }
    return ImGuiMouseCursor_Arrow;
}

void draw_resize_edges(desktop_ui::WindowControl& window, const DockBox& content) {
    if (window.is_maximized() || window.is_fullscreen()) return;
    if (!mardel_ui::is_valid_box(content)) return;
    ImGui::SetNextWindowPos(ImVec2(content.left, content.top), ImGuiCond_Always);
    ImGui::SetNextWindowSize(ImVec2(content.width(), content.height()), ImGuiCond_Always);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0);
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                                   ImGuiWindowFlags_NoSavedSettings |
                                   ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav |
                                   ImGuiWindowFlags_NoMove;
    ImGui::Begin("window_resize_edges", nullptr, flags);
    ImGui::PopStyleVar(2);
    ImGuiWindow* area = ImGui::GetCurrentWindow();
    // Above the panels and floating groups, and only the border ring catches
    // the pointer: the inside is a hole the pointer passes through.
    ImGui::BringWindowToDisplayFront(area);
    const float t = kResizeZoneThickness;
    ImGui::SetWindowHitTestHole(
        area, ImVec2(content.left + t, content.top + t),
        ImVec2(std::max(content.width() - 2 * t, 0.0f), std::max(content.height() - 2 * t, 0.0f)));
    const ImGuiID area_id = ImGui::GetID("window_resize_edges");
    const auto zones = resize_zones(content);
    for (std::size_t i = 0; i < zones.size(); ++i) {
        const DockBox& z = zones[i].rect;
        if (!(z.width() > 0) || !(z.height() > 0)) continue;
        const int index = static_cast<int>(i);
        const ImGuiID id = ImHashData(&index, sizeof index, ImHashStr("edge", 0, area_id));
        const ImRect bb(z.left, z.top, z.right, z.bottom);
        ImGui::KeepAliveID(id);
        if (!ImGui::ItemAdd(bb, id)) continue;
        bool hovered = false;
        bool held = false;
        const bool pressed =
            ImGui::ButtonBehavior(bb, id, &hovered, &held, ImGuiButtonFlags_PressedOnClick);
        if (hovered || held) ImGui::SetMouseCursor(resize_cursor(zones[i].direction));
        if (pressed) window.begin_resize(zones[i].direction);
    }
    ImGui::End();
}

void caption_buttons(desktop_ui::WindowControl& window, std::span<const CaptionButton> buttons,
                     const CaptionLabels& labels, const CaptionColours& colours,
                     desktop_ui::WidgetTreeBuilder* widgets) {
    const bool maximized = window.is_maximized();
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const auto kind =
            static_cast<std::uint8_t>(buttons[i]) > 2 ? CaptionButton::Close : buttons[i];
        if (i > 0) ImGui::SameLine(0, kCaptionButtonGap);
        const std::string& label = kind == CaptionButton::Minimize ? labels.minimize
                                   : kind == CaptionButton::Maximize
                                       ? (maximized ? labels.restore : labels.maximize)
                                       : labels.close;
        ImGui::PushID(static_cast<int>(i));
        const ImGuiID id = ImGui::GetID("caption");
        ImGui::PopID();
        const ImVec2 pos = ImGui::GetCursorScreenPos();
        const ImRect bb(pos, ImVec2(pos.x + kCaptionButtonSize, pos.y + kCaptionButtonSize));
        ImGui::ItemSize(bb);
        record(widgets, id, label, bb);
        if (!ImGui::ItemAdd(bb, id)) continue;
        bool hovered = false;
        bool held = false;
        const bool pressed = ImGui::ButtonBehavior(bb, id, &hovered, &held);
        ImDrawList* dl = ImGui::GetWindowDrawList();
        const ImVec2 c = bb.GetCenter();
        const float strength = held ? kHeldStrength : hovered ? kHoverStrength : kIdleStrength;
        dl->AddCircleFilled(c, kCircleRadius, scale_colour(colours.text, strength), 32);
        const ImGuiContext& g = *ImGui::GetCurrentContext();
        if (g.NavId == id && !g.NavDisableHighlight)
            dl->AddCircle(c, kFocusRadius, colours.accent, 32, 1);
        draw_glyph(dl, kind, maximized, c, colours.text);
        if (hovered) look::delayed_tooltip(label.c_str());
        if (!pressed) continue;
        switch (kind) {
            case CaptionButton::Minimize:
                window.set_minimized(true);
                break;
            case CaptionButton::Maximize:
                window.set_maximized(!maximized);
                break;
            default:
                window.close();
                break;
        }
    }
}

}  // namespace ui_imgui::chrome
