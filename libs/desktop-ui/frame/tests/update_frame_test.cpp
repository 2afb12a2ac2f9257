#include "desktop-ui/frame/update_frame.h"

#include <gtest/gtest.h>

#include <thread>

#include "desktop-ui/app/autosave.h"
#include "desktop-ui/app/open_documents.h"
#include "desktop-ui/app/status.h"
#include "desktop-ui/app/ui_options.h"
#include "desktop-ui/commands/command_hooks.h"
#include "desktop-ui/frame/raw_input.h"
#include "desktop-ui/frame/tests/fake_frame_context.h"
#include "desktop-ui/frame/tests/test_documents.h"
#include "desktop-ui/panels/view_shortcuts.h"
#include "desktop-ui/recovery_store.h"
#include "desktop-ui/view/autosave.h"

namespace desktop_ui {
namespace {

namespace fs = std::filesystem;
using testing::FakeFrameContext;
using testing::Press;

fs::path fresh_dir(const std::string& name) {
    return kv::testsupport::fresh_temp_dir("kv-frame-" + name);
}

// Opens a document on the interface thread, as the creator does.
DocId open_now(AppState& state, const fs::path& path) {
    state.open_in_place = true;
    open_document_path(state, path.string());
    state.open_in_place = false;
    return state.tabs.back().doc_id;
}

TEST(DialogGeneration, CountsOpeningClosingAndPageSwitchesOfDetailDialogsOnly) {
    AppState state;
    advance_dialog_generation(state);
    EXPECT_EQ(state.dialog_generation, 0u);
    state.dialog = DialogKind::About;
    advance_dialog_generation(state);
    state.dialog.reset();
    advance_dialog_generation(state);
    EXPECT_EQ(state.dialog_generation, 2u);
    state.dialog = DialogKind::Properties;
    advance_dialog_generation(state);
    state.dialog_detail = static_cast<std::uint8_t>(PropertiesTab::Security);
    advance_dialog_generation(state);
    EXPECT_EQ(state.dialog_generation, 4u);
    state.dialog = DialogKind::Split;
    advance_dialog_generation(state);
    state.dialog_detail = 0;
    advance_dialog_generation(state);
    EXPECT_EQ(state.dialog_generation, 5u);  // Split's detail selects nothing
}

TEST(OpenResults, StoppedWorkerIsReportedOnceAndOtherTokensKeepTheJobWaiting) {
    AppState state;
    auto [stopped_sender, stopped] = make_result_channel<OpenMessage>();
    auto [late_sender, late] = make_result_channel<OpenMessage>();
    state.pending_opens.push_back(
        PendingOpen{.result = std::move(stopped), .token = 1, .name = "a.pdf"});
    state.pending_opens.push_back(
        PendingOpen{.result = std::move(late), .token = 2, .name = "b.pdf"});
    { auto gone = std::move(stopped_sender); }
    late_sender.send(OpenMessage{.token = 99, .body = OpenMessage::ReadFailed{"x"}});
    drain_pending_opens(state);
    EXPECT_EQ(state.status, "Couldn't open a.pdf: the background worker stopped");
    ASSERT_EQ(state.pending_opens.size(), 1u);
    EXPECT_EQ(state.pending_opens[0].name, "b.pdf");
    state.status.reset();
    drain_pending_opens(state);
    EXPECT_FALSE(state.status);
    late_sender.send(
        OpenMessage{.token = 2, .body = OpenMessage::ReadFailed{"No such file or directory"}});
    drain_pending_opens(state);
    EXPECT_EQ(state.status, "Couldn't read b.pdf: No such file or directory");
    EXPECT_TRUE(state.pending_opens.empty());
}

TEST(OpenResults, BackgroundOpenBecomesAnActiveTabWithItsFileWatched) {
    const auto dir = fresh_dir("open");
    const auto path = testing::write_pdf(dir, "one.pdf");
    AppState state;
    open_document_path(state, path.string());
    ASSERT_EQ(state.pending_opens.size(), 1u);
    for (int i = 0; i < 500 && !state.pending_opens.empty(); ++i) {
        drain_pending_opens(state);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(state.tabs.size(), 1u) << state.status.value_or("");
    EXPECT_EQ(state.active_tab, 0u);
    const DocId id = state.tabs[0].doc_id;
    EXPECT_EQ(id, 1u);
    EXPECT_EQ(engine_document(state, id)->name, "one.pdf");
    EXPECT_TRUE(state.file_watch.stamps.count(id));
    EXPECT_EQ(find_app_document(state, id)->file_generation, 1u);
    // Opening the same path again brings its tab forward instead.
    state.active_tab.reset();
    open_document_path(state, path.string());
    EXPECT_TRUE(state.pending_opens.empty());
    EXPECT_EQ(state.active_tab, 0u);
}

TEST(OpenResults, ProtectedFileAsksForItsPasswordWithoutReadingTheFileAgain) {
    const auto dir = fresh_dir("protected");
    const auto path = testing::write_protected_pdf(dir, "locked.pdf");
    AppState state;
    state.open_in_place = true;
    open_document_path(state, path.string());
    ASSERT_TRUE(state.password_prompt);
    EXPECT_FALSE(state.status);
    EXPECT_FALSE(state.password_prompt->error);
    fs::remove(path);  // a retry must use the bytes already read
    finish_password_prompt(state, std::string("wrong"));
    ASSERT_TRUE(state.password_prompt);
    EXPECT_EQ(state.password_prompt->error, "Incorrect password. Try again.");
    finish_password_prompt(state, std::string("pw"));
    EXPECT_FALSE(state.password_prompt);
    EXPECT_EQ(state.tabs.size(), 1u);
    EXPECT_FALSE(state.status) << *state.status;
}

TEST(OpenInboxes, DeferredDocumentsWaitForAnIdleInterfaceAndOpenInTheBackground) {
    AppState state;
    const auto pdf = testing::one_page_pdf().shared();
    state.deferred_open_queue->push({"later.pdf", pdf});
    state.dialog = DialogKind::About;
    drain_open_inboxes(state);
    EXPECT_TRUE(state.tabs.empty());
    state.dialog.reset();
    state.interface_in_use = true;
    state.memory_open_queue->push({"now.pdf", pdf});
    state.open_error_queue->push({"bad.pdf", "it broke"});
    drain_open_inboxes(state);
    ASSERT_EQ(state.tabs.size(), 2u);
    EXPECT_EQ(state.active_tab, 0u);  // the deferred one opened behind the active tab
    EXPECT_EQ(state.status, "Couldn't open bad.pdf: it broke");
}

TEST(FileDialogOutcomes, GuardsCancelsAndFailuresCostOnlyTheirOwnOutcome) {
    const auto dir = fresh_dir("dialogs");
    AppState state;
    const DocId first = open_now(state, testing::write_pdf(dir, "a.pdf"));
    open_now(state, testing::write_pdf(dir, "b.pdf"));  // now active
    std::vector<std::string> ran;
    auto record = [&](std::string what) {
        return [&ran, what](AppState&, const std::vector<std::string>&) { ran.push_back(what); };
    };
    state.file_dialog_open->store(true);
    state.picker_outcomes->push(
        {DocumentGuard{DocumentGuard::Document{first}}, {"/x"}, record("stale")});
    state.picker_outcomes->push({DocumentGuard{}, {}, record("cancelled")});
    state.picker_outcomes->push(
        {DocumentGuard{}, {"/x"}, [](AppState&, const std::vector<std::string>&) {
             throw std::runtime_error("boom");
         }});
    state.picker_outcomes->push({DocumentGuard{}, {"/y"}, record("after")});
    file_dialog_outcomes(state);
    EXPECT_EQ(ran, std::vector<std::string>{"after"});
    EXPECT_FALSE(state.file_dialog_open->load());
    EXPECT_EQ(state.status, "That didn't work: an internal error stopped it (boom).");

    // A generation guard fails once the document changed.
    const DocId active = state.tabs[*state.active_tab].doc_id;
    state.picker_outcomes->push(
        {DocumentGuard{DocumentGuard::AtGeneration{active, 0}}, {"/z"}, record("current")});
    file_dialog_outcomes(state);
    find_app_document(state, active)->change_generation = 1;
    state.picker_outcomes->push(
        {DocumentGuard{DocumentGuard::AtGeneration{active, 0}}, {"/z"}, record("edited")});
    file_dialog_outcomes(state);
    EXPECT_EQ(ran, (std::vector<std::string>{"after", "current"}));
    EXPECT_EQ(state.status,
              "The document changed while you were choosing a file, so nothing was changed.");
}

TEST(WindowClose, UnsavedWorkKeepsTheWindowOpenAndThePromptKeysAnswer) {
    const auto dir = fresh_dir("close");
    AppState state;
    const DocId id = open_now(state, testing::write_pdf(dir, "a.pdf"));
    engine_document(state, id)->modified = true;
    std::vector<int> answers;
    state.hooks.answer_close_prompt = [&](AppState& s, FrameContext&, int answer) {
        answers.push_back(answer);
        s.close_prompt.reset();
    };
    std::vector<bool> told;
    state.unsaved_changes_listener = [&](bool unsaved) { told.push_back(unsaved); };
    FakeFrameContext ctx;
    ctx.close = true;
    update_frame(state, ctx);
    EXPECT_EQ(ctx.commands, std::vector<std::string>{"cancel-close"});
    EXPECT_TRUE(state.close_prompt);
    EXPECT_TRUE(state.unsaved_changes_flag->load());
    ctx.close = false;
    for (const auto& [press, answer] :
         std::vector<std::pair<Press, int>>{{{"Escape", {}}, 2},
                                            {{"Enter", {}}, 1},
                                            {{"N", KeyMods{.alt = true}}, 0},
                                            {{"D", KeyMods{.ctrl = true}}, 0}}) {
        state.close_prompt = ClosePrompt{};
        ctx.presses = {press};
        update_frame(state, ctx);
        EXPECT_EQ(answers.back(), answer) << press.key;
    }
    EXPECT_EQ(told.size(), 5u);
}

TEST(WindowClose, CleanCloseDeletesThisRunsSnapshots) {
    const auto dir = fresh_dir("clean");
    AppState state;
    state.recovery_folder = dir / "Recovery";
    RecoveryMeta meta{.key = "1700000000-1-1", .name = "a.pdf"};
    ASSERT_TRUE(write_recovery_snapshot(RecoveryStore{*state.recovery_folder}, meta,
                                        std::vector<std::uint8_t>{'%'}));
    state.autosave.keys[1] = meta.key;
    FakeFrameContext ctx;
    ctx.close = true;
    window_close_and_autosave(state, ctx);
    view::finish_recovery_writes(state);
    EXPECT_TRUE(ctx.commands.empty());
    EXPECT_FALSE(fs::exists(*state.recovery_folder / "1700000000-1-1.pdf"));
    EXPECT_TRUE(state.autosave.keys.empty());
}

TEST(InterfaceSettings, FontsThemeZoomAndMotionFollowTheState) {
    AppState state;
    FakeFrameContext ctx;
    int polls = 0;
    state.motion_source = [&] {
        ++polls;
        return SystemMotion::Off;
    };
    update_frame(state, ctx);
    EXPECT_EQ(ctx.fonts_built, std::vector<std::uint8_t>{0});
    EXPECT_EQ(ctx.themes, std::vector<bool>{false});
    EXPECT_EQ(ctx.zooms, std::vector<float>{1.0F});
    EXPECT_EQ(polls, 1);
    EXPECT_EQ(ctx.animations, false);
    EXPECT_FALSE(state.status);
    EXPECT_TRUE(ctx.commands.empty());

    state.settings.language = "zh-hant";
    ctx.now = 2.5;
    update_frame(state, ctx);
    state.settings.language = "de";
    ctx.now = 3.0;
    update_frame(state, ctx);
    state.settings.language = "fr";
    update_frame(state, ctx);
    EXPECT_EQ(ctx.fonts_built, (std::vector<std::uint8_t>{0, 2, 0}));
    EXPECT_EQ(polls, 2);  // at most every 2 s

    state.settings.theme = ThemeChoice::System;
    update_frame(state, ctx);
    EXPECT_FALSE(state.dark_mode);
    ctx.dark = true;
    update_frame(state, ctx);
    EXPECT_TRUE(state.dark_mode);
    EXPECT_EQ(ctx.themes.back(), true);
    state.settings.language = "en";
    apply_interface_language("en");

    for (const auto& [zoom, expected] : std::vector<std::pair<float, float>>{
             {0.4F, 1.0F}, {3.5F, 1.0F}, {std::nanf(""), 1.0F}, {0.5F, 0.5F}, {3.0F, 3.0F}}) {
        state.interface_zoom = zoom;
        EXPECT_EQ(interface_zoom_for(state, 1.0F), expected) << zoom;
    }
    state.settings.ui_scale = 2.0F;
    EXPECT_FLOAT_EQ(interface_zoom_for(state, 1.25F), 1.6F);
    EXPECT_FLOAT_EQ(interface_zoom_for(state, 0.0F), 2.0F);
}

TEST(WindowKeys, ShortcutsRunMostModifiersFirstAndModalStateBlocksThem) {
    AppState state;
    std::vector<std::string> ran;
    state.hooks.run_command = [&](AppState&, std::string_view id) { ran.emplace_back(id); };
    state.hooks.shortcut_rows = [] {
        return std::vector<ShortcutRow>{{"edit.undo", "Z", true}, {"edit.redo", "Z", true, true}};
    };
    FakeFrameContext ctx;
    ctx.presses = {{"Z", KeyMods{.ctrl = true, .shift = true}}, {"Z", KeyMods{.ctrl = true}}};
    window_keys_and_commands(state, ctx);
    EXPECT_EQ(ran, (std::vector<std::string>{"edit.redo", "edit.undo"}));

    ran.clear();
    state.dialog = DialogKind::About;
    state.queued_commands.push_back({"view.zoom_in", std::nullopt});
    ctx.presses = {{"Z", KeyMods{.ctrl = true}}};
    window_keys_and_commands(state, ctx);
    EXPECT_EQ(ran, std::vector<std::string>{"view.zoom_in"});  // queued commands still run

    ran.clear();
    state.dialog.reset();
    state.close_prompt = ClosePrompt{};
    state.queued_commands.push_back({"view.zoom_in", std::nullopt});
    window_keys_and_commands(state, ctx);
    EXPECT_TRUE(ran.empty());  // dropped while the close prompt is open
}

TEST(WindowKeys, ViewKeysReachTheActiveTabsNextFrame) {
    AppState state;
    install_command_hooks(state);
    for (int i = 0; i < 2; ++i) {
        DocView& view = state.tabs.emplace_back();
        view.page_count = 5;
        view.viewport_height = 600;
    }
    state.active_tab = 1;
    FakeFrameContext ctx;
    ctx.presses = {{"Down", {}}, {"PageDown", {}}};
    window_keys_and_commands(state, ctx);
    EXPECT_EQ(state.tabs[1].pending_key_scroll, kArrowScrollStep + 560);
    EXPECT_EQ(state.tabs[0].pending_key_scroll, 0);
    // Nothing moves while a text field has the keys.
    ctx.text_focus = true;
    window_keys_and_commands(state, ctx);
    EXPECT_EQ(state.tabs[1].pending_key_scroll, kArrowScrollStep + 560);

    // The organiser's grid zoom becomes a request for the next frame.
    ctx.text_focus = false;
    state.tabs[1].organize = true;
    state.tabs[1].grid_zoom = 2;
    ctx.mods = KeyMods{.ctrl = true};
    ctx.presses = {{"Minus", KeyMods{.ctrl = true}}};
    active_tab_view_keys(state, ctx, 1);
    ASSERT_TRUE(state.tabs[1].grid_zoom_request.has_value());
    EXPECT_FLOAT_EQ(*state.tabs[1].grid_zoom_request, 2 / kGridZoomStep);
}

TEST(WindowKeys, CommandBoundToADocumentRunsOnlyWhileItIsActive) {
    const auto dir = fresh_dir("bound");
    AppState state;
    const DocId a = open_now(state, testing::write_pdf(dir, "a.pdf"));
    open_now(state, testing::write_pdf(dir, "b.pdf"));
    std::vector<std::string> ran;
    state.hooks.run_command = [&](AppState&, std::string_view id) { ran.emplace_back(id); };
    FakeFrameContext ctx;
    state.queued_commands.push_back({"file.save", a});
    state.queued_commands.push_back({"view.zoom_in", std::nullopt});
    window_keys_and_commands(state, ctx);
    EXPECT_EQ(ran, std::vector<std::string>{"view.zoom_in"});
    ctx.presses = {{"K", KeyMods{.ctrl = true, .shift = true}}};
    state.palette_open = true;
    window_keys_and_commands(state, ctx);
    EXPECT_FALSE(state.palette_open);
    EXPECT_EQ(ctx.commands.back(), "focus:kv-universal-search");
}

TEST(BackgroundJobs, PrintersPrintJobsAndExportProgress) {
    AppState state;
    auto [list_sender, list] = make_result_channel<std::vector<Printer>>();
    state.printer_list_job = std::move(list);
    state.printers_loading = true;
    list_sender.send({{"Office", false}, {"Lab", false}});
    background_job_results(state);
    EXPECT_EQ(state.selected_printer, "Office");
    EXPECT_FALSE(state.printers_loading);

    auto [a_sender, a] = make_result_channel<tl::expected<std::string, std::string>>();
    auto [b_sender, b] = make_result_channel<tl::expected<std::string, std::string>>();
    state.print_jobs.push_back({"Office", std::move(a)});
    state.print_jobs.push_back({"Lab", std::move(b)});
    a_sender.send(std::string());
    b_sender.send(std::string("3 pages"));
    background_job_results(state);
    EXPECT_TRUE(state.print_jobs.empty());
    EXPECT_EQ(state.status, "Sent to Lab: 3 pages");

    auto [c_sender, c] = make_result_channel<tl::expected<std::string, std::string>>();
    state.print_jobs.push_back({"Lab", std::move(c)});
    { auto gone = std::move(c_sender); }
    background_job_results(state);
    EXPECT_EQ(state.status, "the print job stopped unexpectedly");

    state.status.reset();
    state.export_progress = std::make_shared<SharedSlot<ExportProgress>>();
    state.export_progress->set({4, 10, ExportProgress::Running{}});
    FakeFrameContext ctx;
    export_progress_step(state, ctx);
    EXPECT_EQ(state.status, "Exporting\xE2\x80\xA6 4 of 10");
    EXPECT_EQ(ctx.repaints, std::vector<double>{0.2});
    state.export_progress->set({10, 10, ExportProgress::Finished{"Exported 10 pages"}});
    export_progress_step(state, ctx);
    EXPECT_EQ(state.status, "Exported 10 pages");
    EXPECT_FALSE(state.export_progress);
}

TEST(RawInput, CtrlWheelZoomKeepsOneRateWhateverTheScrollSpeed) {
    AppState state;
    state.settings.scroll_speed = ScrollSpeed::Fast;
    FakeFrameContext ctx;
    RawInput input;
    input.events = {WheelEvent{WheelUnit::Lines, 0, 1, KeyMods{.ctrl = true}},
                    WheelEvent{WheelUnit::Lines, 0, 1, KeyMods{.shift = true}},
                    WheelEvent{WheelUnit::Points, 0, 1, KeyMods{.ctrl = true}}};
    adjust_raw_input(state, ctx, input);
    EXPECT_FLOAT_EQ(std::get<WheelEvent>(input.events[0]).dy, 0.2F);
    EXPECT_FLOAT_EQ(std::get<WheelEvent>(input.events[1]).dy, 1.0F);
    EXPECT_FLOAT_EQ(std::get<WheelEvent>(input.events[2]).dy, 1.0F);
    EXPECT_EQ(ctx.scroll_speed, ScrollSpeed::Fast);
    EXPECT_TRUE(ctx.repaints.empty());
    input.hovered_files = {"/a.pdf"};
    adjust_raw_input(state, ctx, input);
    EXPECT_EQ(ctx.repaints, std::vector<double>{0.0});
}

TEST(Status, ShowsForThreeAndAHalfSecondsFromItsFirstDrawnFrame) {
    AppState state;
    set_status(state, "Restrictions lifted");
    EXPECT_TRUE(status_visible(state, 10.0));
    EXPECT_TRUE(status_visible(state, 13.5));
    set_status_fmt(state, "Couldn't unlock {name}: {e}", {{"name", "a.pdf"}});
    EXPECT_EQ(state.status, "Couldn't unlock a.pdf: {e}");
    EXPECT_TRUE(status_visible(state, 14.0));  // a new message starts its own time
    EXPECT_TRUE(status_visible(state, 17.5));
    EXPECT_FALSE(status_visible(state, 17.75));
    EXPECT_FALSE(state.status);
}

TEST(DroppedFiles, AbsolutePathsOpenAndNamelessDropsAreReported) {
    const auto dir = fresh_dir("drop");
    AppState state;
    state.open_in_place = true;
    FakeFrameContext ctx;
    ctx.drops = {testing::write_pdf(dir, "d.pdf").string(), ""};
    route_dropped_files(state, ctx);
    EXPECT_EQ(state.tabs.size(), 1u);
    EXPECT_EQ(state.status, "Couldn't read dropped.pdf: the drop names no file");
}

}  // namespace
}  // namespace desktop_ui

namespace desktop_ui {
namespace {

TEST(OpenQueue, ClosingDropsWaitingJobsEndsTheWorkerAndRefusesMore) {
    auto queue = std::make_shared<OpenQueue>(nullptr);
    std::vector<ResultReceiver<OpenMessage>> receivers;
    for (int i = 0; i < 3; ++i) {
        auto [sender, receiver] = make_result_channel<OpenMessage>();
        OpenJob job;
        job.reply = std::move(sender);
        ASSERT_TRUE(queue->push(std::move(job)));
        receivers.push_back(std::move(receiver));
    }
    std::optional<OpenJob> taken = OpenJob{};
    std::thread worker([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        taken = queue->take();
    });
    close_open_queue(*queue);
    worker.join();
    EXPECT_FALSE(taken);  // the worker finds the queue closed and ends
    for (auto& receiver : receivers) {
        std::optional<OpenMessage> message;
        EXPECT_EQ(receiver.try_receive(message), PollState::Disconnected);
    }
    auto refused = queue->push(OpenJob{});
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), "the document-open worker has stopped");
}

TEST(OpenQueue, SeventeenthWaitingJobIsRefused) {
    OpenQueue queue(nullptr);
    for (std::size_t i = 0; i < kMaxWaitingOpenJobs; ++i) ASSERT_TRUE(queue.push(OpenJob{}));
    auto refused = queue.push(OpenJob{});
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), "too many documents are waiting to open");
    queue.close();
}

}  // namespace
}  // namespace desktop_ui

