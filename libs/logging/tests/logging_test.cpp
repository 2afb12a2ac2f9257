#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "logging/filter.h"
#include "logging/log.h"
#include "logging/logger.h"
#include "platform/thread.h"
#include "testsupport/files.h"

namespace fs = std::filesystem;
using logging::Level;

namespace {

using kv::testsupport::read_file;

fs::path fresh_dir(const std::string& name) {
    fs::path dir =
        fs::temp_directory_path() / ("kv-logging-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    return dir;
}

struct FilterCase {
    const char* filter;
    const char* target;
    Level level;
    bool passes;
};

TEST(LogFilter, DirectivesAndDefaults) {
    const FilterCase kCases[] = {
        {"warn,orvane*=info", "orvane", Level::Info, true},
        {"warn,orvane*=info", "orvane_render::raster", Level::Info, true},
        {"warn,orvane*=info", "orvane::motion", Level::Debug, false},
        {"warn,orvane*=info", "cos", Level::Warn, true},
        {"warn,orvane*=info", "cos", Level::Info, false},
        {"debug", "anything", Level::Debug, true},
        {"debug", "anything", Level::Trace, false},
        {"orvane=debug", "orvane::single_instance", Level::Debug, true},
        {"orvane=debug", "orvane_render::raster", Level::Warn, false},
        {"orvane=debug", "orvanex", Level::Error, true},
        {"orvane=debug", "orvanex", Level::Warn, false},
        // the "*" counts in the length: the starred pattern wins
        {"orvane*=info,orvane=debug", "orvane", Level::Debug, false},
        {"orvane*=info,orvane=debug", "orvane", Level::Info, true},
        // equal length: the later directive wins
        {"a*=warn,ab=debug", "ab", Level::Debug, true},
        {"ab=debug,a*=warn", "ab", Level::Debug, false},
        {"x=loud", "x", Level::Warn, false},
        {"x=loud", "x", Level::Error, true},
        {"orvane_render", "orvane_render::raster", Level::Trace, true},
        {"orvane_render", "orvane", Level::Warn, false},
        {" =info, ,OFF", "y", Level::Error, false},
        {"INFO,cos = Trace", "cos::lexer", Level::Trace, true},
    };
    for (const auto& c : kCases) {
        const auto filter = logging::parse_log_filter(c.filter);
        EXPECT_EQ(logging::record_enabled(filter, c.target, c.level), c.passes)
            << "filter '" << c.filter << "' target " << c.target << " level "
            << logging::level_name(c.level);
    }
    const auto def = logging::parse_log_filter(logging::kDefaultLogFilter);
    EXPECT_EQ(def.default_level, logging::LevelFilter::Warn);
    ASSERT_EQ(def.directives.size(), 1u);
    EXPECT_EQ(def.directives[0].target, "orvane*");
    EXPECT_EQ(def.max_level(), logging::LevelFilter::Info);
}

TEST(LogLine, TargetsTimestampsAndNames) {
    EXPECT_EQ(logging::shown_target("orvane::single_instance", "mirvel"),
              "mirvel::single_instance");
    EXPECT_EQ(logging::shown_target("orvane_render::raster", "mirvel"), "mirvel_render::raster");
    EXPECT_EQ(logging::shown_target("orvane", "mirvel"), "mirvel");
    EXPECT_EQ(logging::shown_target("orvanex", "mirvel"), "orvanex");
    using namespace std::chrono;
    EXPECT_EQ(logging::format_timestamp(system_clock::time_point(milliseconds(951782400123))),
              "2000-02-29T00:00:00.123Z");
    EXPECT_EQ(logging::format_timestamp(system_clock::time_point(milliseconds(-5))),
              "1970-01-01T00:00:00.000Z");
    EXPECT_EQ(logging::log_file_name("mirvel", 0), "mirvel.log");
    EXPECT_EQ(logging::log_file_name("mirvel", 2), "mirvel.2.log");
}

logging::Logger quiet_logger(uint64_t cap = logging::kLogFileCap) {
    return logging::Logger(
        logging::LoggerOptions{logging::parse_log_filter("trace"), "mirvel", cap, -1});
}

TEST(LogFile, EarlyLinesAreHeldThenDroppedAndCounted) {
    const fs::path dir = fresh_dir("early");
    auto logger = quiet_logger();
    for (int i = 0; i < 600; ++i)
        logger.log_record("orvane", Level::Info, "line " + std::to_string(i) + "\n\n");
    auto opened = logging::open_log_file(dir, "mirvel");
    ASSERT_TRUE(opened);
    logger.attach_log_file(std::move(opened->file));
    logger.log_record("cos", Level::Warn, "after");
    const std::string text = read_file(dir / "mirvel.log");
    std::vector<std::string> lines;
    std::stringstream ss(text);
    for (std::string l; std::getline(ss, l);) lines.push_back(l);
    // each record ended with two newlines and keeps one: a line and an empty line
    ASSERT_EQ(lines.size(), 512u * 2 + 2);
    // "YYYY-MM-DDTHH:MM:SS.mmmZ INFO  [main] mirvel: line 0"
    ASSERT_GT(lines[0].size(), 24u) << lines[0];
    EXPECT_EQ(lines[0][4], '-');
    EXPECT_EQ(lines[0][10], 'T');
    EXPECT_EQ(lines[0][19], '.');
    EXPECT_EQ(lines[0][23], 'Z');
    EXPECT_EQ(lines[0].substr(24), " INFO  [main] mirvel: line 0");
    EXPECT_EQ(lines[1], "");
    EXPECT_NE(lines[1022].find("line 511"), std::string::npos);
    EXPECT_EQ(lines[1024], "88 earlier log lines were dropped before the log file was opened");
    EXPECT_NE(lines[1025].find(" WARN  [main] cos: after"), std::string::npos) << lines[1025];
}

TEST(LogFile, CapStopsTheFileWithANotice) {
    const fs::path dir = fresh_dir("cap");
    auto logger = quiet_logger(200);
    auto opened = logging::open_log_file(dir, "mirvel");
    ASSERT_TRUE(opened);
    logger.attach_log_file(std::move(opened->file));
    for (int i = 0; i < 10; ++i)
        logger.log_record("orvane", Level::Info, "0123456789012345678901234567890123456789");
    const std::string text = read_file(dir / "mirvel.log");
    EXPECT_LE(text.size(), 200u + 100u);
    const std::string notice =
        "log file reached 200 bytes; later records go to standard error only\n";
    ASSERT_GE(text.size(), notice.size());
    EXPECT_EQ(text.substr(text.size() - notice.size()), notice);
    EXPECT_EQ(text.find(notice), text.size() - notice.size());
}

TEST(LogFile, ThreadNamesShowInLines) {
    const fs::path dir = fresh_dir("threads");
    auto logger = quiet_logger();
    auto opened = logging::open_log_file(dir, "mirvel");
    ASSERT_TRUE(opened);
    logger.attach_log_file(std::move(opened->file));
    std::thread([&] { logger.log_record("t", Level::Info, "unnamed"); }).join();
    std::thread([&] {
        platform::set_current_thread_name("orvane-control-conn");
        logger.log_record("t", Level::Info, "named");
    }).join();
    const std::string text = read_file(dir / "mirvel.log");
    EXPECT_NE(text.find("[?] t: unnamed"), std::string::npos) << text;
    EXPECT_NE(text.find("[orvane-control-conn] t: named"), std::string::npos) << text;
}

TEST(LogFile, ThreeStartsKeepTwoOlderFiles) {
    const fs::path dir = fresh_dir("rotate");
    for (int run = 1; run <= 3; ++run) {
        auto opened = logging::open_log_file(dir, "mirvel");
        ASSERT_TRUE(opened);
        const std::string text = "run " + std::to_string(run) + "\n";
        ASSERT_EQ(::write(opened->file.get(), text.data(), text.size()),
                  static_cast<ssize_t>(text.size()));
    }
    EXPECT_EQ(read_file(dir / "mirvel.2.log"), "run 1\n");
    EXPECT_EQ(read_file(dir / "mirvel.1.log"), "run 2\n");
    EXPECT_EQ(read_file(dir / "mirvel.log"), "run 3\n");
    // a folder that cannot be created is an error, not a crash
    std::ofstream(dir / "blocker") << "x";
    EXPECT_FALSE(logging::open_log_file(dir / "blocker" / "logs", "mirvel"));
}

TEST(Facade, MaximumLevelGatesBeforeFormatting) {
    EXPECT_FALSE(logging::enabled("orvane", Level::Error));  // nothing installed yet
    logging::install(std::make_shared<logging::Logger>(logging::LoggerOptions{
        logging::parse_log_filter("warn,orvane*=info"), "mirvel", logging::kLogFileCap, -1}));
    EXPECT_TRUE(logging::enabled("orvane::motion", Level::Info));
    EXPECT_FALSE(logging::enabled("orvane::motion", Level::Debug));
    EXPECT_FALSE(logging::enabled("cos", Level::Info));
    logging::install(nullptr);
    EXPECT_FALSE(logging::enabled("orvane", Level::Error));
}

}  // namespace

namespace {

// Detached threads (the single-instance listener, control connections) may
// log while the process runs its exit handlers; the installed logger must
// still be there for them.
TEST(LoggerLifetime, ThreadsLoggingDuringExitDoNotCrash) {
    for (int round = 0; round < 5; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            logging::LoggerOptions options;
            options.filter = logging::parse_log_filter("warn");
            options.echo_fd = -1;
            logging::install(std::make_shared<logging::Logger>(std::move(options)));
            for (int i = 0; i < 4; ++i) {
                std::thread([] {
                    for (;;)
                        logging::warn("orvane::single_instance", "a launch's request failed ({})",
                                      "refused");
                }).detach();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            std::exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "round " << round << " status " << status;
    }
}

}  // namespace
