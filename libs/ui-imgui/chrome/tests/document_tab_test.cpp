#include "ui-imgui/chrome/document_tab.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "testsupport/imgui_harness.h"

namespace ui_imgui::chrome {
namespace {

const std::string kDots = "\xE2\x80\xA6";

TEST(DocumentTab, TitleShortening) {
    EXPECT_EQ(shorten_tab_title(std::string(28, 'a')), std::string(28, 'a'));
    EXPECT_EQ(shorten_tab_title(std::string(29, 'a')), std::string(27, 'a') + kDots);
    // Characters, not bytes: 28 two-byte letters stay whole.
    std::string accented;
    for (int i = 0; i < 28; ++i) accented += "\xC3\xA9";
    EXPECT_EQ(shorten_tab_title(accented), accented);
    EXPECT_EQ(shorten_tab_title(accented + "\xC3\xA9"), accented.substr(0, 54) + kDots);
}

TEST(DocumentTab, TitleFitting) {
    auto ten_per_char = [](std::string_view t) {
        float n = 0;
        for (unsigned char c : t)
            if ((c & 0xC0) != 0x80) n += 10;
        return n;
    };
    EXPECT_EQ(fit_tab_title("report", 60, ten_per_char), "report");
    EXPECT_EQ(fit_tab_title("report", 50, ten_per_char), "repo" + kDots);
    EXPECT_EQ(fit_tab_title("report", 5, ten_per_char), kDots);
    // Beyond 64 characters the title is always cut.
    EXPECT_EQ(fit_tab_title(std::string(70, 'x'), 1e6f, ten_per_char),
              std::string(63, 'x') + kDots);
}

TEST(DocumentTab, Backgrounds) {
    const TabPalette p;
    EXPECT_EQ(tab_background(p, false, 0, 0) >> IM_COL32_A_SHIFT, 0u);  // idle inactive: nothing
    EXPECT_EQ(tab_background(p, true, 0, 0), p.panel_background);
    EXPECT_EQ(tab_background(p, false, 1, 1), p.pressed_fill);
    EXPECT_EQ(tab_background(p, true, 0, 1), p.hover_fill);
    EXPECT_EQ(mix_colour(IM_COL32(0, 0, 0, 0), IM_COL32(255, 255, 255, 255), 0.5f),
              IM_COL32(128, 128, 128, 128));
}

TEST(DocumentTab, CloseButtonReportsAndNameMarksEdits) {
    kv::testsupport::Harness ui;
    std::optional<std::size_t> closed;
    desktop_ui::WidgetTreeBuilder tree;
    TabResponse last;
    auto frame = [&] {
        tree.begin_frame();
        ui.frame([&] {
            ImGui::SetCursorScreenPos(ImVec2(100, 10));
            DocumentTabInput in;
            in.id = 99;
            in.title = "Quarterly report.pdf";
            in.modified = true;
            in.close_slot = &closed;
            in.close_value = 3;
            in.min_height = 30;
            in.widgets = &tree;
            last = document_tab(in);
        });
        return tree.finish();
    };
    const auto snap = frame();
    ASSERT_EQ(snap.nodes.count(99), 1u);
    EXPECT_EQ(snap.nodes.at(99).label, "Quarterly report.pdf (edited)");
    const float width = last.max.x - last.min.x;
    EXPECT_FLOAT_EQ(width, measure_tab_width("Quarterly report.pdf"));
    // The close button spans 26 to 6 points before the trailing edge.
    const float x = last.max.x - 16;
    const float y = (last.min.y + last.max.y) / 2;
    ui.mouse(x, y);
    frame();
    ui.button(true);
    frame();
    ui.button(false);
    frame();
    EXPECT_EQ(closed, 3u);
    // A click on the title is the tab's own click, not a close.
    closed.reset();
    ui.mouse(last.min.x + 40, y);
    frame();
    ui.button(true);
    frame();
    ui.button(false);
    frame();
    EXPECT_TRUE(last.clicked);
    EXPECT_FALSE(closed);
}

}  // namespace
}  // namespace ui_imgui::chrome
