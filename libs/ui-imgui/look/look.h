#pragma once
// Everything of the look that lives as long as the window, for the window's owner:
// set it up once after the toolkit context is created, call before_frame before
// each NewFrame (fonts atlas rebuilt there, between frames, when needed; theme kept
// in step with the platform), before_render before Render, and after_frame after Render (glyphs
// drawn this frame uploaded) before the renderer draws.

#include <memory>
#include <string_view>

#include "desktop-ui/control/widget_tree.h"
#include "ui-imgui/look/fonts_atlas.h"
#include "ui-imgui/look/glyph_text.h"
#include "ui-imgui/look/icons.h"
#include "ui-imgui/look/shadows.h"
#include "ui-imgui/look/theme.h"

namespace ui_imgui::look {

struct FrameLook {
    std::string_view language_code = "en";
    bool right_to_left = false;
    float zoom = 1.0f;  // interface scale
    PlatformTheme platform = PlatformTheme::Unknown;
    desktop_ui::WidgetTreeBuilder* tree = nullptr;
};

class Look {
  public:
    Look(TextureFactory& textures, IconRasteriser& rasteriser,
         const FontSources& sources = interface_font_sources());

    void before_frame(const FrameLook& frame, ThemeRecord& theme);
    // Just before Render: shadows under this frame's windows and pop-ups.
    void before_render();
    void after_frame();

    InterfaceFonts& fonts() { return fonts_; }
    IconCache& icons() { return icons_; }

  private:
    TextureFactory* textures_;
    InterfaceFonts fonts_;
    IconCache icons_;
    ShadowCache shadows_;
    std::unique_ptr<GlyphText> glyphs_;
    bool themed_ = false;
};

}  // namespace ui_imgui::look
