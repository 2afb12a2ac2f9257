#include "desktop-ui/dock/panel_sizes.h"

#include <gtest/gtest.h>

#include "desktop-ui/dock_panel.h"

namespace desktop_ui {
namespace {

TEST(PanelSizes, EachPanelsLimitsAndGrants) {
    constexpr float kNone = mardel_ui::kMaxExtent;
    struct Case {
        PanelId panel;
        mardel_ui::SizeLimits limits;
        bool grants;
    };
    const Case cases[] = {
        {PanelId::canvas, {160, 160, kNone, kNone}, false},
        {PanelId::tools, {240, 120, 520, kNone}, true},
        {PanelId::inspector, {260, 120, 520, kNone}, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(panel_size_limits(c.panel), c.limits) << int(c.panel);
        // The four grants always agree with one another.
        EXPECT_EQ(application_panel_policy(c.panel),
                  (PanelPolicy{c.grants, c.grants, c.grants, c.grants}));
    }
    EXPECT_EQ(mardel_ui::kMaxExtent, 1000000.0F);
}

}  // namespace
}  // namespace desktop_ui
