#include "ui-imgui/shell/open_dialog.h"

#include <gtest/gtest.h>

#include "testsupport/imgui_harness.h"

namespace ui_imgui {
namespace {

using kv::testsupport::Harness;

desktop_ui::WidgetSnapshot draw(Harness& h, desktop_ui::AppState& state) {
    desktop_ui::WidgetTreeBuilder tree;
    tree.begin_frame();
    h.frame([&] { draw_open_dialog(state, tree); });
    return tree.finish();
}

const desktop_ui::WidgetNode* find_role(const desktop_ui::WidgetSnapshot& s, const char* role) {
    for (const auto& [id, n] : s.nodes)
        if (n.role == role) return &n;
    return nullptr;
}

// A dialog that this build cannot show still opens as a card that closes, so
// the modal state that blocks shortcuts never outlives what the user sees.
TEST(OpenDialog, ADialogWithoutItsToolShowsACardThatCloses) {
    struct Case {
        const char* name;
        bool by_escape;
    };
    for (const Case c : {Case{"button", false}, Case{"escape", true}}) {
        SCOPED_TRACE(c.name);
        Harness h;
        desktop_ui::AppState state;
        state.dialog = desktop_ui::DialogKind::Properties;
        state.dialog_detail = 1;
        auto shown = draw(h, state);  // the pop-up opens this frame
        shown = draw(h, state);
        const auto* dialog = find_role(shown, "Dialog");
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->label, "Not available yet");
        const auto* close = find_role(shown, "Button");
        ASSERT_NE(close, nullptr);
        ASSERT_TRUE(close->bounds.has_value());
        if (c.by_escape) {
            h.key(kv::testsupport::kEscape);
            draw(h, state);
        } else {
            const float x = (close->bounds->x0 + close->bounds->x1) / 2;
            const float y = (close->bounds->y0 + close->bounds->y1) / 2;
            h.mouse(x, y);
            draw(h, state);
            h.button(true);
            draw(h, state);
            h.button(false);
            draw(h, state);
        }
        EXPECT_FALSE(state.dialog.has_value());
        EXPECT_EQ(state.dialog_detail, 0);
        EXPECT_EQ(find_role(draw(h, state), "Dialog"), nullptr);
    }
}

TEST(OpenDialog, NoDialogDrawsNothing) {
    Harness h;
    desktop_ui::AppState state;
    EXPECT_EQ(draw(h, state).nodes.size(), 1u);  // the root only
}

}  // namespace
}  // namespace ui_imgui
