#include "ui-imgui/look/look_context.h"

#include <imgui_internal.h>

#include <algorithm>
#include <memory>
#include <unordered_map>

namespace ui_imgui::look {

namespace {

std::unordered_map<ImGuiContext*, std::unique_ptr<LookContext>>& contexts() {
    static std::unordered_map<ImGuiContext*, std::unique_ptr<LookContext>> map;
    return map;
}

void forget_context(ImGuiContext* ctx, ImGuiContextHook*) {
    contexts().erase(ctx);
}

}  // namespace

LookContext& look_context() {
    ImGuiContext* ctx = ImGui::GetCurrentContext();
    IM_ASSERT(ctx != nullptr);
    auto& slot = contexts()[ctx];
    if (!slot) {
        slot = std::make_unique<LookContext>();
        ImGuiContextHook hook;
        hook.Type = ImGuiContextHookType_Shutdown;
        hook.Callback = forget_context;
        ImGui::AddContextHook(ctx, &hook);
    }
    return *slot;
}

void set_widget_tree(desktop_ui::WidgetTreeBuilder* tree) {
    look_context().tree = tree;
}
void set_texture_factory(TextureFactory* factory) {
    look_context().textures = factory;
}
void set_icon_cache(IconCache* cache) {
    look_context().icons = cache;
}
void set_glyph_text(GlyphText* glyphs) {
    look_context().glyphs = glyphs;
}
void set_interface_fonts(InterfaceFonts* fonts) {
    look_context().fonts = fonts;
}
void set_interface_rtl(bool rtl) {
    look_context().rtl = rtl;
}
bool interface_rtl() {
    return look_context().rtl;
}

void record_widget(ImGuiID id, WidgetRecord record) {
    auto* tree = look_context().tree;
    if (!tree) return;
    desktop_ui::WidgetNode node;
    node.role = record.role;
    node.disabled = record.disabled;
    node.supports_click = record.clickable && !record.disabled;
    node.supports_focus = record.clickable;
    node.label = std::move(record.label);
    node.bounds = desktop_ui::WidgetBounds{record.min.x, record.min.y, record.max.x, record.max.y};
    node.toggled = record.toggled;
    node.selected = record.selected;
    node.value = std::move(record.value);
    tree->add(id, std::move(node));
}

ImU32 to_toolkit_colour(Rgba c) {
    if (c.a == 0) return 0;
    auto un = [a = c.a](std::uint8_t v) {
        return static_cast<ImU32>(std::min(255, (v * 255 + a / 2) / a));
    };
    return IM_COL32(un(c.r), un(c.g), un(c.b), c.a);
}

ImVec4 to_toolkit_vec4(Rgba c) {
    return ImGui::ColorConvertU32ToFloat4(to_toolkit_colour(c));
}

}  // namespace ui_imgui::look
