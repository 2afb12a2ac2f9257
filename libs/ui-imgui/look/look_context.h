#pragma once
// Per toolkit-context state of the look: the stored palette, the widget tree the
// widgets record into this frame, the injected texture factory, the interface
// direction, the icon and glyph caches and the right-to-left wrap cache. Created on
// first use for the current context and dropped when that context is destroyed.

#include <imgui.h>

#include <optional>
#include <string>
#include <string_view>

#include "desktop-ui/control/widget_tree.h"
#include "ui-imgui/look/palette.h"
#include "ui-imgui/look/text_fit.h"
#include "ui-imgui/look/texture_factory.h"

namespace ui_imgui::look {

class IconCache;
class GlyphText;
class InterfaceFonts;

struct LookContext {
    std::optional<ThemePalette> palette;
    desktop_ui::WidgetTreeBuilder* tree = nullptr;
    TextureFactory* textures = nullptr;
    IconCache* icons = nullptr;
    GlyphText* glyphs = nullptr;
    InterfaceFonts* fonts = nullptr;
    bool rtl = false;
    RtlWrapCache wrap_cache;
};

// The state of the current toolkit context (which must exist).
LookContext& look_context();

// Hooks the window's owner sets (each frame or once): where widgets record
// themselves, how textures are made, the fonts and caches, the direction.
void set_widget_tree(desktop_ui::WidgetTreeBuilder* tree);
void set_texture_factory(TextureFactory* factory);
void set_icon_cache(IconCache* cache);
void set_glyph_text(GlyphText* glyphs);
void set_interface_fonts(InterfaceFonts* fonts);
void set_interface_rtl(bool rtl);
bool interface_rtl();

struct WidgetRecord {
    const char* role = "Button";
    std::string label;
    ImVec2 min, max;
    bool disabled = false;
    bool clickable = true;
    std::optional<desktop_ui::Toggled> toggled;
    std::optional<bool> selected;
    std::optional<std::string> value;
};
// Adds the widget to this frame's tree, when one is set.
void record_widget(ImGuiID id, WidgetRecord record);

// The one place premultiplied colours become the toolkit's straight-alpha colours.
ImU32 to_toolkit_colour(Rgba c);
ImVec4 to_toolkit_vec4(Rgba c);

}  // namespace ui_imgui::look
