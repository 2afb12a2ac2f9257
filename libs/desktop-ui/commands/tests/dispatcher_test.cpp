#include <gtest/gtest.h>

#include <stdexcept>

#include "desktop-ui/app/app_state.h"
#include "desktop-ui/canvas/tool_kind.h"
#include "desktop-ui/commands/app_commands.h"
#include "desktop-ui/commands/app_facts.h"
#include "desktop-ui/commands/document_access.h"
#include "testsupport/files.h"

namespace desktop_ui {
namespace {

using kv::engine::DocumentEdit;
using kv::engine::EditKind;

// A session that keeps the application's records and records the edits.
class FakeDocuments : public DocumentService {
  public:
    explicit FakeDocuments(AppState& state) : state_(state) {}
    std::vector<DocumentEdit> applied;
    std::optional<std::string> refuse;
    bool explode = false;

    tl::expected<void, std::string> apply(DocId id, DocumentEdit edit) override {
        if (explode) {
            if (kv::engine::OpenDocument* d = session_document(state_, id)) d->edit_counter += 1;
            throw std::runtime_error("bad page tree");
        }
        if (refuse) return tl::unexpected(*refuse);
        kv::engine::OpenDocument* d = session_document(state_, id);
        if (d == nullptr) return tl::unexpected(std::string("no such document"));
        auto& pages = d->inspection.pages;
        if (edit.kind == EditKind::RotatePages) {
            for (auto p : edit.pages)
                pages.at(p).rotation =
                    static_cast<std::uint16_t>((pages.at(p).rotation + 360 + edit.degrees) % 360);
        }
        if (edit.kind == EditKind::DeletePages) {
            for (auto it = edit.pages.rbegin(); it != edit.pages.rend(); ++it)
                pages.erase(pages.begin() + static_cast<std::ptrdiff_t>(*it));
        }
        if (edit.kind == EditKind::InsertBlankPage)
            pages.insert(pages.begin() + static_cast<std::ptrdiff_t>(edit.target), pages.front());
        d->undo.push_back(kv::engine::UndoEntry{
            kv::engine::operation_undo_label(edit), kv::cos::Document{}, {}, {}, {}});
        d->modified = true;
        d->edit_counter += 1;
        applied.push_back(std::move(edit));
        return {};
    }
    tl::expected<kv::engine::OperationLabel, std::string> undo(DocId id) override {
        kv::engine::OpenDocument* d = session_document(state_, id);
        if (d == nullptr || d->undo.empty()) return tl::unexpected(std::string("nothing to undo"));
        auto label = d->undo.back().label;
        d->undo.pop_back();
        return label;
    }
    tl::expected<kv::engine::OperationLabel, std::string> redo(DocId) override {
        return tl::unexpected(std::string("nothing to redo"));
    }
    tl::expected<void, std::string> revert(DocId) override { return {}; }
    tl::expected<SavedBytes, std::string> save_incremental(DocId) override {
        return tl::unexpected(std::string("not in this test"));
    }
    tl::expected<void, std::string> reopen_saved(DocId, const std::string&, SavedBytes) override {
        return {};
    }
    bool set_comments_hidden(DocId id, bool hidden) override {
        kv::engine::OpenDocument* d = session_document(state_, id);
        if (d == nullptr || d->render_options.hide_comments == hidden) return false;
        d->render_options.hide_comments = hidden;
        return true;
    }

  private:
    AppState& state_;
};

struct Dispatcher : ::testing::Test {
    AppState state;
    FakeDocuments documents{state};

