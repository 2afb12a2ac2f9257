// The Bookmarks panel's requests against the real document session: each
// becomes the view's pending edit, and committing it changes the outline the
// panel reads next.

#include <gtest/gtest.h>

#include "desktop-ui/app/app_state.h"
#include "desktop-ui/commands/app_commands.h"
#include "desktop-ui/commands/document_access.h"
#include "desktop-ui/panels/bookmarks_actions.h"
#include "testsupport/pdf_builder.h"

namespace desktop_ui {
namespace {

// Three pages and two top-level bookmarks, "One" (page 1) and "Two" (page 2).
SavedBytes outlined_pages() {
    return kv::testsupport::build_pdf(R"(%PDF-1.7
1 0 obj << /Type /Catalog /Pages 2 0 R /Outlines 10 0 R >> endobj
2 0 obj << /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 /MediaBox [0 0 612 792] >> endobj
3 0 obj << /Type /Page /Parent 2 0 R >> endobj
4 0 obj << /Type /Page /Parent 2 0 R >> endobj
5 0 obj << /Type /Page /Parent 2 0 R >> endobj
10 0 obj << /Type /Outlines /First 11 0 R /Last 12 0 R /Count 2 >> endobj
11 0 obj << /Title (One) /Parent 10 0 R /Next 12 0 R /Dest [3 0 R /Fit] >> endobj
12 0 obj << /Title (Two) /Parent 10 0 R /Prev 11 0 R /Dest [4 0 R /Fit] >> endobj
{{xref}}
trailer << /Size {{size}} /Root 1 0 R >>
{{startxref}})")
        .shared();
}

TEST(BookmarkEditsReachTheDocument, EachRequestChangesTheOutline) {
    AppState state;
    kv::engine::DocumentSession settings;
    auto loaded = kv::engine::load_open_document(kv::engine::make_load_context(settings), "o.pdf",
                                                 std::nullopt, outlined_pages(), std::nullopt);
    ASSERT_TRUE(loaded);
    adopt_session_document(state, 1, std::move(*loaded));
    view::DocView tab;
    tab.doc_id = 1;
    tab.page_count = 3;
    state.tabs.push_back(std::move(tab));
    state.active_tab = 0;
    auto documents = engine_document_service(state);
    std::optional<BookmarkRename> rename;
    const auto titles = [&] {
        std::vector<std::string> out;
        for (const auto& item : session_document(state, 1)->inspection.outline) {
            std::string line = item.title;
            for (const auto& child : item.children) line += "/" + child.title;
            out.push_back(line);
        }
        return out;
    };
    // What the frame does with the request: the pending edit is committed.
    const auto act = [&](BookmarkAction action) {
        handle_bookmark_action(state, rename, action);
        EXPECT_TRUE(state.tabs[0].pending_edit);
        EXPECT_TRUE(commit_active_tab_edits(state, *documents)) << state.status.value_or("");
    };
    ASSERT_EQ(titles(), (std::vector<std::string>{"One", "Two"}));

    state.tabs[0].current_page = 2;
    act({BookmarkAction::Kind::New, {}, {}});
    EXPECT_EQ(titles(), (std::vector<std::string>{"One", "Two", "Untitled"}));
    ASSERT_TRUE(rename);
    EXPECT_EQ(rename->path, (BookmarkPath{2}));
    act({BookmarkAction::Kind::CommitRename, {2}, "  Three "});
    EXPECT_EQ(titles(), (std::vector<std::string>{"One", "Two", "Three"}));
    act({BookmarkAction::Kind::MoveUp, {2}, {}});
    EXPECT_EQ(titles(), (std::vector<std::string>{"One", "Three", "Two"}));
    act({BookmarkAction::Kind::Indent, {1}, {}});
    EXPECT_EQ(titles(), (std::vector<std::string>{"One/Three", "Two"}));
    act({BookmarkAction::Kind::Outdent, {0, 0}, {}});
    EXPECT_EQ(titles(), (std::vector<std::string>{"One", "Three", "Two"}));
    act({BookmarkAction::Kind::Delete, {0}, {}});
    EXPECT_EQ(titles(), (std::vector<std::string>{"Three", "Two"}));
    ASSERT_TRUE(run_command(state, *documents, "edit.undo"));
    EXPECT_EQ(state.status, "Undid Delete bookmark");
    EXPECT_EQ(titles(), (std::vector<std::string>{"One", "Three", "Two"}));
}

}  // namespace
}  // namespace desktop_ui
