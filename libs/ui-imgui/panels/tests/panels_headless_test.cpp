// The home page, the rail, the find bar and the side panel host drawn in a
// toolkit context without a window, driven by pointer input and checked
// through the widget tree and the application state.

#include <gtest/gtest.h>
#include <imgui.h>
#include <sys/time.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "desktop-ui/app/app_state.h"
#include "desktop-ui/control/widget_tree.h"
#include "desktop-ui/panels/toolbar_quick_tools.h"
#include "ui-imgui/look/look_context.h"
#include "ui-imgui/look/theme.h"
#include "ui-imgui/panels/all_tools_view.h"
#include "ui-imgui/panels/document_history_view.h"
#include "ui-imgui/panels/file_buttons_view.h"
#include "ui-imgui/panels/find_bar_view.h"
#include "ui-imgui/panels/home_page_view.h"
#include "ui-imgui/panels/organiser_toolbar_view.h"
#include "ui-imgui/panels/panels_frame.h"
#include "ui-imgui/panels/quick_tools_view.h"
#include "ui-imgui/panels/rail_view.h"
#include "ui-imgui/panels/side_panel_view.h"
#include "ui-imgui/panels/small_pieces.h"

namespace ui_imgui::panels {
namespace {

namespace fs = std::filesystem;
using desktop_ui::AppState;
using desktop_ui::SidePanel;

class PanelsHeadless : public ::testing::Test {
  protected:
    void SetUp() override {
        ctx_ = ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(1000, 1400);
        io.DeltaTime = 1.0f / 60.0f;
        for (int k = 0; k < ImGuiKey_COUNT; ++k) io.KeyMap[k] = k;
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
        look::set_widget_tree(&tree_);
        look::set_animations_enabled(false);
        look::apply_theme(false);
    }
    void TearDown() override {
        ImGui::DestroyContext(ctx_);
        std::error_code ec;
        if (!dir_.empty()) fs::remove_all(dir_, ec);
    }

