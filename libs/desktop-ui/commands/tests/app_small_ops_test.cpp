#include "desktop-ui/commands/app_small_ops.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace desktop_ui {
namespace {

TEST(AppSmallOps, FileBookkeeping) {
    FileWatch watch;
    EXPECT_EQ(bump_file_generation(watch, 7), 1u);
    EXPECT_EQ(record_file_state(watch, 7, FileStamp{10, 20}), 2u);
    EXPECT_EQ(watch.stamps[7], (FileStamp{10, 20}));

    const auto dir =
        std::filesystem::temp_directory_path() / ("kv_ops_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    { std::ofstream(dir / "a.pdf") << "abc"; }
    std::filesystem::create_symlink(dir / "a.pdf", dir / "link.pdf");
    EXPECT_EQ(record_file_state_from_disk(watch, 7, (dir / "link.pdf").string()), 3u);
    EXPECT_EQ(watch.stamps[7], (FileStamp{10, 20}));  // a link keeps the earlier stamp
    EXPECT_EQ(record_file_state_from_disk(watch, 7, (dir / "missing.pdf").string()), 4u);
    EXPECT_EQ(watch.stamps[7].size, 10u);
    record_file_state_from_disk(watch, 7, (dir / "a.pdf").string());
    EXPECT_EQ(watch.stamps[7].size, 3u);
    std::filesystem::remove_all(dir);
}

TEST(AppSmallOps, CreditsLine) {
    EXPECT_EQ(grouped(999), "999");
    EXPECT_EQ(grouped(1000), "1,000");
    EXPECT_EQ(grouped(1234567), "1,234,567");
    Contributor who{"ann", "", "", 1000, 3, 10, 2000, 1000, 0};
    EXPECT_EQ(credits_line(who),
              "@ann: 1,000 PRs, 3 commits, +10 / \u22122,000 lines (\u0394 \u22121,990), +1000 / "
              "\u22120 binary "
              "assets, \u2014 \u2013 \u2014");
    Contributor zero{"z", "2020", "2024", 0, 0, 0, 0, 0, 0};
    EXPECT_NE(credits_line(zero).find("(\u0394 +0)"), std::string::npos);
}

TEST(AppSmallOps, PrintName) {
    EXPECT_EQ(print_pdf_suggested_name("Report.pdf.pdf"), "Report (print).pdf");
    EXPECT_EQ(print_pdf_suggested_name("Report.pdf.PDF"), "Report.pdf (print).pdf");
    EXPECT_EQ(print_pdf_suggested_name("Report.PDF.pdf"), "Report (print).pdf");
    EXPECT_EQ(print_pdf_suggested_name("Report.Pdf"), "Report.Pdf (print).pdf");
}

}  // namespace
}  // namespace desktop_ui
