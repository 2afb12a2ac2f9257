// The frame's smaller decisions: the body a tab shows, the keyboard-free
// flag, copy permission, the area tools, the selection bar and the keys.

#include <gtest/gtest.h>

#include "desktop-ui/app/app_state.h"
#include "desktop-ui/view/frame_area_tools.h"
#include "desktop-ui/view/frame_canvas_context.h"
#include "desktop-ui/view/frame_copy.h"
#include "desktop-ui/view/frame_sections.h"
#include "desktop-ui/view/frame_selection_bar.h"
#include "desktop-ui/view/frame_selection_keys.h"
#include "desktop-ui/view/tests/view_fixtures.h"
#include "engine/session.h"

namespace desktop_ui::view {
namespace {

std::shared_ptr<kv::render::PageText> line_of(std::string_view letters, float x0, float y0) {
    auto text = std::make_shared<kv::render::PageText>();
    float x = x0;
    for (char c : letters) {
        kv::render::TextChar ch;
        ch.text = std::string(1, c);
        ch.box = {x, y0, x + 5, y0 + 10};
        x += 5;
        text->chars.push_back(ch);
        text->line_ids.push_back(0);
        text->space_before.push_back(0);
    }
    text->width = 600;
    text->height = 800;
    return text;
}

AppState state_with_tab(std::size_t pages) {
    AppState state;
    AppDocument doc;
    doc.id = 5;
    state.documents.push_back(std::move(doc));
    state.tabs.push_back(new_document_view(5, testing::pages_of(pages), DefaultView{}));
    state.active_tab = 0;
    return state;
}

TEST(FrameSectionsTest, BodyOfATab) {
    AppState state = state_with_tab(3);
    auto manager = std::make_shared<testing::FakeTextureManager>();
    DocView& view = state.tabs[0];
    view.pending_key_scroll = 40;
    view.print_previews[0] = testing::cached(manager, 4, 4, kPrintKeyBit);

    state.dialog = DialogKind::Print;
    auto start = begin_document_frame(state, 0);
    EXPECT_EQ(start.body, FrameBody::PageArea);
    EXPECT_FLOAT_EQ(start.key_scroll, 40);
    EXPECT_EQ(view.pending_key_scroll, 0);
    EXPECT_EQ(view.print_previews.size(), 1u) << "the print dialog keeps its previews";
    EXPECT_FLOAT_EQ(begin_document_frame(state, 0).key_scroll, 0) << "consumed once";
    state.dialog.reset();
    begin_document_frame(state, 0);
    EXPECT_TRUE(view.print_previews.empty());
    EXPECT_TRUE(manager->live.empty());

    view.organize = true;
    EXPECT_EQ(begin_document_frame(state, 0).body, FrameBody::Organise);

    view.find_open = true;
    view.find_in_search_panel = true;
    state.workspace.side_panel = SidePanel::Search;
    begin_document_frame(state, 0);
    EXPECT_TRUE(view.find_in_search_panel);
    state.workspace.side_panel = SidePanel::Comments;
    begin_document_frame(state, 0);
    EXPECT_FALSE(view.find_in_search_panel) << "the floating bar returns";

    AppState empty = state_with_tab(0);
    empty.tabs[0].middle_pan = {true, 1, 2, true};
    EXPECT_EQ(begin_document_frame(empty, 0).body, FrameBody::NoPages);
    EXPECT_FALSE(empty.tabs[0].middle_pan.active);
    EXPECT_FALSE(empty.tabs[0].middle_pan.involved);

    state.documents.clear();
    EXPECT_EQ(begin_document_frame(state, 0).body, FrameBody::Nothing);
}

TEST(FrameSectionsTest, KeyboardFreeAndModes) {
    AppState state = state_with_tab(1);
    EXPECT_TRUE(keyboard_free(state, false));
    EXPECT_FALSE(keyboard_free(state, true));
    state.dialog = DialogKind::About;
    EXPECT_FALSE(keyboard_free(state, false));
    state.dialog.reset();
    state.permissions_prompt = PermissionsPrompt{};
    EXPECT_FALSE(keyboard_free(state, false));
    state.permissions_prompt.reset();
    state.palette_open = true;
    EXPECT_FALSE(keyboard_free(state, false));

    EXPECT_TRUE(form_filling_mode({.mode_group = "form"}));
    EXPECT_TRUE(form_filling_mode({.active_tool = 7}));
    EXPECT_FALSE(form_filling_mode({.mode_group = "form", .form_authoring = true}));
    EXPECT_TRUE(text_editing_mode({.mode_group = "edit"}, false));
    EXPECT_TRUE(text_editing_mode({.active_tool = 9}, false));
    EXPECT_TRUE(text_editing_mode({}, true));
    EXPECT_FALSE(text_editing_mode({.mode_group = "form"}, false));
}

TEST(FrameCopyTest, CopyFollowsTheDocumentsPermission) {
    AppState state = state_with_tab(1);
    DocView& view = state.tabs[0];
    view.page_texts[0] = line_of("hello", 10, 10);
    view.text_selection = PageTextSelection{{TextSelection::Kind::CharRange, 0, 4}, 0};

    EXPECT_EQ(copy_selection_on_copy_event(state, 0, true, false, std::nullopt), "hello");
    EXPECT_EQ(copy_selection_on_copy_event(state, 0, true, false, CopySecurity{false, 0}), "hello")
        << "no restrictions in force: P does not matter";
    EXPECT_FALSE(copy_selection_on_copy_event(state, 0, false, false, std::nullopt));
    EXPECT_FALSE(copy_selection_on_copy_event(state, 0, true, true, std::nullopt))
        << "a focused text field owns the copy";
    EXPECT_FALSE(copy_selection_on_copy_event(state, 3, true, false, std::nullopt));
    EXPECT_FALSE(state.status);
    EXPECT_FALSE(
        copy_selection_on_copy_event(state, 0, true, false, CopySecurity{true, 0xFFFFFFEF}));
    EXPECT_EQ(state.status, "The document's security settings don't allow copying text and images");
    EXPECT_EQ(copy_selection_on_copy_event(state, 0, true, false, CopySecurity{true, 0x10}),
              "hello");
}

TEST(FrameAreaToolsTest, SnapshotAndMarqueeZoom) {
    AppState state = state_with_tab(2);
    DocView& view = state.tabs[0];
    int copies = 0;
    CopyPageArea copy = [&](std::uint64_t, const std::array<float, 4>&)
        -> tl::expected<std::pair<std::uint32_t, std::uint32_t>, std::string> {
        ++copies;
        return std::pair<std::uint32_t, std::uint32_t>{120, 80};
    };
    apply_finished_drag(state, view, 16, {{}, 0, {10, 10, 11.5f, 50}}, std::nullopt, copy);
    EXPECT_EQ(copies, 0) << "1.5 points wide is too small";
    apply_finished_drag(state, view, 16, {{}, 0, {10, 10, 12, 12}}, std::nullopt, copy);
    EXPECT_EQ(copies, 1);
    EXPECT_EQ(state.status, "The selected area has been copied (120 × 80 pixels)");
    apply_finished_drag(state, view, 16, {{}, 0, {10, 10, 50, 50}}, CopySecurity{true, 0}, copy);
    EXPECT_EQ(copies, 1) << "copying forbidden";
    CopyPageArea failing = [](std::uint64_t, const std::array<float, 4>&)
        -> tl::expected<std::pair<std::uint32_t, std::uint32_t>, std::string> {
        return tl::unexpected(std::string("render failed"));
    };
    apply_finished_drag(state, view, 16, {{}, 0, {10, 10, 50, 50}}, std::nullopt, failing);
    EXPECT_EQ(state.status, "Couldn't take the snapshot: render failed");

    view.viewport_rect = {0, 0, 800, 600};
    for (auto [zoom, expected] : {std::pair{50.0f, 64.0f}, std::pair{2.0f, 3.0f}}) {
        view.zoom = zoom;
        apply_finished_drag(state, view, 15, {{100, 100, 105, 300}, 0, {}}, std::nullopt, copy);
        EXPECT_FLOAT_EQ(view.zoom, expected) << "a thin drag is a click";
    }
    view.zoom = 1;
    view.page_rects = {{0, {0, 0, 816, 1056}}};
    apply_finished_drag(state, view, 15, {{0, 0, 400, 300}, 0, {}}, std::nullopt, copy);
    EXPECT_FLOAT_EQ(view.zoom, 2.0f) << "a real drag fills the view";
    const float before = view.zoom;
    apply_finished_drag(state, view, 0, {{0, 0, 40, 30}, 0, {}}, std::nullopt, copy);
    EXPECT_FLOAT_EQ(view.zoom, before) << "other tools ignore drags";
}

TEST(FrameSelectionBarTest, PlacementFollowsTheSelectionEnd) {
    DocView view = new_document_view(1, testing::pages_of(2, 600, 800), DefaultView{});
    view.page_texts[0] = line_of("abcdef", 0, 0);
    view.text_selection = PageTextSelection{{TextSelection::Kind::CharRange, 0, 5}, 0};
    view.pages_on_screen = {{0, {100, 50, 700, 850}, 1.0f, 0}};
    SelectionBarInputs in{.available = {0, 0, 1200, 900}};

    auto at = selection_bar_placement(view, in);
    ASSERT_TRUE(at);
    EXPECT_FLOAT_EQ(at->selection_end.min_x, 100);
    EXPECT_FLOAT_EQ(at->position.x, 100);
    EXPECT_FLOAT_EQ(at->position.y, 66) << "below the selection";

    // Turned by 90°: the page's top-left corner is drawn top-right.
    view.pages_on_screen = {{0, {100, 50, 900, 650}, 1.0f, 90}};
    at = selection_bar_placement(view, in);
    ASSERT_TRUE(at);
    EXPECT_FLOAT_EQ(at->selection_end.max_x, 900);
    EXPECT_FLOAT_EQ(at->selection_end.min_y, 50);

    // Little room below: above the selection, never above the view's top + 6.
    view.pages_on_screen = {{0, {100, 0, 700, 800}, 1.0f, 0}};
    in.available = {0, 0, 400, 40};
    at = selection_bar_placement(view, in);
    ASSERT_TRUE(at);
    EXPECT_FLOAT_EQ(at->position.y, 6);
    EXPECT_FLOAT_EQ(at->position.x, 8) << "narrow view: available left + 8";

    in.available = {0, 0, 1200, 900};
    in.pointer_busy = true;
    EXPECT_FALSE(selection_bar_placement(view, in)) << "hidden while a drag runs";
    in.pointer_busy = false;
    in.tool = 2;
    EXPECT_FALSE(selection_bar_placement(view, in));
    in.tool = 17;
    EXPECT_TRUE(selection_bar_placement(view, in));
    view.pages_on_screen.clear();
    EXPECT_FALSE(selection_bar_placement(view, in)) << "its page is not drawn";

    auto buttons = selection_bar_buttons(false, true);
    ASSERT_EQ(buttons.size(), 6u);
    for (std::size_t i = 0; i < 5; ++i) EXPECT_FALSE(buttons[i].enabled);
    EXPECT_TRUE(buttons[5].enabled);
    EXPECT_EQ(buttons[5].action, SelectionAction::Copy);
    EXPECT_EQ(selection_bar_copy(view), "abcdef");
}

TEST(FrameSelectionKeysTest, DeleteAndEscapeOnTheSelectedComment) {
    DocView view = new_document_view(1, testing::pages_of(2), DefaultView{});
    view.selected_comment = SelectedComment{1, 4};
    EXPECT_EQ(apply_selection_keys(view, {.keyboard_free = false, .delete_key = true}, {}), 0);
    EXPECT_TRUE(view.selected_comment) << "a focused text field keeps the keys";
    apply_selection_keys(view, {.delete_key = true}, {.comments_allowed = false});
    EXPECT_TRUE(view.selected_comment) << "comments may not change";
    EXPECT_FALSE(view.pending_edit);
    apply_selection_keys(view, {.delete_key = true}, {});
    ASSERT_TRUE(view.pending_edit);
    EXPECT_EQ(view.pending_edit->kind, kv::engine::EditKind::DeleteComment);
    EXPECT_EQ(view.pending_edit->pages, std::vector<std::uint64_t>{1});
    EXPECT_EQ(view.pending_edit->objects, std::vector<std::uint64_t>{4});
    EXPECT_FALSE(view.selected_comment);

    view.selected_comment = SelectedComment{0, 0};
    EXPECT_EQ(apply_selection_keys(view, {.escape = true}, {.tool = 2}), 2)
        << "with a comment selected Escape only clears it";
    EXPECT_EQ(apply_selection_keys(view, {.escape = true}, {.tool = 2}), 0);
    EXPECT_EQ(apply_selection_keys(view, {}, {.tool = 9, .added_text_confirmed = true}), 0);
    EXPECT_EQ(apply_selection_keys(view, {}, {.tool = 16, .canvas_requests_default = true}), 0);
    EXPECT_EQ(apply_selection_keys(
                  view, {}, {.tool = 4, .pending_at_start = kv::engine::EditKind::SetPageBoxes}),
              0);
    EXPECT_EQ(apply_selection_keys(view, {}, {.tool = 4}), 4);
}

TEST(FrameCanvasContextTest, PermissionsAndTextTools) {
    struct Case {
        bool open;
        std::optional<CanvasSecurity> security;
        CanvasPermissions expected;
    } cases[] = {
        {false, std::nullopt, {false, false, false, false}},
        {true, std::nullopt, {true, true, true, true}},
        {true, CanvasSecurity{false, 0}, {true, true, true, true}},
        {true, CanvasSecurity{true, 0x100}, {false, true, false, false}},
        {true, CanvasSecurity{true, 0x400}, {false, false, true, false}},
        {true, CanvasSecurity{true, 0x8}, {false, false, true, true}},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(canvas_permissions(cases[i].open, cases[i].security), cases[i].expected) << i;
    EXPECT_TRUE(tool_selects_text(0, 0, false));
    EXPECT_FALSE(tool_selects_text(0, 0, true));
    EXPECT_FALSE(tool_selects_text(2, 0, false)) << "sticky note";
    EXPECT_TRUE(tool_selects_text(2, 2, false)) << "highlight";
    EXPECT_TRUE(tool_selects_text(17, 0, false));
    EXPECT_FALSE(tool_selects_text(13, 0, false));
}

TEST(FrameCanvasContextTest, StampTextsFollowTheInjectedClock) {
    kv::engine::DocumentSession session;
    session.clock = [] { return std::int64_t{1709647620}; };  // 2024-03-05 14:07
    auto texts = stamp_texts(session, std::nullopt, "  Ann ");
    EXPECT_EQ(texts.date, "3/5/2024");
    EXPECT_EQ(texts.time, "By Ann at 2:07 pm, Mar 05, 2024");
    texts = stamp_texts(session, std::string("yyyy-mm-dd"), " ");
    EXPECT_EQ(texts.date, "2024-03-05");
    EXPECT_EQ(texts.time, "at 2:07 pm, Mar 05, 2024");
}

}  // namespace
}  // namespace desktop_ui::view
