#include "desktop-ui/panels/job_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace desktop_ui {
namespace {

namespace fs = std::filesystem;

TEST(JobFiles, ProgressReachesTheInterfaceAndCancelStopsTheJob) {
    ProgressSlot slot;
    std::thread job([&] { EXPECT_TRUE(report_progress_pair(slot, 3, 10)); });
    job.join();
    EXPECT_EQ(slot.progress().done, 3u);
    EXPECT_EQ(slot.progress().total, 10u);
    slot.cancel();
    EXPECT_FALSE(report_progress_pair(slot, 4, 10));
    EXPECT_EQ(slot.progress().done, 4u);
}

TEST(JobFiles, ExportFileIsWrittenOrItsFailureNamed) {
    const fs::path dir = fs::temp_directory_path() / ("kv-export-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    EXPECT_EQ(write_export_file(dir, "page-1.txt", "hello"), std::nullopt);
    std::ifstream in(dir / "page-1.txt");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "hello");

    const auto failed = write_export_file(dir / "missing-folder", "page-2.txt", "x");
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->rfind("page-2.txt: ", 0), 0u) << *failed;
    EXPECT_GT(failed->size(), std::string("page-2.txt: ").size());
    fs::remove_all(dir);
}

}  // namespace
}  // namespace desktop_ui