    template <typename Body>
    void frame(Body&& body) {
        tree_.begin_frame();
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
        ImGui::Begin("panels", nullptr,
                     ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
        body();
        ImGui::End();
        ImGui::Render();
        snapshot_ = tree_.finish();
    }

    const desktop_ui::WidgetNode* node(std::string_view label, std::string_view role = {}) const {
        for (const auto& [id, n] : snapshot_.nodes)
            if (n.label && *n.label == label && (role.empty() || n.role == role)) return &n;
        return nullptr;
    }

    template <typename Body>
    void click(std::string_view label, Body&& body) {
        const auto* n = node(label);
        ASSERT_NE(n, nullptr) << label;
        ASSERT_TRUE(n->bounds);
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos =
            ImVec2((n->bounds->x0 + n->bounds->x1) * 0.5f, (n->bounds->y0 + n->bounds->y1) * 0.5f);
        frame(body);
        io.MouseDown[0] = true;
        frame(body);
        io.MouseDown[0] = false;
        frame(body);
        io.MousePos = ImVec2(-100, -100);
        frame(body);
    }

    fs::path temp_dir() {
        dir_ = fs::temp_directory_path() / ("kv-panels-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        return dir_;
    }

    static void add_document(AppState& state, desktop_ui::DocId id, std::string path,
                             std::uint64_t pages) {
        desktop_ui::AppDocument doc;
        doc.id = id;
        doc.doc.path = std::move(path);
        doc.doc.inspection.pages.resize(pages);
        state.documents.push_back(std::move(doc));
        desktop_ui::DocView view;
        view.doc_id = id;
        view.page_count = pages;
        view.page_heights.assign(pages, 792);
        state.tabs.push_back(std::move(view));
    }

    ImGuiContext* ctx_ = nullptr;
    desktop_ui::WidgetTreeBuilder tree_;
    desktop_ui::WidgetSnapshot snapshot_;
    fs::path dir_;
};

TEST_F(PanelsHeadless, HomePageRecentFilesOpenSwitchRemoveAndClear) {
    AppState state;
    desktop_ui::FolderScanState folders;
    HomeFollowUp out;
    const auto body = [&] { out = home_page(state, folders, 0.0); };
    frame(body);
    EXPECT_NE(node("Welcome to Kelvora PDF"), nullptr);
    EXPECT_EQ(node("Clear Recent Files"), nullptr);  // nothing to clear

    state.settings.recent = {{"a.pdf", "/docs/a.pdf", 3, 2048}, {"b.pdf", "/docs/b.pdf", 1, 1}};
    add_document(state, 1, "/docs/b.pdf", 1);
    frame(body);
    ASSERT_NE(node("a.pdf"), nullptr);
    ASSERT_NE(node("Clear Recent Files"), nullptr);

    click("b.pdf", body);  // already open: its tab comes to the front
    EXPECT_EQ(state.active_tab, 0u);
    // Not open anywhere: the click's frame asks for the file to be opened.
    state.active_tab.reset();
    bool asked = false;
    const auto watch = [&] {
        out = home_page(state, folders, 0.0);
        asked |= out.open_path == std::optional<std::string>("/docs/a.pdf");
    };
    click("a.pdf", watch);
    EXPECT_TRUE(asked);

    click("Remove b.pdf from Recent", body);
    ASSERT_EQ(state.settings.recent.size(), 1u);
    EXPECT_EQ(state.settings.recent[0].path, "/docs/a.pdf");

    bool cleared = false;
    click("Clear Recent Files", [&] {
        out = home_page(state, folders, 0.0);
        cleared |= out.command == std::optional<std::string>("file.clear_recent");
    });
    EXPECT_TRUE(cleared);
}

TEST_F(PanelsHeadless, HomePageListsAPinnedFolderAndOpensAToolFromACard) {
    const fs::path dir = temp_dir();
    for (int i = 0; i < 9; ++i) {
        const fs::path file = dir / ("scan" + std::to_string(i) + ".pdf");
        std::ofstream(file) << "x";
        const timeval same[2] = {{1000000, 0}, {1000000, 0}};  // equal times: listed by name
        ::utimes(file.c_str(), same);
    }
    AppState state;
    state.settings.pinned_folders = {dir.string()};
    desktop_ui::FolderScanState folders;
    folders.run_inline = true;
    const auto body = [&] { home_page(state, folders, 1.0); };
    frame(body);
    frame(body);
    EXPECT_NE(node("scan0.pdf"), nullptr);
    EXPECT_EQ(node("scan8.pdf"), nullptr);  // 8 rows while collapsed
    ASSERT_NE(node("Show 1 more"), nullptr);
    click("Show 1 more", body);
    EXPECT_NE(node("Show less"), nullptr);
    EXPECT_NE(node("scan8.pdf"), nullptr);

    click("Organize pages", body);
    EXPECT_EQ(state.left_panel.tool, "organize");
    EXPECT_TRUE(state.left_panel_open);

    click("Unpin", body);
    EXPECT_TRUE(state.settings.pinned_folders.empty());
}

TEST_F(PanelsHeadless, RailSwitchesPanelsAndTheToolbarTurnsPages) {
    AppState state;
    add_document(state, 1, "/a.pdf", 10);
    state.active_tab = 0;
    RailInputs inputs;
    inputs.content.bookmarks = 2;
    const auto body = [&] { side_panel_rail(state.workspace, state.tabs[0], inputs); };
    frame(body);
    ASSERT_NE(node("Bookmarks"), nullptr);
    EXPECT_EQ(node("Accessibility Checker"), nullptr);
    click("Bookmarks", body);
    EXPECT_EQ(state.workspace.side_panel, SidePanel::Bookmarks);
    EXPECT_EQ(node("Bookmarks")->selected, true);
    click("Bookmarks", body);
    EXPECT_EQ(state.workspace.side_panel, std::nullopt);
    EXPECT_TRUE(state.workspace.side_panel_dismissed);

    click("Next page", body);
    EXPECT_EQ(state.tabs[0].current_page, 1u);
    EXPECT_EQ(state.tabs[0].page_number_text, "2");
    ASSERT_NE(node("100%"), nullptr);
    click("Toggle fit page / fit width", body);
    EXPECT_EQ(state.tabs[0].fit_mode, desktop_ui::FitMode::Page);
    EXPECT_NE(node("10", "Label"), nullptr);  // the page count
}

TEST_F(PanelsHeadless, FindBarButtonsRaiseRequests) {
    desktop_ui::DocView view;
    view.page_count = 3;
    desktop_ui::open_find(view, false);
    view.find_query = "cat";
    view.find_searched = "cat";
    view.find_hits = {{0, 0, 3}, {2, 4, 7}};
    view.find_current = 1;
    desktop_ui::FindBarRequests seen;
    const auto body = [&] {
        const auto r = find_bar(view, 3, 3);
        if (r.navigate != desktop_ui::FindNavigate::None) seen.navigate = r.navigate;
        seen.close |= r.close;
    };
    frame(body);
    EXPECT_NE(node("2 of 2"), nullptr);
    click("Next (Ctrl+G)", body);
    EXPECT_EQ(seen.navigate, desktop_ui::FindNavigate::Next);
    EXPECT_TRUE(desktop_ui::apply_find_bar_requests(view, seen));
    EXPECT_EQ(view.find_current, 0u);  // wrapped
    click("Close (Esc)", body);
    EXPECT_TRUE(seen.close);
    // As the document view hosts it, the requests are applied at once.
    const auto hosted = [&] { find_bar_contents(view, 3); };
    frame(hosted);
    click("Close (Esc)", hosted);
    EXPECT_FALSE(view.find_open);
    EXPECT_TRUE(view.find_query.empty());
}

TEST_F(PanelsHeadless, SidePanelHostLayersSearchAndClose) {
    AppState state;
    add_document(state, 1, "/a.pdf", 3);
    state.active_tab = 0;
    auto& layers = state.documents[0].doc.inspection.layers;
    layers.push_back({"Plan", {}, true});
    layers.push_back({"Notes", {}, false});
    desktop_ui::select_side_panel(state.workspace, SidePanel::Layers);
    InspectorFollowUp out;
    SidePanelMemory memory;
    const auto body = [&] { out = side_panel_content(state, memory); };
    frame(body);
    ASSERT_NE(node("Plan", "CheckBox"), nullptr);
    EXPECT_EQ(node("Notes", "CheckBox")->toggled, desktop_ui::Toggled::False);
    bool changed = false;
    click("Notes", [&] {
        out = side_panel_content(state, memory);
        changed |= out.layers_changed;
    });
    EXPECT_TRUE(layers[1].on);
    EXPECT_TRUE(changed);
    // The renderer is told: both layers' states, the shown one now on.
    const auto& visibility = state.documents[0].doc.render_options.layer_visibility;
    ASSERT_TRUE(visibility);
    ASSERT_EQ(visibility->size(), 2u);
    EXPECT_TRUE((*visibility)[0].second);
    EXPECT_TRUE((*visibility)[1].second);

    // Search: one page text with two hits of "cat".
    auto text = std::make_shared<kv::render::PageText>();
    for (char c : std::string("catcat")) text->chars.push_back({std::string(1, c), {}, {}, {}});
    text->line_ids.assign(6, 0);
    text->space_before.assign(6, 0);
    auto& view = state.tabs[0];
    view.page_texts[1] = text;
    desktop_ui::open_find(view, true);
    view.find_query = "cat";
    desktop_ui::select_side_panel(state.workspace, SidePanel::Search);
    frame(body);
    frame(body);
    ASSERT_EQ(view.find_hits.size(), 2u);
    EXPECT_NE(node("Page 2"), nullptr);
    EXPECT_NE(node("2 instances (searching… 1 of 3 pages)"), nullptr);
    click("\u2026cat cat\u2026", body);  // the first hit: nothing before it, "cat" after
    EXPECT_EQ(view.current_page, 1u);

    // Bookmarks come from the hook with the folded search text.
    state.documents[0].doc.inspection.outline.push_back({"Intro", std::nullopt, false, {}});
    desktop_ui::select_side_panel(state.workspace, SidePanel::Bookmarks);
    memory.bookmark_search[1] = "  İNTRO ";
    std::string seen_query;
    const auto with_hook = [&] {
        side_panel_content(state, memory,
                           [&](SidePanel kind, desktop_ui::AppDocument&, InspectorSlots&,
                               std::string_view folded) {
                               seen_query = folded;
                               return kind == SidePanel::Bookmarks;
                           });
    };
    frame(with_hook);
    EXPECT_EQ(seen_query, "intro");
    // A bookmark request raised by the tree becomes the document edit.
    const auto raising = [&] {
        side_panel_content(
            state, memory,
            [&](SidePanel, desktop_ui::AppDocument&, InspectorSlots& slots, std::string_view) {
                EXPECT_TRUE(slots.bookmark_search_active);
                EXPECT_EQ(slots.bookmark_matches.count(desktop_ui::BookmarkPath{0}), 1u);
                slots.bookmark_action = desktop_ui::BookmarkAction{
                    desktop_ui::BookmarkAction::Kind::CommitRename, {0}, "Introduction"};
                return true;
            });
    };
    frame(raising);
    ASSERT_TRUE(state.tabs[0].pending_edit);
    EXPECT_EQ(state.tabs[0].pending_edit->kind, kv::engine::EditKind::RenameBookmark);
    EXPECT_EQ(state.tabs[0].pending_edit->name, "Introduction");
    ASSERT_NE(node("Search", "TextInput"), nullptr);
    // A document that may not be changed: options without "New bookmark".
    EXPECT_NE(node("Bookmark options"), nullptr);
    EXPECT_EQ(node("New bookmark (Ctrl+B)"), nullptr);
    std::optional<std::int64_t> expand;
    const auto expanding = [&] {
        side_panel_content(
            state, memory,
            [&](SidePanel, desktop_ui::AppDocument&, InspectorSlots& slots, std::string_view) {
                if (slots.expand_request) expand = slots.expand_request;
                return true;
            });
    };
    click("Bookmark options", expanding);
    click("Expand all bookmarks", expanding);
    EXPECT_EQ(expand, -1);
    click("Clear", with_hook);
    EXPECT_EQ(memory.bookmark_search[1], "");

    click("Close", body);
    EXPECT_EQ(state.workspace.side_panel, std::nullopt);
    EXPECT_TRUE(state.workspace.side_panel_dismissed);
}

TEST_F(PanelsHeadless, OrganiserToolbarPlacesEditsAndRespectsItsRules) {
    desktop_ui::DocView view;
    const std::vector<std::uint64_t> all = {0, 1, 2};
    const std::vector<desktop_ui::view::ViewPage> pages(3);
    desktop_ui::OrganiserSelection selection{all, 0, 2, 3};
    OrganiserOutcome out;
    const auto body = [&] { out = page_organiser_toolbar(view, selection, pages, true); };
    frame(body);
    ASSERT_NE(node("Delete pages (Delete)"), nullptr);
    EXPECT_TRUE(node("Delete pages (Delete)")->disabled);  // every page selected
    EXPECT_TRUE(node("Move later")->disabled);
    click("Rotate clockwise", body);
    ASSERT_TRUE(view.pending_edit);
    EXPECT_EQ(view.pending_edit->degrees, 90);
    bool split = false;
    click("Split into files…", [&] {
        body();
        split |= out.dialog == desktop_ui::PageDialogRequest::Split;
    });
    EXPECT_TRUE(split);
}

TEST_F(PanelsHeadless, OrganiseStripLeavesDialogsForAfterTheFrameAndSelectsByRule) {
    AppState state;
    add_document(state, 1, "/a.pdf", 4);
    state.active_tab = 0;
    auto& pages = state.documents[0].doc.inspection.pages;
    for (auto& page : pages) page.size = {612, 792};
    pages[3].size = {792, 612};
    const auto body = [&] { organise_strip(state, state.tabs[0], true); };
    frame(body);
    EXPECT_NE(node("Page 1 of 4"), nullptr);
    click("Extract pages to a new document", body);
    ASSERT_EQ(state.commands.tab_actions.count(1), 1u);
    EXPECT_EQ(state.commands.tab_actions[1].code, desktop_ui::kOpenExtract);
    click("Insert pages from a file…", body);  // replaces the waiting one
    EXPECT_EQ(state.commands.tab_actions[1].code, desktop_ui::kInsertPagesDefault);

    struct Case {
        const char* rule;
        std::set<std::uint64_t> selected;
    };
    for (const Case& c : {Case{"Odd pages", {0, 2}}, Case{"Even pages", {1, 3}},
                          Case{"Landscape pages", {3}}, Case{"All pages", {0, 1, 2, 3}}}) {
        click("Select pages", body);
        click(c.rule, body);
        EXPECT_EQ(state.tabs[0].selected_pages, c.selected) << c.rule;
    }
    frame(body);
    EXPECT_NE(node("4 pages selected"), nullptr);
    // Without the right to reorganise nothing reacts.
    const auto locked = [&] { organise_strip(state, state.tabs[0], false); };
    frame(locked);
    EXPECT_TRUE(node("Rotate clockwise")->disabled);
}

TEST_F(PanelsHeadless, QuickToolsRunGroupCommandsAndOpenMenus) {
    AppState state;
    std::optional<std::string> command;
    const auto body = [&] {
        if (auto c = quick_tools_bar(state)) command = c;
    };
    frame(body);
    ASSERT_NE(node("Highlight"), nullptr);
    click("Hand (H)", body);
    EXPECT_EQ(state.quick_tool, desktop_ui::kToolHand);
    click("Highlight", body);
    EXPECT_EQ(command, "comment.highlight");
    // The dispatcher made highlight the active tool: a second click opens the menu.
    state.quick_tool = desktop_ui::kToolComment;
    state.quick_tool_detail = 2;
    command.reset();
    click("Highlight", body);
    EXPECT_EQ(command, std::nullopt);
    ASSERT_NE(node("Squiggly underline", "MenuItem"), nullptr);
    click("Squiggly underline", body);
    EXPECT_EQ(command, "comment.squiggly");
}

TEST_F(PanelsHeadless, FileButtonsAreDisabledOnTheHomePage) {
    FileButtonChoice choice;
    bool active = false;
    const auto body = [&] {
        const auto c = file_buttons(active);
        if (c.command) choice.command = c.command;
        choice.open_properties |= c.open_properties;
    };
    frame(body);
    const auto* save = node("Save (Ctrl+S)");
    ASSERT_NE(save, nullptr);
    EXPECT_TRUE(save->disabled);
    click("Save (Ctrl+S)", body);
    EXPECT_EQ(choice.command, std::nullopt);
    active = true;
    click("Save (Ctrl+S)", body);
    EXPECT_EQ(choice.command, "file.save");
    click("Document properties (Ctrl+D)", body);
    EXPECT_TRUE(choice.open_properties);

    std::vector<std::string> names = {"a", "b", "a"};
    const auto boxes = [&] { name_list_checkbox("Field a", "a", names); };
    frame(boxes);
    click("Field a", boxes);  // ticking removes both entries
    EXPECT_EQ(names, std::vector<std::string>{"b"});
}

TEST_F(PanelsHeadless, AllToolsListGrowsAndOpensToolsWithTheirGrid) {
    AppState state;
    add_document(state, 1, "/docs/a.pdf", 2);
    state.active_tab = 0;
    const auto body = [&] { all_tools_panel(state, look::current_theme()); };
    frame(body);
    ASSERT_NE(node("All tools"), nullptr);
    EXPECT_NE(node("Use a certificate", "Button"), nullptr);
    EXPECT_EQ(node("Measure objects", "Button"), nullptr);  // fifteenth and later: hidden
    click("View more", body);
    EXPECT_TRUE(state.tools_expanded);
    EXPECT_NE(node("AI assistant", "Button"), nullptr);
    EXPECT_NE(node("View less", "Link"), nullptr);

    // Organize shows the page grid; any other tool, planned ones too, hides it.
    click("Organize pages", body);
    EXPECT_EQ(state.left_panel.tool, std::optional<std::string>("organize"));
    EXPECT_TRUE(state.tabs[0].organize);
    EXPECT_TRUE(state.settings.docking_left_open);
    EXPECT_NE(node("Back to all tools"), nullptr);
    click("Back to all tools", body);
    EXPECT_FALSE(state.left_panel.tool);
    click("Edit a PDF", body);
    EXPECT_EQ(state.left_panel.tool, std::optional<std::string>("edit"));
    EXPECT_FALSE(state.tabs[0].organize);

    // A chosen id that names no tool is dropped and the list comes back.
    state.left_panel = desktop_ui::LeftPanelView::of_tool("no-such-tool");
    frame(body);
    EXPECT_FALSE(state.left_panel.tool);
    frame(body);
    EXPECT_NE(node("Export a PDF", "Button"), nullptr);
}

TEST_F(PanelsHeadless, RevisionButtonsAskForARevisionAndTheRepairLogOpens) {
    std::optional<std::uint32_t> request;
    const std::vector<std::string> log = {"the cross-reference table was rebuilt",
                                          "object 7 was missing"};
    const auto body = [&] {
        revision_buttons(3, request);
        repair_log_section(log);
    };
    frame(body);
    EXPECT_NE(node("3", "Label"), nullptr);
    EXPECT_NE(node("View revision 2"), nullptr);
    EXPECT_EQ(node("View revision 3"), nullptr);       // the current state
    EXPECT_EQ(node("object 7 was missing"), nullptr);  // closed at first
    click("View revision 1", body);
    EXPECT_EQ(request, std::optional<std::uint32_t>(1));
    click("Repair log", body);
    EXPECT_NE(node("object 7 was missing", "Label"), nullptr);
}

TEST_F(PanelsHeadless, LabelledIconButtonIsInertWhileDisabled) {
    bool enabled = false;
    int clicks = 0;
    const auto body = [&] {
        clicks += labelled_icon_button("rotate-cw", "Rotate clockwise", enabled) ? 1 : 0;
        clicks += icon_text_button_small("plus", "Insert") ? 10 : 0;
    };
    frame(body);
    const auto* button = node("Rotate clockwise", "Button");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->disabled);
    click("Rotate clockwise", body);
    EXPECT_EQ(clicks, 0);
    enabled = true;
    click("Rotate clockwise", body);
    click("Insert", body);
    EXPECT_EQ(clicks, 11);
}

TEST_F(PanelsHeadless, PreviewPanesScrollTogetherExceptWhileZooming) {
    PreviewPanes panes;
    float zoom = 1.0f;
    const auto body = [&] {
        synced_preview_panes(panes, 2, 200, zoom, [](int) { ImGui::Dummy(ImVec2(300, 2000)); });
    };
    frame(body);
    frame(body);
    ASSERT_GT(panes.rects[1].GetWidth(), 0.0f);
    // The wheel over the second pane scrolls it; the first follows a frame later.
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = panes.rects[1].GetCenter();
    io.MouseWheel = -3;
    frame(body);
    io.MouseWheel = 0;
    const float scrolled = panes.scroll.y;
    EXPECT_GT(scrolled, 0.0f);
    frame(body);
    frame(body);
    ImGuiWindow* before = nullptr;
    for (ImGuiWindow* w : ImGui::GetCurrentContext()->Windows)
        if (std::string_view(w->Name).find("preview-pane-before") != std::string_view::npos)
            before = w;
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(before->Scroll.y, scrolled);

    // During a zoom gesture the panes keep their own offsets.
    zoom = 1.25f;
    io.MouseWheel = -3;
    frame(body);
    io.MouseWheel = 0;
    frame(body);
    EXPECT_EQ(panes.scroll.y, scrolled);
}

TEST_F(PanelsHeadless, PagesPanelSelectsDragsAndDeletesPages) {
    AppState state;
    add_document(state, 1, "/a.pdf", 4);
    state.active_tab = 0;
    state.documents[0].doc.document.emplace();  // loaded for editing
    desktop_ui::select_side_panel(state.workspace, SidePanel::Pages);
    InspectorFollowUp out;
    SidePanelMemory memory;
    const auto body = [&] { out = side_panel_content(state, memory); };
    frame(body);
    auto& view = state.tabs[0];
    ASSERT_NE(node("Page 4"), nullptr);
    // Every cell asks for its thumbnail.
    EXPECT_EQ(view.thumbnail_demand.size(), 4u);

    click("Page 2", body);
    EXPECT_EQ(view.current_page, 1u);

    // Drag the first page below the third: the view's pending move.
    const auto centre = [&](std::string_view label) {
        const auto* n = node(label);
        return ImVec2((n->bounds->x0 + n->bounds->x1) * 0.5f,
                      (n->bounds->y0 + n->bounds->y1) * 0.5f);
    };
    const ImVec2 from = centre("Page 1");
    const auto* third = node("Page 3");
    const ImVec2 to(from.x, third->bounds->y1 - 2);
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = from;
    frame(body);
    io.MouseDown[0] = true;
    frame(body);
    for (int step = 1; step <= 4; ++step) {
        io.MousePos = ImVec2(from.x, from.y + (to.y - from.y) * static_cast<float>(step) / 4);
        frame(body);
    }
    ASSERT_TRUE(view.dragged_pages);
    io.MouseDown[0] = false;
    frame(body);
    EXPECT_FALSE(view.dragged_pages);
    ASSERT_TRUE(view.pending_edit);
    EXPECT_EQ(view.pending_edit->kind, kv::engine::EditKind::MovePages);
    EXPECT_EQ(view.pending_edit->pages, std::vector<std::uint64_t>{0});
    EXPECT_EQ(view.current_page, 2u);  // the moved page, now third

    // Delete over the panel deletes the selection.
    view.pending_edit.reset();
    view.selected_pages = {3};
    io.MousePos = centre("Page 1");
    frame(body);
    io.KeysDown[ImGui::GetKeyIndex(ImGuiKey_Delete)] = true;
    frame(body);
    io.KeysDown[ImGui::GetKeyIndex(ImGuiKey_Delete)] = false;
    frame(body);
    ASSERT_TRUE(view.pending_edit);
    EXPECT_EQ(view.pending_edit->kind, kv::engine::EditKind::DeletePages);
    EXPECT_EQ(view.pending_edit->pages, std::vector<std::uint64_t>{3});
}

TEST_F(PanelsHeadless, FramePiecesQueueWhatTheApplicationCarriesOut) {
    AppState state;
    state.settings.recent = {{"a.pdf", "/docs/a.pdf", 1, 10}};
    std::optional<double> repaint;
    const auto home = [&] {
        draw_home_area(state, ImVec2(0, 0), ImVec2(1000, 1400),
                       [&](double after) { repaint = after; });
    };
    frame(home);
    EXPECT_EQ(repaint, desktop_ui::kFolderScanInterval);  // nothing pinned, no scan running
    click("Clear Recent Files", home);
    ASSERT_FALSE(state.queued_commands.empty());
    EXPECT_EQ(state.queued_commands.back().command, "file.clear_recent");
    click("Open file", home);
    EXPECT_EQ(state.queued_commands.back().command, "file.open");

    add_document(state, 1, "/docs/a.pdf", 2);
    state.active_tab = 0;
    desktop_ui::select_side_panel(state.workspace, SidePanel::Pages);
    const auto inspector = [&] { draw_inspector_area(state, ImVec2(600, 0), ImVec2(1000, 1400)); };
    frame(inspector);
    click("Page 2", inspector);
    EXPECT_EQ(state.tabs[0].current_page, 1u);

    const auto rail = [&] { draw_rail_area(state, ImVec2(952, 0), ImVec2(1000, 1400), true); };
    frame(rail);
    click("Page thumbnails", rail);  // the open panel's button closes it
    EXPECT_EQ(state.workspace.side_panel, std::nullopt);
    ASSERT_NE(node("2", "Label"), nullptr);  // the page count at the rail's foot
}

}  // namespace
}  // namespace ui_imgui::panels
