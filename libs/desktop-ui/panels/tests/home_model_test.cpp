#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "desktop-ui/app/app_state.h"
#include "desktop-ui/panels/home_folders.h"
#include "desktop-ui/panels/home_recent.h"

namespace desktop_ui {
namespace {

namespace fs = std::filesystem;

class TempDir {
  public:
    TempDir() {
        path_ = fs::temp_directory_path() /
                ("kv-home-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
        fs::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }
    void file(const std::string& name, std::size_t bytes, std::int64_t mtime_seconds) const {
        const auto p = path_ / name;
        std::ofstream(p) << std::string(bytes, 'x');
        const timeval times[2] = {{mtime_seconds, 0}, {mtime_seconds, 0}};
        ::utimes(p.c_str(), times);
    }

  private:
    static inline int counter_ = 0;
    fs::path path_;
};

TEST(HomeRecent, SizeAndDetailsTexts) {
    EXPECT_EQ(file_size_text(1023), "1023 bytes");
    EXPECT_EQ(file_size_text(1), "1 byte");
    EXPECT_EQ(file_size_text(1024), "1.0 KB");
    EXPECT_EQ(file_size_text(1048575), "1024.0 KB");
    EXPECT_EQ(file_size_text(1048576), "1.0 MB");
    EXPECT_EQ(recent_details_text(1, 1), "1 page  \u00B7  1 byte");
}

TEST(HomeRecent, ListKeepsTwelveNewestFirstUniqueByPath) {
    std::vector<RecentFile> recent;
    for (int i = 0; i < 13; ++i) {
        remember_recent_file(recent, {"f" + std::to_string(i), "/d/f" + std::to_string(i), 1, 1});
    }
    ASSERT_EQ(recent.size(), 12u);
    EXPECT_EQ(recent.front().path, "/d/f12");
    EXPECT_EQ(recent.back().path, "/d/f1");  // f0 dropped
    remember_recent_file(recent, {"again", "/d/f5", 2, 2});
    EXPECT_EQ(recent.size(), 12u);
    EXPECT_EQ(recent.front().name, "again");
    remove_recent_file(recent, "/D/f5");  // byte comparison: nothing removed
    EXPECT_EQ(recent.size(), 12u);
    remove_recent_file(recent, "/d/f5");
    EXPECT_EQ(recent.size(), 11u);
    EXPECT_EQ(recent.front().path, "/d/f12");
}

TEST(HomeRecent, OpenFileGoesToTheFirstTabWithThatPath) {
    AppState state;
    for (DocId id : {DocId{1}, DocId{2}, DocId{3}}) {
        AppDocument doc;
        doc.id = id;
        doc.doc.path = id == 1 ? "/a.pdf" : "/b.pdf";
        state.documents.push_back(std::move(doc));
    }
    for (DocId id : {DocId{9}, DocId{1}, DocId{2}, DocId{3}}) {  // tab 0's document is gone
        DocView view;
        view.doc_id = id;
        state.tabs.push_back(std::move(view));
    }
    EXPECT_EQ(tab_with_path(state, "/b.pdf"), 2u);
    EXPECT_EQ(tab_with_path(state, "/a.pdf"), 1u);
    EXPECT_EQ(tab_with_path(state, "/A.pdf"), std::nullopt);
}

TEST(PinnedFolders, ScanKeepsOnlyPdfFilesNewestFirst) {
    TempDir dir;
    dir.file("Scan.PDF", 10, 1000);
    dir.file("notes.pdf.bak", 1, 2000);
    dir.file(".hidden.pdf", 1, 2000);
    dir.file("pdf", 1, 2000);
    dir.file(".pdf", 1, 2000);
    dir.file("b.pdf", 3, 3000);
    dir.file("a.pdf", 2, 3000);
    fs::create_directory(dir.path() / "old.pdf");
    fs::create_symlink(dir.path() / "missing", dir.path() / "broken.pdf");
    const FolderListing listing = scan_folder(dir.path().string());
    ASSERT_FALSE(listing.unavailable);
    ASSERT_EQ(listing.entries.size(), 3u);
    EXPECT_EQ(listing.total, 3u);
    EXPECT_EQ(listing.entries[0].name, "a.pdf");  // equal times by name
    EXPECT_EQ(listing.entries[1].name, "b.pdf");
    EXPECT_EQ(listing.entries[2].name, "Scan.PDF");
    EXPECT_EQ(listing.entries[2].size, 10u);
    EXPECT_EQ(listing.entries[2].modified, 116444736000000000LL + 1000LL * 10000000LL);

    EXPECT_TRUE(scan_folder((dir.path() / "nope").string()).unavailable);
}

TEST(PinnedFolders, RowsPlanAndFooter) {
    const auto listing_of_size = [](std::size_t n, std::uint64_t total) {
        FolderListing l;
        l.entries.resize(n);
        l.total = total;
        return l;
    };
    auto plan = folder_rows_plan(listing_of_size(8, 8), false);
    EXPECT_EQ(plan.shown, 8u);
    EXPECT_FALSE(plan.footer);
    plan = folder_rows_plan(listing_of_size(9, 9), false);
    EXPECT_EQ(plan.shown, 8u);
    EXPECT_EQ(plan.link, "Show 1 more");
    plan = folder_rows_plan(listing_of_size(9, 9), true);
    EXPECT_EQ(plan.shown, 9u);
    EXPECT_EQ(plan.link, "Show less");
    EXPECT_EQ(plan.note, std::nullopt);
    plan = folder_rows_plan(listing_of_size(100, 150), false);
    EXPECT_EQ(plan.link, "Show 92 more");
    plan = folder_rows_plan(listing_of_size(100, 150), true);
    EXPECT_EQ(plan.shown, 100u);
    EXPECT_EQ(plan.note, "The newest 100 of 150 PDFs");
    plan = folder_rows_plan(listing_of_size(100, 100), true);
    EXPECT_EQ(plan.link, "Show less");
    EXPECT_EQ(plan.note, std::nullopt);
}

TEST(PinnedFolders, PinUnpinAndLimits) {
    TempDir root;
    std::vector<std::string> pinned;
    FolderScanState scan;
    std::string status;
    EXPECT_FALSE(pin_folder(pinned, scan, "  ", status));
    EXPECT_EQ(status, "Choose a folder on this computer to pin");
    for (int i = 0; i < 9; ++i) fs::create_directory(root.path() / ("f" + std::to_string(i)));
    for (int i = 0; i < 8; ++i) {
        EXPECT_TRUE(pin_folder(pinned, scan,
                               (root.path() / ("f" + std::to_string(i))).string() + "//", status));
    }
    EXPECT_EQ(status, "Pinned f7 to Home");
    EXPECT_EQ(pinned.back(), (root.path() / "f7").string());  // trailing separators gone
    EXPECT_TRUE(scan.dirty);
    EXPECT_TRUE(pin_folder(pinned, scan, (root.path() / "f3").string(), status));
    EXPECT_EQ(status, "f3 is already pinned to Home");
    EXPECT_FALSE(pin_folder(pinned, scan, (root.path() / "f8").string(), status));
    EXPECT_EQ(status, "You can pin up to 8 folders. Unpin one first.");
    EXPECT_EQ(pinned.size(), 8u);

    const std::string f2 = (root.path() / "f2").string();
    toggle_folder_expanded(scan, f2);
    scan.listings.push_back(FolderListing{f2, {}, 0, false});
    unpin_folder(pinned, scan, f2);
    EXPECT_EQ(pinned.size(), 7u);
    EXPECT_TRUE(scan.expanded.empty());
    EXPECT_TRUE(scan.listings.empty());
}

TEST(PinnedFolders, LocationTexts) {
    const std::optional<std::string> home = "/home/ann";
    EXPECT_EQ(folder_location_text("/home/ann/Scans", home), "~");
    EXPECT_EQ(folder_location_text("/home/ann/Documents/Work/Scans", home),
              "Documents \u203A Work");
    EXPECT_EQ(folder_location_text("/srv/share/Scans", home), "/srv/share");
    EXPECT_EQ(folder_location_text("/srv/share/Scans", std::nullopt), "/srv/share");
    EXPECT_EQ(folder_location_text("/Scans", home), "/");
    EXPECT_EQ(folder_location_text(
                  "/home/ann/Library/CloudStorage/GoogleDrive-ann@example.com/Inbox", home),
              "Google Drive \u00B7 ann@example.com");
    EXPECT_EQ(
        folder_location_text(
            "/home/ann/Library/CloudStorage/OneDrive-SharedLibraries-Contoso/Team/Scans", home),
        "SharePoint \u00B7 Contoso \u203A Team");
    EXPECT_EQ(
        folder_location_text("/home/ann/Library/Mobile Documents/com~apple~CloudDocs/Scans", home),
        "iCloud Drive");
    EXPECT_EQ(cloud_storage_label("Dropbox"), "Dropbox");
    EXPECT_EQ(cloud_storage_label("Box-" + std::string(40, 'a')),
              "Box \u00B7 " + std::string(31, 'a') + "\u2026");
    EXPECT_EQ(folder_display_name("/home/ann/Scans"), "Scans");
    EXPECT_EQ(folder_display_name("/"), "/");
}

TEST(PinnedFolders, RelativeTimes) {
    const std::int64_t now = 116444736000000000LL + 1700000000LL * 10000000LL;
    const std::int64_t s = 10000000LL;
    EXPECT_EQ(relative_time_label(now + s, now), "just now");
    EXPECT_EQ(relative_time_label(now - 59 * s, now), "just now");
    EXPECT_EQ(relative_time_label(now - 61 * s, now), "1 min ago");
    EXPECT_EQ(relative_time_label(now - 3 * 3600 * s, now), "3 h ago");
    EXPECT_EQ(relative_time_label(now - 30 * 3600 * s, now), "yesterday");
    EXPECT_EQ(relative_time_label(now - 3 * 86400 * s, now), "3 days ago");
    EXPECT_EQ(relative_time_label(now - 30 * 86400 * s, now), "2023-10-15");
}

TEST(PinnedFolders, ScanRunsOnItsOwnThreadAndIsPolledLater) {
    TempDir dir;
    dir.file("one.pdf", 1, 1000);
    std::vector<std::string> pinned = {dir.path().string()};
    FolderScanState scan;
    std::atomic<int> wakes{0};
    scan.wake = [&] { ++wakes; };
    scan.dirty = true;
    refresh_pinned_folders(pinned, scan, 1.0);
    ASSERT_TRUE(scan.scan.has_value() || !scan.listings.empty());
    for (int i = 0; i < 500 && scan.scan; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        refresh_pinned_folders(pinned, scan, 1.5);  // within 5 s: polls, starts nothing
    }
    ASSERT_FALSE(scan.scan.has_value());
    ASSERT_NE(listing_of(scan, pinned[0]), nullptr);
    EXPECT_EQ(listing_of(scan, pinned[0])->entries.size(), 1u);
    EXPECT_EQ(wakes.load(), 1);

    dir.file("two.pdf", 1, 2000);
    refresh_pinned_folders(pinned, scan, 3.0);  // too soon
    EXPECT_FALSE(scan.scan.has_value());
    EXPECT_EQ(listing_of(scan, pinned[0])->entries.size(), 1u);
    scan.run_inline = true;
    refresh_pinned_folders(pinned, scan, 6.0);  // due; inline for a deterministic check
    EXPECT_FALSE(scan.scan.has_value());
    EXPECT_EQ(listing_of(scan, pinned[0])->entries.size(), 2u);

    // A folder pinned elsewhere is scanned at once, however recent the last scan.
    TempDir other;
    pinned.push_back(other.path().string());
    refresh_pinned_folders(pinned, scan, 6.5);
    EXPECT_NE(listing_of(scan, pinned[1]), nullptr);
}

TEST(PinnedFolders, ResultsForUnpinnedFoldersAreDropped) {
    TempDir dir;
    std::vector<std::string> pinned = {dir.path().string()};
    FolderScanState scan;
    auto [sender, receiver] = make_result_channel<std::vector<FolderListing>>();
    scan.scan = std::move(receiver);
    sender.send({FolderListing{dir.path().string(), {}, 0, false},
                 FolderListing{"/elsewhere", {}, 0, false}});
    poll_folder_scan(pinned, scan);
    ASSERT_EQ(scan.listings.size(), 1u);
    EXPECT_EQ(scan.listings[0].path, dir.path().string());

    auto [gone_sender, gone] = make_result_channel<std::vector<FolderListing>>();
    scan.scan = std::move(gone);
    { auto dropped = std::move(gone_sender); }
    poll_folder_scan(pinned, scan);
    EXPECT_FALSE(scan.scan.has_value());  // a scan that ended without a result frees the slot
    pinned.clear();
    refresh_pinned_folders(pinned, scan, 0.0);
    EXPECT_TRUE(scan.listings.empty());
}

}  // namespace
}  // namespace desktop_ui