namespace desktop_ui {
namespace {

TEST(UiViewOptions, ActOnTheActiveViewWithTheirErrorTexts) {
    const auto dir = kv::testsupport::fresh_temp_dir("kv-view-options");
    AppState state;
    state.open_in_place = true;
    open_document_path(state, testing::write_pdf(dir, "a.pdf").string());
    ASSERT_TRUE(active_view(state));
    const std::vector<std::pair<std::pair<std::string, std::string>, std::optional<std::string>>>
        cases = {
            {{"page", "x"}, "invalid digit found in string"},
            {{"page", ""}, "cannot parse integer from empty string"},
            {{"page", "0"}, std::nullopt},
            {{"zoom", "150%%"}, std::nullopt},
            {{"zoom", "big"}, "invalid float literal"},
            {{"grid-zoom", "40"}, "grid-zoom must be between 50 and 300"},
            {{"rotate", "450"}, std::nullopt},
            {{"rotate", "45"}, "rotate: 0, 90, 180 or 270"},
            {{"cover", "on"}, "switch to two-page view first to show the cover page"},
            {{"layout", "sideways"}, "layout must be single, continuous, two-up or two-page"},
            {{"select", "2"},
             "page 2 is out of range (1\xE2\x80\x93"
             "1)"},
            {{"select", "1"}, std::nullopt},
            {{"comment", "1"}, "comment: PAGE:INDEX"},
            {{"layer", "Notes"}, "expected NAME=on|off"},
            {{"layer", "Notes=on"}, "no layer named Notes"},
        };
    for (const auto& [option, expected] : cases) {
        EXPECT_EQ(apply_ui_state_option(state, option.first, option.second), expected)
            << option.first << "=" << option.second;
    }
    const auto* v = active_view(state);
    EXPECT_FLOAT_EQ(v->zoom, 1.5F);
    EXPECT_EQ(v->fit_mode, FitMode::None);
    EXPECT_EQ(v->rotation, 90);
    EXPECT_EQ(v->selected_pages, (std::set<std::uint64_t>{0}));
}

}  // namespace
}  // namespace desktop_ui
