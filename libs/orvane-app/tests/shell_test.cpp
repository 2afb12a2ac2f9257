#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "logging/log.h"
#include "logging/logger.h"
#include "orvane-app/launcher.h"
#include "orvane-app/legacy_folders.h"
#include "orvane-app/motion.h"
#include "orvane-app/shell_creator.h"
#include "orvane-app/shell_main.h"
#include "testsupport/files.h"

namespace fs = std::filesystem;
using orvane_app::LauncherStart;

namespace {

using kv::testsupport::read_file;

fs::path fresh_dir(const std::string& name) {
    return kv::testsupport::fresh_temp_dir("kv-shell-" + name);
}

// Installs a logger that writes into a file of the test, for reading back.
class CapturedLog {
  public:
    explicit CapturedLog(const std::string& filter = "trace") : dir_(fresh_dir("log")) {
        logging::install(std::make_shared<logging::Logger>(logging::LoggerOptions{
            logging::parse_log_filter(filter), "mirvel", logging::kLogFileCap, -1}));
        auto opened = logging::open_log_file(dir_, "mirvel");
        EXPECT_TRUE(opened);
        logging::installed_logger()->attach_log_file(std::move(opened->file));
    }
    ~CapturedLog() { logging::install(nullptr); }
    std::string text() const { return read_file(dir_ / "mirvel.log"); }