    DocId open(std::string name, std::size_t pages) {
        kv::engine::OpenDocument doc;
        doc.name = std::move(name);
        doc.document.emplace();
        for (std::size_t i = 0; i < pages; ++i) {
            kv::render::StructurePage page;
            page.box = {0, 0, 612.0f + static_cast<float>(i), 792};
            page.size = {612.0f + static_cast<float>(i), 792};
            doc.inspection.pages.push_back(page);
        }
        const DocId id = ++ids;
        adopt_session_document(state, id, std::move(doc));
        view::DocView v;
        v.doc_id = id;
        v.page_count = pages;
        state.tabs.push_back(std::move(v));
        state.active_tab = state.tabs.size() - 1;
        last = id;
        return id;
    }
    kv::engine::OpenDocument& last_doc() { return *session_document(state, last); }
    DocId last = 0;
    DocId ids = 0;
    std::string status() const { return state.status.value_or(""); }
    bool run(std::string_view id) { return run_command(state, documents, id); }
};

TEST_F(Dispatcher, UnknownIdsAndRefusals) {
    state.status = "before";
    EXPECT_FALSE(run("file.sav"));
    EXPECT_EQ(status(), "before");
    EXPECT_FALSE(run("file.save"));
    EXPECT_EQ(status(), "Open a document first");
    EXPECT_FALSE(run("edit.undo"));
    EXPECT_EQ(status(), "Nothing to undo");

    open("a.pdf", 3);
    struct Case {
        std::string_view id;
        std::string_view message;
    };
    const Case cases[] = {
        {"view.layout.cover", "Switch to two-page view first to show the cover page"},
        {"redact.apply", "There are no redaction marks (mark text, areas or pages first)"},
        {"protect.remove", "This document isn't password-protected"},
        {"comment.flatten", "This document has no comments to flatten"},
        {"edit.watermark.update", "This document has no watermark to change"},
        {"edit.redo", "Nothing to redo"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(run(c.id)) << c.id;
        EXPECT_EQ(status(), c.message) << c.id;
    }
    last_doc().document.reset();  // read-only
    EXPECT_FALSE(run("protect.password"));
    EXPECT_EQ(status(), "a.pdf is read-only");
    EXPECT_FALSE(run("page.rotate"));
    EXPECT_EQ(status(), "The document's security settings don't allow this change");
}

TEST_F(Dispatcher, PageCommandsUseTheSelection) {
    open("a.pdf", 8);
    state.tabs[0].current_page = 4;
    ASSERT_TRUE(run("page.rotate"));
    ASSERT_EQ(documents.applied.size(), 1u);
    EXPECT_EQ(documents.applied[0].pages, (std::vector<std::uint64_t>{4}));
    EXPECT_EQ(documents.applied[0].degrees, 90);

    state.tabs[0].selected_pages = {3, 1, 7};
    ASSERT_TRUE(run("page.rotate_ccw"));
    EXPECT_EQ(documents.applied[1].pages, (std::vector<std::uint64_t>{1, 3, 7}));
    EXPECT_EQ(documents.applied[1].degrees, -90);

    last_doc().inspection.fields.push_back(
        {});  // a form field makes the tab order commands available
    ASSERT_TRUE(run("form.tab_order.column"));
    EXPECT_EQ(documents.applied.back().kind, EditKind::SetPageTabOrder);
    EXPECT_EQ(documents.applied.back().key, "C");
    EXPECT_EQ(documents.applied.back().pages.size(), 8u);
    documents.applied.pop_back();
    last_doc().undo.pop_back();

    state.tabs[0].selected_pages = {2, 5};
    ASSERT_TRUE(run("page.insert_blank"));
    EXPECT_EQ(documents.applied[2].target, 6u);
    EXPECT_EQ(documents.applied[2].width, 617.0);
    EXPECT_EQ(state.tabs[0].selected_pages,
              (std::set<std::uint64_t>{6}));  // the new page is selected

    ASSERT_TRUE(run("edit.undo"));
    EXPECT_EQ(status(), "Undid Insert blank page");
}

TEST_F(Dispatcher, RefusedEditSaysWhy) {
    open("a.pdf", 2);
    documents.refuse = "the document is signed";
    EXPECT_TRUE(run("page.rotate"));
    EXPECT_EQ(status(), "Rotate page failed: the document is signed");
}

TEST_F(Dispatcher, GuardSaysOnlyWhatIsTrue) {
    open("a.pdf", 2);
    documents.explode = true;
    EXPECT_TRUE(run("page.rotate"));
    EXPECT_EQ(status(),
              "That didn't work: an internal error stopped it (bad page tree). Some changes may "
              "already have been made.");
    state.dialog.reset();
    documents.explode = false;
    // A failure that changed nothing says so.
    last_doc().inspection.pages.clear();
    state.tabs[0].selected_pages = {5};
    EXPECT_TRUE(run("page.rotate"));  // the fake throws std::out_of_range on page 5
    EXPECT_TRUE(status().starts_with("That didn't work: an internal error stopped it ("));
    EXPECT_TRUE(status().ends_with("). Your documents are unchanged.")) << status();
}

TEST_F(Dispatcher, ToolsDialogsAndViewFlags) {
    open("a.pdf", 2);
    EXPECT_TRUE(run("comment.highlight"));
    EXPECT_EQ(state.quick_tool, static_cast<std::uint8_t>(ToolKind::Comment));
    EXPECT_EQ(state.quick_tool_detail, 2);
    EXPECT_EQ(state.last_comment_tools[1], 2);
    EXPECT_EQ(state.workspace.side_panel, SidePanel::Comments);

    EXPECT_TRUE(run("form.add.checkbox"));
    EXPECT_EQ(state.quick_tool, static_cast<std::uint8_t>(ToolKind::AddField));
    EXPECT_EQ(status(), "Click on the page to add a Checkbox, or drag to set its size");

    EXPECT_TRUE(run("export.markdown"));
    EXPECT_EQ(state.dialog, DialogKind::Export);
    EXPECT_EQ(state.dialog_detail, 2);

    EXPECT_TRUE(run("view.layout.two_up"));
    EXPECT_EQ(state.tabs[0].layout, view::PageLayout::TwoUp);
    EXPECT_TRUE(run("view.layout.cover"));
    EXPECT_TRUE(state.tabs[0].two_up_cover);
    ASSERT_TRUE(state.tabs[0].scroll_request);

    EXPECT_TRUE(run("comment.hide_all"));
    EXPECT_TRUE(last_doc().render_options.hide_comments);
    EXPECT_TRUE(run("comment.hide_all"));
    EXPECT_FALSE(last_doc().render_options.hide_comments);

    EXPECT_TRUE(run("edit.find"));
    EXPECT_TRUE(state.tabs[0].find_open);
    EXPECT_TRUE(state.tabs[0].find_focus_request);

    open("b.pdf", 1);
    EXPECT_TRUE(run("view.next_tab"));
    EXPECT_EQ(state.active_tab, 0u);
    EXPECT_TRUE(run("page.combine"));
    EXPECT_FALSE(state.active_tab);
    EXPECT_TRUE(run("view.previous_tab"));
    EXPECT_EQ(state.active_tab, 1u);
}

TEST_F(Dispatcher, PageClipboard) {
    const DocId a = open("a.pdf", 3);
    EXPECT_TRUE(run("page.paste"));
    EXPECT_EQ(status(), "Copy or cut pages first");
    state.tabs[0].selected_pages = {0, 1, 2};
    EXPECT_TRUE(run("page.cut"));
    EXPECT_EQ(status(), "A document needs at least one page: copy instead");
    EXPECT_FALSE(state.commands.page_clipboard);

    state.tabs[0].selected_pages.clear();
    state.tabs[0].current_page = 1;
    EXPECT_TRUE(run("page.copy"));
    EXPECT_EQ(status(), "Copied 1 page");
    ASSERT_TRUE(state.commands.page_clipboard);
    EXPECT_EQ(state.commands.page_clipboard->source_document, a);

    // Same document: the copy-time pages go after the current page.
    EXPECT_TRUE(run("page.paste"));
    ASSERT_EQ(documents.applied.size(), 1u);
    EXPECT_EQ(documents.applied[0].kind, EditKind::InsertPagesFrom);
    EXPECT_EQ(documents.applied[0].target, 2u);
    EXPECT_EQ(documents.applied[0].other_pages, (std::vector<std::uint64_t>{1}));
    EXPECT_EQ(documents.applied[0].other_bytes, state.commands.page_clipboard->source_bytes);
    EXPECT_EQ(state.tabs[0].selected_pages, (std::set<std::uint64_t>{2}));

    state.tabs[0].selected_pages = {0, 2};
    EXPECT_TRUE(run("page.cut"));
    EXPECT_EQ(status(), "Cut 2 pages");
    EXPECT_EQ(documents.applied.back().kind, EditKind::DeletePages);

    open("b.pdf", 1);
    EXPECT_TRUE(run("page.paste"));
    EXPECT_EQ(documents.applied.back().kind, EditKind::InsertPagesFrom);
    EXPECT_EQ(documents.applied.back().name, "a.pdf");
    EXPECT_EQ(documents.applied.back().other_pages, (std::vector<std::uint64_t>{0, 2}));
    EXPECT_EQ(documents.applied.back().target, 1u);
}

TEST_F(Dispatcher, CloseAndSaveStopOnUnsavedWork) {
    open("a.pdf", 2);
    DocumentEdit pending;
    pending.kind = EditKind::RotatePages;
    pending.pages = {0};
    pending.degrees = 90;
    state.tabs[0].pending_edit = pending;
    EXPECT_TRUE(run("file.close"));
    ASSERT_TRUE(state.commands.closing.pending);
    EXPECT_EQ(state.tabs.size(), 1u);

    state.commands.closing.pending.reset();
    documents.refuse = "the document is signed";
    last_doc().path = "/tmp/kv-never-written.pdf";
    EXPECT_TRUE(run("file.save"));
    EXPECT_EQ(status(), "Rotate page failed: the document is signed");
    EXPECT_FALSE(state.tabs[0].pending_edit);
}

TEST_F(Dispatcher, QuitKeepsTheSessionTakenAtItsStart) {
    open("a.pdf", 1);
    open("b.pdf", 1);
    for (DocId id : {DocId{1}, DocId{2}}) {
        kv::engine::OpenDocument& d = *session_document(state, id);
        d.path = "/docs/" + d.name;
        d.modified = true;
    }
    auto host = app_document_host(state, documents);
    quit_command(*host);
    answer_unsaved_prompt(*host, UnsavedAnswer::DontSave);
    answer_unsaved_prompt(*host, UnsavedAnswer::DontSave);
    EXPECT_TRUE(state.tabs.empty());
    EXPECT_TRUE(state.close_confirmed);
    ASSERT_TRUE(state.commands.quit_session);
    ASSERT_EQ(state.commands.quit_session->files.size(), 2u);
    EXPECT_EQ(state.commands.quit_session->files[1].path, "/docs/b.pdf");
    EXPECT_EQ(state.commands.quit_session->active, "/docs/b.pdf");
}

TEST_F(Dispatcher, OpeningGoesThroughTheOpenPath) {
    std::vector<std::string> opened;
    state.commands.open_path = [&](AppState&, const std::string& path) { opened.push_back(path); };
    state.commands.preset_picker_paths = std::vector<std::string>{"/docs/picked.pdf"};
    EXPECT_TRUE(run("file.open"));
    for (auto& outcome : state.picker_outcomes->take_all()) {
        state.file_dialog_open->store(false);
        outcome.completion(state, outcome.paths);
    }
    EXPECT_EQ(opened, std::vector<std::string>{"/docs/picked.pdf"});

    EXPECT_TRUE(run("file.open_recent"));
    EXPECT_EQ(status(), "No recent files");
    state.settings.recent.push_back({"r.pdf", "/docs/r.pdf", 1, 10});
    EXPECT_TRUE(run("file.open_recent"));
    EXPECT_EQ(opened.back(), "/docs/r.pdf");
    // A file already open only brings its tab forward.
    open("r.pdf", 1);
    last_doc().path = "/docs/r.pdf";
    open("s.pdf", 1);
    EXPECT_TRUE(run("file.open_recent"));
    EXPECT_EQ(state.active_tab, 0u);
    EXPECT_EQ(opened.size(), 2u);
}

TEST_F(Dispatcher, PinningAFolderGoesThroughTheFolderPicker) {
    const auto dir = kv::testsupport::fresh_temp_dir("kv-pin-folder");
    state.commands.preset_picker_paths = std::vector<std::string>{dir.string() + "/"};
    EXPECT_TRUE(run("file.pin_folder"));
    for (auto& outcome : state.picker_outcomes->take_all()) {
        state.file_dialog_open->store(false);
        outcome.completion(state, outcome.paths);
    }
    EXPECT_EQ(state.settings.pinned_folders, std::vector<std::string>{dir.string()});
    EXPECT_EQ(status(), "Pinned " + dir.filename().string() + " to Home");
    std::filesystem::remove_all(dir);
}

TEST_F(Dispatcher, DeferredTabActions) {
    open("a.pdf", 3);
    state.tabs[0].current_page = 2;
    request_tab_action(state, {kCopyPages, 0, 0, {}});
    state.queued_commands.push_back({"page.rotate", std::nullopt});
    EXPECT_TRUE(run_pending_tab_action(state, documents));
    ASSERT_TRUE(state.commands.page_clipboard);
    EXPECT_EQ(state.commands.page_clipboard->pages, (std::vector<std::uint64_t>{2}));
    EXPECT_EQ(state.queued_commands.size(), 1u);

    // A refused pending edit drops the commands waiting for the frame's end,
    // but the chosen action still runs.
    DocumentEdit pending;
    pending.kind = EditKind::RotatePages;
    pending.pages = {0};
    state.tabs[0].pending_edit = pending;
    documents.refuse = "the document is signed";
    request_tab_action(state, {kLeaveAndRun, 0, 0, "help.about"});
    EXPECT_FALSE(run_pending_tab_action(state, documents));
    EXPECT_TRUE(state.queued_commands.empty());
    EXPECT_EQ(state.dialog, DialogKind::About);
    EXPECT_TRUE(state.commands.tab_actions.empty());

    // Extract opens its dialog; replace and insert start a picker first.
    documents.refuse.reset();
    state.dialog.reset();
    request_tab_action(state, {kOpenExtract, 0, 0, {}});
    EXPECT_TRUE(run_pending_tab_action(state, documents));
    EXPECT_EQ(state.dialog, DialogKind::Extract);
    state.dialog.reset();
    for (const std::uint8_t code : {kReplacePages, kInsertPagesDefault, kInsertPagesAt}) {
        state.commands.preset_picker_paths = std::vector<std::string>{};
        request_tab_action(state, {code, 0, 0, {}});
        EXPECT_TRUE(run_pending_tab_action(state, documents));
        const auto outcomes = state.picker_outcomes->take_all();
        EXPECT_EQ(outcomes.size(), 1u) << int(code);
        state.file_dialog_open->store(false);
    }
    EXPECT_FALSE(state.dialog);
}

}  // namespace
}  // namespace desktop_ui

namespace desktop_ui {
namespace {

TEST_F(Dispatcher, FactsForMenusFollowTheActiveDocument) {
    EXPECT_FALSE(app_command_facts(state).document);
    open("a.pdf", 2);
    ASSERT_TRUE(run("page.rotate"));
    const menus::CommandFacts facts = app_command_facts(state);
    ASSERT_TRUE(facts.document);
    EXPECT_TRUE(facts.document->can_undo);
    EXPECT_EQ(facts.newest_undo, "Rotate page");
    EXPECT_TRUE(menus::command_enabled(*find_command("edit.undo"), facts));
    EXPECT_FALSE(menus::command_enabled(*find_command("view.layout.cover"), facts));
}

}  // namespace
}  // namespace desktop_ui
