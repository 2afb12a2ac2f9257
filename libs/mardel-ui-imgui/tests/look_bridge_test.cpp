#include "mardel-ui-imgui/look_bridge.h"

#include <gtest/gtest.h>

namespace mardel_ui_imgui {
namespace {

bool same(const DockTheme& a, const DockTheme& b) {
    return a.stroke == b.stroke && a.background == b.background &&
           a.body_background == b.body_background && a.selected == b.selected && a.text == b.text &&
           a.secondary_text == b.secondary_text && a.accent == b.accent;
}

TEST(LookBridge, DockColoursComeFromThePalette) {
    EXPECT_TRUE(same(dock_theme(ui_imgui::look::light_palette()), DockTheme::light()));
    EXPECT_TRUE(same(dock_theme(ui_imgui::look::dark_palette()), DockTheme::dark()));
    EXPECT_EQ(premultiplied(IM_COL32(255, 255, 255, 128)),
              (ui_imgui::look::Rgba{128, 128, 128, 128}));
}

}  // namespace
}  // namespace mardel_ui_imgui
