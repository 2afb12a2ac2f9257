#include "ui-imgui/parts/interface_helpers.h"

#include <gtest/gtest.h>

#include "testsupport/imgui_harness.h"

namespace ui_imgui::parts {
namespace {

float five_per_char(std::string_view t) {
    float n = 0;
    for (unsigned char c : t)
        if ((c & 0xC0) != 0x80) n += 5;
    return n;
}

TEST(TruncatedText, CutsAnywhereWithAnEllipsis) {
    EXPECT_EQ(truncate_with_ellipsis("short", 100, five_per_char), "short");
    EXPECT_EQ(truncate_with_ellipsis("a long filename", 30, five_per_char), "a lon\xE2\x80\xA6");
    EXPECT_EQ(truncate_with_ellipsis("abc", -5, five_per_char), "");
    EXPECT_EQ(truncate_with_ellipsis("", 0, five_per_char), "");
}

TEST(InterfaceHelpers, ShadowStrengthAndDialogIds) {
    kv::testsupport::Harness ui;
    int quiet = -1, strong = -1;
    ui.frame([&] {
        ImDrawList* dl = ImGui::GetWindowDrawList();
        const int before = dl->CmdBuffer.Size + dl->VtxBuffer.Size;
        card_hover_shadow(dl, IM_COL32(0, 0, 0, 34), {10, 10, 110, 60}, 1, 1);      // fully pressed
        card_hover_shadow(dl, IM_COL32(0, 0, 0, 34), {10, 10, 110, 60}, 0.04f, 0);  // too faint
        quiet = dl->CmdBuffer.Size + dl->VtxBuffer.Size - before;
        card_hover_shadow(dl, IM_COL32(0, 0, 0, 34), {10, 10, 110, 60}, 1, 0);
        strong = dl->CmdBuffer.Size + dl->VtxBuffer.Size - before;
    });
    EXPECT_EQ(quiet, 0);
    EXPECT_GT(strong, 0);
    const auto a = dialog_modal("save_prompt", IM_COL32_WHITE, IM_COL32(218, 218, 222, 255), false);
    const auto b = dialog_modal("save_prompt", IM_COL32_WHITE, IM_COL32(218, 218, 222, 255), true);
    EXPECT_EQ(a.id, b.id);
    EXPECT_FALSE(a.right_aligned);
    EXPECT_TRUE(b.right_aligned);
    EXPECT_EQ(a.backdrop, IM_COL32(0, 0, 0, 100));
}

TEST(InterfaceHelpers, SidePanelHostMarksRightToLeftContent) {
    kv::testsupport::Harness ui;
    bool inside_rtl = false, inside_ltr = true;
    ui.frame([&] {
        side_panel_host([&] { inside_rtl = right_aligned_layout(); }, true);
        side_panel_host([&] { inside_ltr = right_aligned_layout(); }, false);
    });
    EXPECT_TRUE(inside_rtl);
    EXPECT_FALSE(inside_ltr);
}

TEST(InterfaceHelpers, InspectorBodyRectIsKeptForTheWindow) {
    kv::testsupport::Harness ui;
    std::optional<mardel_ui::DockBox> seen;
    bool drawn = false;
    ui.frame([&] {
        ImGui::SetCursorScreenPos(ImVec2(870, 26));
        ImGui::BeginChild("inspector-body", ImVec2(330, 774));
        inspector_body([&] { drawn = true; }, false);
        ImGui::EndChild();
        seen = inspector_body_rect();
    });
    EXPECT_TRUE(drawn);
    ASSERT_TRUE(seen);
    EXPECT_FLOAT_EQ(seen->left, 870);
    EXPECT_FLOAT_EQ(seen->top, 26);
}

}  // namespace
}  // namespace ui_imgui::parts
