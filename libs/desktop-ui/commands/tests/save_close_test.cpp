#include "desktop-ui/commands/save_close.h"

#include <gtest/gtest.h>

#include "fake_host.h"

namespace desktop_ui {
namespace {

using testing::FakeHost;

TEST(SaveClose, DefaultNameAndMailCache) {
    EXPECT_EQ(default_save_name("Untitled"), "Untitled.pdf");
    EXPECT_EQ(default_save_name("Report.PDF"), "Report.PDF");
    EXPECT_EQ(default_save_name(".pdf"), ".pdf");
    EXPECT_EQ(default_save_name(""), ".pdf");
    EXPECT_EQ(default_save_name("pdf"), "pdf.pdf");
    EXPECT_TRUE(in_mail_attachment_cache(
        R"(C:\Users\a\AppData\Local\Microsoft\Windows\INetCache\Content.Outlook\X1\a.pdf)"));
    EXPECT_TRUE(in_mail_attachment_cache("/home/a/Microsoft.OutlookForWindows/a.pdf"));
    EXPECT_FALSE(in_mail_attachment_cache("/home/a/Documents/a.pdf"));
}

TEST(SaveClose, SaveInPlaceCommitsFirstAndReopens) {
    FakeHost host;
    const DocId id = host.add("a.pdf", "/docs/a.pdf", false);
    host.doc(id)->pending_work = true;  // e.g. text typed in an open editor
    EXPECT_TRUE(save_command(host, 0, SaveMode::Save));
    EXPECT_EQ(host.files["/docs/a.pdf"], "v1+edit");
    EXPECT_FALSE(host.doc(id)->info.modified);
    EXPECT_EQ(host.last_message(), "Saved a.pdf");
}

TEST(SaveClose, RefusedCommitStopsTheSave) {
    FakeHost host;
    const DocId id = host.add("a.pdf", "/docs/a.pdf", true);
    host.doc(id)->pending_work = true;
    host.doc(id)->commit_refused = true;
    EXPECT_FALSE(save_command(host, 0, SaveMode::Save));
    EXPECT_TRUE(host.files.empty());
    EXPECT_EQ(host.last_message(), "Add text failed: refused");
}

TEST(SaveClose, FailedWriteKeepsTheDocumentAsItWas) {
    FakeHost host;
    const DocId id = host.add("a.pdf", "/docs/a.pdf", true);
    host.write_fails = true;
    EXPECT_FALSE(save_command(host, 0, SaveMode::Save));
    EXPECT_TRUE(host.doc(id)->info.modified);
    EXPECT_EQ(host.doc(id)->content, "v1");
    EXPECT_EQ(host.doc(id)->info.path, "/docs/a.pdf");
    EXPECT_EQ(host.last_message(), "Couldn't save /docs/a.pdf: permission denied");
}

TEST(SaveClose, ReopenFailureKeepsTheFileAndSaysSo) {
    FakeHost host;
    host.add("a.pdf", "/docs/a.pdf", true);
    host.reopen_fails = true;
    EXPECT_FALSE(save_command(host, 0, SaveMode::Save));
    EXPECT_EQ(host.files["/docs/a.pdf"], "v1");
    EXPECT_EQ(host.events.back(), "written /docs/a.pdf");
    EXPECT_EQ(host.last_message(), "Saved, but reopening failed: damaged");
}

TEST(SaveClose, SaveAsGoesThroughOnePicker) {
    FakeHost host;
    const DocId id = host.add("Untitled", std::nullopt, true);
    EXPECT_FALSE(save_command(host, 0, SaveMode::Save));  // never saved: asks
    EXPECT_TRUE(host.picker_open);
    EXPECT_EQ(host.suggested, "Untitled.pdf");
    EXPECT_FALSE(save_command(host, 0, SaveMode::SaveAs));
    EXPECT_EQ(host.last_message(), "Another file dialog is still open. Finish with it first.");
    host.answer_picker(std::nullopt);  // cancelled: nothing, no message
    EXPECT_TRUE(host.files.empty());
    EXPECT_EQ(host.messages.size(), 1u);
    save_command(host, 0, SaveMode::SaveAs);
    host.answer_picker("/out/new.pdf");
    EXPECT_EQ(host.files["/out/new.pdf"], "v1");
    EXPECT_EQ(host.doc(id)->info.path, "/out/new.pdf");
    EXPECT_EQ(host.last_message(), "Saved new.pdf");
}

TEST(SaveClose, DocumentClosedWhilePickerOpen) {
    FakeHost host;
    host.add("a.pdf", std::nullopt, true);
    save_command(host, 0, SaveMode::SaveAs);
    host.close_tab(0);
    host.answer_picker("/out/a.pdf");
    EXPECT_TRUE(host.files.empty());
    EXPECT_EQ(host.last_message(), "The document was closed before it could be saved.");
}

TEST(SaveClose, CloseAskesOnlyAboutUnsavedWork) {
    FakeHost host;
    host.add("clean.pdf", "/c.pdf", false);
    const DocId typing = host.add("typing.pdf", "/t.pdf", false);
    host.doc(typing)->pending_work = true;  // an open editor with changed text
    close_command(host, 1);
    ASSERT_TRUE(host.closing.pending);
    EXPECT_EQ(*host.closing.pending, (PendingClose{CloseKind::CloseDocument, typing}));
    EXPECT_EQ(host.tab_count(), 2u);
    close_command(host, 0);
    EXPECT_EQ(host.tab_count(), 1u);
}

TEST(SaveClose, CloseAllClosesCleanTabsThenAsks) {
    FakeHost host;
    host.add("one.pdf", "/1.pdf", false);
    host.add("two.pdf", "/2.pdf", true);
    host.add("three.pdf", "/3.pdf", false);
    close_all_command(host);
    EXPECT_EQ(host.tab_count(), 1u);
    ASSERT_TRUE(host.closing.pending);
    EXPECT_EQ(host.closing.pending->kind, CloseKind::CloseAll);
    answer_unsaved_prompt(host, UnsavedAnswer::Save);
    EXPECT_EQ(host.files["/2.pdf"], "v1");
    EXPECT_EQ(host.tab_count(), 0u);
    EXPECT_FALSE(host.closing.pending);
}

TEST(SaveClose, QuitDontSaveTwiceThenWindowCloses) {
    FakeHost host;
    host.add("a.pdf", "/a.pdf", true);
    host.add("b.pdf", "/b.pdf", true);
    quit_command(host);
    answer_unsaved_prompt(host, UnsavedAnswer::DontSave);
    EXPECT_FALSE(host.window_closed);
    ASSERT_TRUE(host.closing.pending);
    answer_unsaved_prompt(host, UnsavedAnswer::DontSave);
    EXPECT_TRUE(host.window_closed);
    EXPECT_TRUE(host.closing.close_allowed);
    EXPECT_EQ(host.sessions_taken, 1);  // taken before the first close, once
    EXPECT_TRUE(host.files.empty());
}

TEST(SaveClose, QuitCancelledKeepsEverythingOpen) {
    FakeHost host;
    host.add("a.pdf", "/a.pdf", true);
    host.add("b.pdf", "/b.pdf", true);
    quit_command(host);
    answer_unsaved_prompt(host, UnsavedAnswer::Cancel);
    EXPECT_EQ(host.tab_count(), 2u);
    EXPECT_FALSE(host.window_closed);
    EXPECT_EQ(host.sessions_dropped, 1);
    EXPECT_FALSE(host.closing.pending);
}

TEST(SaveClose, QuitSaveOfNeverSavedDocumentCancelledEndsTheQuit) {
    FakeHost host;
    host.add("Untitled.pdf", std::nullopt, true);
    quit_command(host);
    answer_unsaved_prompt(host, UnsavedAnswer::Save);
    ASSERT_TRUE(host.picker_open);
    host.answer_picker(std::nullopt);
    EXPECT_EQ(host.tab_count(), 1u);
    EXPECT_FALSE(host.window_closed);
    EXPECT_FALSE(host.closing.pending);
}

TEST(SaveClose, QuitSaveThroughPickerContinues) {
    FakeHost host;
    host.add("Untitled.pdf", std::nullopt, true);
    host.add("b.pdf", "/b.pdf", true);
    quit_command(host);
    answer_unsaved_prompt(host, UnsavedAnswer::Save);
    host.answer_picker("/out/u.pdf");
    EXPECT_EQ(host.files["/out/u.pdf"], "v1");
    ASSERT_TRUE(host.closing.pending);  // next: b.pdf
    answer_unsaved_prompt(host, UnsavedAnswer::Save);
    EXPECT_EQ(host.files["/b.pdf"], "v1");
    EXPECT_TRUE(host.window_closed);
}

TEST(SaveClose, QuitStopsWhenAPendingEditIsRefused) {
    FakeHost host;
    const DocId id = host.add("a.pdf", "/a.pdf", false);
    host.doc(id)->pending_work = true;
    host.doc(id)->commit_refused = true;
    quit_command(host);
    answer_unsaved_prompt(host, UnsavedAnswer::Save);
    EXPECT_EQ(host.tab_count(), 1u);
    EXPECT_FALSE(host.window_closed);
    EXPECT_TRUE(host.files.empty());
    EXPECT_EQ(host.last_message(), "Add text failed: refused");
}

TEST(SaveClose, FailedSaveEndsCloseAll) {
    FakeHost host;
    host.add("a.pdf", "/a.pdf", true);
    host.add("b.pdf", "/b.pdf", true);
    close_all_command(host);
    host.write_fails = true;
    answer_unsaved_prompt(host, UnsavedAnswer::Save);
    EXPECT_EQ(host.tab_count(), 2u);
    EXPECT_FALSE(host.closing.pending);
}

}  // namespace
}  // namespace desktop_ui
