#include "ui-imgui/chrome/window_frame.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "desktop-ui/dock/window_control.h"
#include "testsupport/imgui_harness.h"

namespace ui_imgui::chrome {
namespace {

using desktop_ui::PointerResize;
using desktop_ui::WindowRect;
using mardel_ui::DockBox;

class FakeWindow : public desktop_ui::WindowControl {
  public:
    void begin_resize(ResizeDirection d) override { resizes.push_back(d); }
    void begin_move() override { ++moves; }
    void set_minimized(bool m) override { minimized = m; }
    void set_maximized(bool m) override { maximized = m; }
    void close() override { closed = true; }
    bool is_maximized() const override { return maximized; }
    bool is_fullscreen() const override { return fullscreen; }

    std::vector<ResizeDirection> resizes;
    int moves = 0;
    bool minimized = false;
    bool maximized = false;
    bool fullscreen = false;
    bool closed = false;
};

TEST(ResizeZones, CornersWinAndNarrowWindowsLoseEdges) {
    const auto z = resize_zones({0, 0, 800, 600});
    EXPECT_EQ(z[0].direction, ResizeDirection::NorthWest);
    EXPECT_EQ(z[0].rect, (DockBox{0, 0, 16, 5}));
    EXPECT_EQ(z[1].rect, (DockBox{0, 5, 5, 16}));
    EXPECT_EQ(z[7].direction, ResizeDirection::SouthEast);
    EXPECT_EQ(z[7].rect, (DockBox{795, 584, 800, 595}));
    EXPECT_EQ(z[8].rect, (DockBox{16, 0, 784, 5}));
    EXPECT_EQ(z[11].direction, ResizeDirection::East);
    EXPECT_EQ(z[11].rect, (DockBox{795, 16, 800, 584}));
    // Narrower than 32 points: the north and south edges have no width.
    const auto narrow = resize_zones({0, 0, 30, 600});
    EXPECT_EQ(narrow[8].rect.width(), 0);
    EXPECT_EQ(narrow[9].rect.width(), 0);
    EXPECT_GT(narrow[10].rect.height(), 0);
    EXPECT_EQ(caption_row_width(3), 84);
    EXPECT_EQ(caption_row_width(1), 24);
}

TEST(ResizeZones, PressStartsTheResizeUnlessMaximised) {
    kv::testsupport::Harness ui;
    FakeWindow window;
    auto frame = [&] { ui.frame([&] { draw_resize_edges(window, {0, 0, 1200, 800}); }); };
    ui.mouse(2, 2);
    frame();
    frame();
    ui.button(true);
    frame();
    ui.button(false);
    frame();
    EXPECT_EQ(window.resizes, std::vector<ResizeDirection>{ResizeDirection::NorthWest});
    // A press in the middle of the window passes through the edges' area.
    ui.mouse(600, 2);
    frame();
    ui.button(true);
    frame();
    ui.button(false);
    frame();
    EXPECT_EQ(window.resizes.back(), ResizeDirection::North);
    window.maximized = true;
    ui.mouse(2, 400);
    frame();
    ui.button(true);
    frame();
    ui.button(false);
    frame();
    EXPECT_EQ(window.resizes.size(), 2u);
}

TEST(CaptionButtons, EachButtonSendsItsCommand) {
    kv::testsupport::Harness ui;
    FakeWindow window;
    const CaptionButton row[] = {CaptionButton::Minimize, CaptionButton::Maximize,
                                 CaptionButton::Close};
    desktop_ui::WidgetTreeBuilder tree;
    auto frame = [&] {
        tree.begin_frame();
        ui.frame([&] {
            ImGui::SetCursorScreenPos(ImVec2(1000, 7));
            caption_buttons(window, row, {}, {}, &tree);
        });
        return tree.finish();
    };
    auto click = [&](float x) {
        ui.mouse(x, 19);
        frame();
        ui.button(true);
        frame();
        ui.button(false);
        frame();
        return frame();  // the frame after the click shows the new state
    };
    auto label_at = [](const desktop_ui::WidgetSnapshot& s, float x) {
        for (const auto& [id, node] : s.nodes)
            if (node.bounds && node.bounds->x0 <= x && node.bounds->x1 >= x)
                return node.label.value_or("");
        return std::string();
    };
    click(1012);
    EXPECT_TRUE(window.minimized);
    const auto after = click(1042);
    EXPECT_TRUE(window.maximized);
    EXPECT_EQ(label_at(after, 1042), "Restore");
    const auto restored = click(1042);
    EXPECT_FALSE(window.maximized);
    EXPECT_EQ(label_at(restored, 1042), "Maximize");
    click(1072);
    EXPECT_TRUE(window.closed);
}

TEST(PointerResize, FollowsThePointerFromTheGrabbedEdge) {
    const WindowRect start{100, 100, 800, 600};
    EXPECT_EQ(PointerResize(ResizeDirection::SouthEast, start, 900, 700, 200, 150).follow(950, 720),
              (WindowRect{100, 100, 850, 620}));
    // West and north keep the opposite edges and stop at the minimum size.
    EXPECT_EQ(PointerResize(ResizeDirection::NorthWest, start, 100, 100, 200, 150).follow(900, 50),
              (WindowRect{700, 50, 200, 650}));
    EXPECT_EQ(PointerResize(std::nullopt, start, 10, 10, 1, 1).follow(30, 0),
              (WindowRect{120, 90, 800, 600}));
}

}  // namespace
}  // namespace ui_imgui::chrome
