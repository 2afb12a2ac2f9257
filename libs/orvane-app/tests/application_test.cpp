#include "orvane-app/application.h"

#include <gtest/gtest.h>

#include <map>

#include "desktop-ui/app/status.h"
#include "desktop-ui/frame/tests/fake_frame_context.h"
#include "desktop-ui/frame/tests/test_documents.h"

namespace orvane_app {
namespace {

namespace fs = std::filesystem;

desktop_ui::EnvLookup env_of(std::map<std::string, std::string> values) {
    return [values](std::string_view name) -> std::optional<std::string> {
        auto it = values.find(std::string(name));
        if (it == values.end()) return std::nullopt;
        return it->second;
    };
}

TEST(Creator, AppliesStoredSettingsOpensDocumentsThenAppliesOptions) {
    const auto dir = kv::testsupport::fresh_temp_dir("kv-creator");
    const auto a = desktop_ui::testing::write_pdf(dir, "a.pdf");
    const auto b = desktop_ui::testing::write_pdf(dir, "b.pdf");
    desktop_ui::SettingsStorage storage;
    storage.set_string("orvane", R"({"theme":"Dark","default_mode":"read"})");
    CreatorInput input;
    input.documents = {a.string(), b.string()};
    input.ui_options = {{"panel", "bookmarks"}, {"bogus", "1"}, {"mode", "edit"}};
    input.started = std::make_shared<bool>(false);
    CreationContext context;
    context.storage = &storage;
    context.env = env_of({{"KV_NO_SPLASH", "1"}, {"USER", "tester"}});
    context.recovery_dir = dir / "Recovery";
    auto app = create_application(input, context);
    ASSERT_TRUE(app) << app.error();
    auto& state = (*app)->state;
    EXPECT_TRUE(*input.started);
    EXPECT_EQ(state.settings.theme, desktop_ui::ThemeChoice::Dark);
    ASSERT_EQ(state.tabs.size(), 2u);
    EXPECT_EQ(state.active_tab, 1u);
    EXPECT_EQ(state.workspace.side_panel, desktop_ui::SidePanel::Bookmarks);
    EXPECT_EQ(state.workspace.workspace_mode,
              desktop_ui::WorkspaceMode::Edit);  // the option came after the opens
    EXPECT_EQ(state.recovery_folder, dir / "Recovery");
    EXPECT_FALSE(state.dialog);
    EXPECT_TRUE((*app)->splash.finished);
    EXPECT_EQ(state.settings.author, "tester");

    // The first frame runs and the settings record stores.
    desktop_ui::testing::FakeFrameContext ctx;
    run_frame_logic(**app, ctx);
    EXPECT_TRUE(state.dark_mode);
    store_settings(**app, storage);
    const auto stored = storage.get_string("orvane");
    ASSERT_TRUE(stored);
    EXPECT_NE(stored->find("\"theme\":\"Dark\""), std::string::npos) << *stored;
}

TEST(Creator, SplashAndCreateImagesAndRecoveryPrompt) {
    for (const auto& [value, wanted] :
         std::vector<std::pair<std::optional<std::string>, bool>>{{std::nullopt, true},
                                                                  {"", true},
                                                                  {"0", true},
                                                                  {"1", false},
                                                                  {"yes", false},
                                                                  {"00", false}}) {
        std::map<std::string, std::string> env;
        if (value) env["KV_NO_SPLASH"] = *value;
        EXPECT_EQ(splash_wanted(env_of(env)), wanted) << value.value_or("(unset)");
    }
    const auto dir = kv::testsupport::fresh_temp_dir("kv-creator-images");
    desktop_ui::RecoveryMeta meta{.key = "1700000000-1-1", .name = "lost.pdf"};
    ASSERT_TRUE(desktop_ui::write_recovery_snapshot(desktop_ui::RecoveryStore{dir / "Recovery"},
                                                    meta, std::vector<std::uint8_t>{'%'}));
    CreatorInput input;
    input.create_images = true;
    CreationContext context;
    context.env = env_of({});
    context.recovery_dir = dir / "Recovery";
    auto app = create_application(input, context);
    ASSERT_TRUE(app);
    EXPECT_EQ((*app)->state.dialog,
              desktop_ui::DialogKind::Recovery);  // no pictures: no create dialog
    EXPECT_EQ((*app)->state.recovery_entries.size(), 1u);
    EXPECT_FALSE((*app)->splash.finished);
}

TEST(Creator, ControlFileInAMissingFolderFailsTheStart) {
    CreatorInput input;
    input.control_file = "/nonexistent-folder-kv/control.json";
    CreationContext context;
    context.env = env_of({});
    auto app = create_application(input, context);
    ASSERT_FALSE(app);
    EXPECT_NE(app.error().find("--control /nonexistent-folder-kv/control.json: "),
              std::string::npos)
        << app.error();
    EXPECT_NE(app.error().find("Use a control file in a folder only you can write"),
              std::string::npos);
}

}  // namespace
}  // namespace orvane_app