  private:
    fs::path dir_;
};

TEST(Launcher, StartedOnlyWhenAProcessRuns) {
    const fs::path dir = fresh_dir("launcher");
    const fs::path not_executable = dir / "plain";
    std::ofstream(not_executable) << "#!/bin/sh\nexit 0\n";
    const fs::path marker = dir / "ran";
    const fs::path script = dir / "bin" / "kelvora-launcher";
    fs::create_directories(script.parent_path());
    std::ofstream(script) << "#!/bin/sh\npwd > '" << marker.string() << "'\n";
    ::chmod(script.c_str(), 0755);
    const fs::path link = dir / "link";
    fs::create_symlink(script, link);

    EXPECT_EQ(orvane_app::start_launcher_from(
                  {"relative/kelvora-launcher", dir, not_executable, link, dir / "missing"}),
              LauncherStart::NotStarted);
    EXPECT_EQ(orvane_app::start_launcher_from({"", not_executable, script}),
              LauncherStart::Started);
    for (int i = 0; i < 200 && read_file(marker).empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(read_file(marker),
              script.parent_path().string() + "\n");  // started in its own folder
}

TEST(Launcher, CandidatesFollowTheUsersFolders) {
    ::setenv("HOME", "/home/u", 1);
    ::setenv("XDG_DATA_HOME", "/data", 1);
    const auto c = orvane_app::launcher_candidates();
    ASSERT_GE(c.size(), 3u);
    EXPECT_EQ(c[0], fs::path("/home/u/.local/bin/kelvora-launcher"));
    EXPECT_EQ(c[1], fs::path("/data/Kelvora Launcher/kelvora-launcher"));
}

TEST(Motion, ChangesAreLoggedOnceAndFailuresKeepNothing) {
    CapturedLog log;
    std::deque<tl::expected<bool, std::string>> answers{
        true, true, tl::unexpected(std::string("no service")), false};
    orvane_app::SystemAnimations motion([&] {
        auto a = answers.front();
        answers.pop_front();
        return a;
    });
    EXPECT_EQ(motion.read_reduce_motion(), false);
    EXPECT_EQ(motion.read_reduce_motion(), false);
    EXPECT_EQ(motion.read_reduce_motion(), std::nullopt);
    EXPECT_EQ(motion.read_reduce_motion(), true);
    const std::string text = log.text();
    EXPECT_EQ(text.find("system animation effects: on"),
              text.rfind("system animation effects: on"));
    EXPECT_NE(text.find("DEBUG [main] mirvel::motion: system animation effects: no service"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("INFO  [main] mirvel::motion: system animation effects: off"),
              std::string::npos)
        << text;
}

TEST(Creator, RefusedOptionsAreLoggedWithoutTheirValues) {
    CapturedLog log;
    orvane_app::apply_command_line_ui_options(
        {{"password", "hunter2-secret"}, {"zoom", "150"}, {"ui-scale", "12345%"}},
        [](const std::string& key, const std::string& value) -> std::optional<std::string> {
            if (key == "zoom") return std::nullopt;
            if (key == "ui-scale") return "ui-scale must be auto or a percentage, not " + value;
            return "unknown option " + key;
        });
    const std::string text = log.text();
    EXPECT_EQ(text.find("hunter2"), std::string::npos) << text;
    EXPECT_EQ(text.find("12345"), std::string::npos) << text;
    EXPECT_NE(text.find("WARN  [main] mirvel: --password: unknown option password"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("--ui-scale: ui-scale must be auto or a percentage, not (value withheld)"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("--zoom"), std::string::npos);
}

TEST(Creator, ControlChannelStartsAndTheTokenStaysOutOfTheLog) {
    CapturedLog log;
    const fs::path dir = fresh_dir("creator");
    orvane_app::CreatorInput input;
    input.started = std::make_shared<bool>(false);
    input.control_file = (dir / "c.json").string();
    input.instance_queue = std::make_shared<orvane_app::InstanceQueue>();
    int frames = 0;
    auto parts = orvane_app::create_shell_parts(input, [&] { ++frames; });
    ASSERT_TRUE(parts);
    EXPECT_TRUE(*input.started);
    EXPECT_TRUE(parts->control.has_value());
    input.instance_queue->push({"/a.pdf"});
    EXPECT_EQ(frames, 1);
    EXPECT_EQ(parts->instance_requests(), (std::vector<std::string>{"/a.pdf"}));
    EXPECT_FALSE(parts->instance_requests());
    const std::string file = read_file(dir / "c.json");
    const std::string token = file.substr(file.find("\"token\":\"") + 9, 32);
    const std::string text = log.text();
    EXPECT_NE(text.find("UI control channel on 127.0.0.1:"), std::string::npos) << text;
    EXPECT_EQ(text.find(token), std::string::npos);
}

TEST(Legacy, EarlierFoldersMoveOnce) {
    CapturedLog log;
    const fs::path dir = fresh_dir("legacy");
    fs::create_directories(dir / "old/data");
    std::ofstream(dir / "old/data/settings") << "x";
    fs::create_directories(dir / "taken-old");
    fs::create_directories(dir / "taken-new");
    orvane_app::move_legacy_folders({{dir / "old/data", dir / "new/KelvoraPDF"},
                                     {dir / "taken-old", dir / "taken-new"},
                                     {std::nullopt, dir / "x"}});
    EXPECT_EQ(read_file(dir / "new/KelvoraPDF/settings"), "x");
    EXPECT_TRUE(fs::exists(dir / "taken-old"));
    EXPECT_NE(log.text().find("INFO  [main] mirvel: moved "), std::string::npos);
}

// The OpenGL retry: only an automatic choice whose GPU renderer failed before
// the application existed starts again, on OpenGL.
TEST(Main, OpenGlRetry) {
    const fs::path dir = fresh_dir("main");
    ::unsetenv("XDG_RUNTIME_DIR");
    ::setenv("XDG_CONFIG_HOME", (dir / "cfg").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
    ::unsetenv("MIRVEL_RENDERER");
    ::unsetenv("ORVANE_RENDERER");
    struct Run {
        orvane_app::Renderer renderer;
    };
    auto attempt = [&](bool creator_started, std::vector<Run>& runs) {
        orvane_app::MainServices services;
        services.run_framework = [&](const orvane_app::WindowOptions& o,
                                     orvane_app::CreatorInput input)
            -> tl::expected<void, orvane_app::FrameworkFailure> {
            runs.push_back({o.renderer});
            if (o.renderer == orvane_app::Renderer::OpenGl) return {};
            if (creator_started) *input.started = true;
            return tl::unexpected(orvane_app::FrameworkFailure{
                orvane_app::FrameworkFailure::Kind::GpuRenderer, "no adapter"});
        };
        return orvane_app::run_main({"KelvoraPDF"}, services);
    };
    std::vector<Run> runs;
    EXPECT_EQ(attempt(false, runs), 0);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[1].renderer, orvane_app::Renderer::OpenGl);
    runs.clear();
    EXPECT_EQ(attempt(true, runs), 1);
    EXPECT_EQ(runs.size(), 1u);
    runs.clear();
    ::setenv("MIRVEL_RENDERER", "gpu", 1);
    EXPECT_EQ(attempt(false, runs), 1);
    EXPECT_EQ(runs.size(), 1u);
    ::unsetenv("MIRVEL_RENDERER");
    // the log file went to the settings folder
    EXPECT_TRUE(fs::exists(dir / "cfg/KelvoraPDF/logs/mirvel.log"));
}

}  // namespace
