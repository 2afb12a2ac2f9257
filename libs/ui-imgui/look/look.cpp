#include "ui-imgui/look/look.h"

#include <imgui.h>

#include "ui-imgui/look/look_context.h"

namespace ui_imgui::look {

Look::Look(TextureFactory& textures, IconRasteriser& rasteriser, const FontSources& sources)
    : textures_(&textures), fonts_(sources), icons_(rasteriser, textures), shadows_(textures) {}

void Look::before_frame(const FrameLook& frame, ThemeRecord& theme) {
    set_texture_factory(textures_);
    set_icon_cache(&icons_);
    set_interface_fonts(&fonts_);
    set_interface_rtl(frame.right_to_left);
    set_widget_tree(frame.tree);
    fonts_.update(frame.language_code, frame.zoom);
    if (fonts_.needs_rebuild() || !glyphs_) {
        fonts_.rebuild(*ImGui::GetIO().Fonts, textures_);
        glyphs_ = std::make_unique<GlyphText>(proportional_faces(fonts_.font_set()));
    }
    glyphs_->pixels_per_point =
        ImGui::GetIO().DisplayFramebufferScale.x > 0 ? ImGui::GetIO().DisplayFramebufferScale.x : 1;
    set_glyph_text(glyphs_.get());
    if (!themed_) {
        apply_theme(theme.dark);
        themed_ = true;
    }
    follow_platform_theme(theme, frame.platform);
}

void Look::before_render() {
    draw_window_shadows(shadows_);
}

void Look::after_frame() {
    if (glyphs_) glyphs_->flush(*textures_);
}

}  // namespace ui_imgui::look
