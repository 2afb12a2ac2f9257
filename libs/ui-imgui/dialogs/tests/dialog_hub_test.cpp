// The modal layer driven in a toolkit context without a window: one card at a
// time, its close rules (buttons, Escape, the backdrop), the password card's
// Enter, and the button rows' answers.

#include <gtest/gtest.h>

#include "desktop-ui/app/app_state.h"
#include "testsupport/imgui_harness.h"
#include "ui-imgui/shell/open_dialog.h"

namespace ui_imgui {
namespace {

using kv::testsupport::Harness;

desktop_ui::WidgetSnapshot draw(Harness& h, desktop_ui::AppState& state) {
    desktop_ui::WidgetTreeBuilder tree;
    tree.begin_frame();
    h.frame([&] {
        ImGui::End();  // the modal layer is drawn outside the host window
        draw_open_dialog(state, tree);
        ImGui::Begin("host");
    });
    return tree.finish();
}

const desktop_ui::WidgetNode* find(const desktop_ui::WidgetSnapshot& s, std::string_view role,
                                   std::string_view label = {}) {
    for (const auto& [id, n] : s.nodes)
        if (n.role == role && (label.empty() || n.label == label)) return &n;
    return nullptr;
}

void click_at(Harness& h, desktop_ui::AppState& state, float x, float y) {
    h.mouse(x, y);
    draw(h, state);
    h.button(true);
    draw(h, state);
    h.button(false);
    draw(h, state);
}

void click(Harness& h, desktop_ui::AppState& state, const desktop_ui::WidgetNode& node) {
    ASSERT_TRUE(node.bounds.has_value());
    click_at(h, state, (node.bounds->x0 + node.bounds->x1) / 2,
             (node.bounds->y0 + node.bounds->y1) / 2);
}

TEST(DialogHub, CardClosesByButtonEscapeOrBackdropButNotByAClickInside) {
    enum class Way { Button, Escape, Backdrop, Inside };
    for (const Way way : {Way::Button, Way::Escape, Way::Backdrop, Way::Inside}) {
        SCOPED_TRACE(static_cast<int>(way));
        Harness h;
        desktop_ui::AppState state;
        state.dialog = desktop_ui::DialogKind::Shortcuts;
        draw(h, state);
        const auto shown = draw(h, state);
        const auto* card = find(shown, "Dialog");
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->label, "Keyboard shortcuts");
        ASSERT_TRUE(card->bounds.has_value());
        // A narrower kind would be narrower: the shortcuts card is 520 wide plus margins.
        EXPECT_NEAR(card->bounds->x1 - card->bounds->x0, 520 + 40, 2);
        switch (way) {
            case Way::Button:
                click(h, state, *find(shown, "Button", "Close"));
                break;
            case Way::Escape:
                h.key(kv::testsupport::kEscape);
                draw(h, state);
                break;
            case Way::Backdrop:
                click_at(h, state, 5, 5);
                break;
            case Way::Inside:
                click_at(h, state, card->bounds->x0 + 30, card->bounds->y0 + 8);
                break;
        }
        EXPECT_EQ(state.dialog.has_value(), way == Way::Inside);
    }
}

TEST(DialogHub, CommentPropertiesHeadingNamesTheCommentKind) {
    Harness h;
    desktop_ui::AppState state;
    state.dialog = desktop_ui::DialogKind::CommentProps;
    desktop_ui::comments::CommentPropsState props;
    props.initial.subtype = "Square";
    props.edited = props.initial;
    state.comment_props = props;
    draw(h, state);
    const auto shown = draw(h, state);
    EXPECT_NE(find(shown, "Heading", "Rectangle Properties"), nullptr);
}

TEST(DialogHub, KindsWithoutTheirWindowShowACardThatCloses) {
    Harness h;
    desktop_ui::AppState state;
    state.dialog = desktop_ui::DialogKind::About;
    draw(h, state);
    const auto shown = draw(h, state);
    ASSERT_NE(find(shown, "Dialog", "Not available yet"), nullptr);
    click(h, state, *find(shown, "Button", "Close"));
    EXPECT_FALSE(state.dialog.has_value());
}

TEST(DialogHub, ProtectApplyStaysDisabledUntilThePasswordsMatch) {
    Harness h;
    desktop_ui::AppState state;
    state.dialog = desktop_ui::DialogKind::Protect;
    draw(h, state);
    auto shown = draw(h, state);
    const auto* apply = find(shown, "Button", "Apply");
    ASSERT_NE(apply, nullptr);
    EXPECT_TRUE(apply->disabled);
    state.dialog_states.protect.password = state.dialog_states.protect.password_again = "Secret-12";
    shown = draw(h, state);
    apply = find(shown, "Button", "Apply");
    ASSERT_NE(apply, nullptr);
    EXPECT_FALSE(apply->disabled);
    ASSERT_NE(find(shown, "Label", "Strength: Medium"), nullptr);
    // No document is open: the apply is refused and the state stays.
    click(h, state, *apply);
    EXPECT_FALSE(state.dialog.has_value());
}

TEST(DialogHub, PasswordCardConfirmsWithEnterAndCancelsWithEscape) {
    for (const bool confirm : {true, false}) {
        Harness h;
        desktop_ui::AppState state;
        desktop_ui::PasswordPrompt prompt;
        prompt.name = "locked.pdf";
        state.password_prompt = prompt;
        draw(h, state);
        const auto shown = draw(h, state);
        ASSERT_NE(find(shown, "Dialog", "Password required"), nullptr);
        ASSERT_NE(find(shown, "TextInput", "Password"), nullptr);
        ASSERT_NE(find(shown, "Button", "Open"), nullptr);
        h.key(confirm ? kv::testsupport::kEnter : kv::testsupport::kEscape);
        draw(h, state);
        // Without bytes to retry with, a confirmed prompt ends as well; the
        // cancelled one is simply dropped.
        EXPECT_FALSE(state.password_prompt.has_value());
    }
}

TEST(DialogHub, PasswordCardConfirmsWithItsOwnButtonAfterTyping) {
    Harness h;
    desktop_ui::AppState state;
    desktop_ui::PasswordPrompt prompt;
    prompt.name = "locked.pdf";
    state.password_prompt = prompt;
    draw(h, state);
    draw(h, state);
    ImGui::GetIO().AddInputCharactersUTF8("secret");
    draw(h, state);
    ASSERT_TRUE(state.password_prompt.has_value());
    EXPECT_EQ(state.password_prompt->password, "secret");
    const auto shown = draw(h, state);
    // The press takes the focus from the field; the button must keep it
    // until the release.
    click(h, state, *find(shown, "Button", "Open"));
    EXPECT_FALSE(state.password_prompt.has_value());
}

TEST(DialogHub, UnsavedChangesCardWritesItsAnswerForTheUpdate) {
    Harness h;
    desktop_ui::AppState state;
    state.close_prompt = desktop_ui::ClosePrompt{};
    draw(h, state);
    const auto shown = draw(h, state);
    const auto* dont = find(shown, "Button", "Don't save");
    const auto* save = find(shown, "Button", "Save");
    ASSERT_NE(dont, nullptr);
    ASSERT_NE(save, nullptr);
    EXPECT_GT(save->bounds->x0, dont->bounds->x0);  // "Save" stands outermost at the right
    click(h, state, *dont);
    ASSERT_TRUE(state.close_prompt.has_value());
    EXPECT_EQ(state.close_prompt->answer, 0);
}

TEST(DialogHub, RecoveryPromptListsTheSnapshotsAndRecordsTheChoice) {
    Harness h;
    desktop_ui::AppState state;
    desktop_ui::RecoveryMeta meta;
    meta.key = "k1";
    meta.name = "draft.pdf";
    meta.saved_at = 0;
    state.recovery_entries = {meta};
    state.dialog = desktop_ui::DialogKind::Recovery;
    draw(h, state);
    const auto shown = draw(h, state);
    ASSERT_NE(find(shown, "Button", "Recover"), nullptr);
    const auto* discard = find(shown, "Button", "Discard");
    ASSERT_NE(discard, nullptr);
    click(h, state, *discard);
    EXPECT_FALSE(state.dialog.has_value());
    EXPECT_TRUE(state.recovery_entries.empty());
}

}  // namespace
}  // namespace ui_imgui
