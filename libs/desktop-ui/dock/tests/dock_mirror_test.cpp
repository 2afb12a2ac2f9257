#include "desktop-ui/dock/dock_mirror.h"

#include <gtest/gtest.h>

namespace desktop_ui {
namespace {

TEST(DockMirror, MirrorsOnceAndBackUnlessCustomised) {
    Workspace w = default_dock_layout();
    DirectionState d;
    mirror_dock_layout(w, d, true);
    EXPECT_TRUE(d.rtl);
    // Inspector | (canvas | tools) with the fixed sizes kept on their panels' side.
    const auto* outer = w.layout.root->split();
    ASSERT_TRUE(outer);
    EXPECT_EQ(outer->size, SplitSize::fixed_second(272));
    EXPECT_EQ(outer->second->tabs()->panels.front(), PanelId::tools);
    const auto* inner = outer->first->split();
    EXPECT_EQ(inner->size, SplitSize::fixed_first(330));
    EXPECT_EQ(inner->first->tabs()->panels.front(), PanelId::inspector);
    EXPECT_TRUE(tools_panel_on_right(w));
    // Mirroring again in the same direction changes nothing; back restores it.
    const Workspace once = w;
    mirror_dock_layout(w, d, true);
    EXPECT_EQ(w, once);
    mirror_dock_layout(w, d, false);
    EXPECT_EQ(w, default_dock_layout());
    // A customised layout is left alone.
    d.customized = true;
    mirror_dock_layout(w, d, true);
    EXPECT_EQ(w, default_dock_layout());
    EXPECT_FALSE(d.rtl);
}

TEST(DockMirror, HiddenPlacesAndTheChosenToolsSide) {
    Workspace w = default_dock_layout();
    ASSERT_TRUE(set_panel_visible(w, PanelId::inspector, false));
    DirectionState d;
    d.tools_side = false;  // the user wants the tools on the left
    mirror_dock_layout(w, d, true);
    ASSERT_EQ(w.hidden.size(), 1u);
    EXPECT_TRUE(w.hidden[0].location.placement.is_split_side(DockPlacement::Left));
    EXPECT_FALSE(tools_panel_on_right(w));
}

}  // namespace
}  // namespace desktop_ui
