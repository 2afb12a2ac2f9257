#include "platform/save_paths.h"

#include <gtest/gtest.h>

namespace {

TEST(SavePaths, MailCacheMarkers) {
    struct Case {
        const char* path;
        bool cached;
    };
    const Case cases[] = {
        {"C:\\Users\\A\\AppData\\Local\\Microsoft\\Windows\\INetCache\\Content."
         "Outlook\\X1Y2\\invoice.pdf",
         true},
        {"C:\\Users\\A\\Temporary Internet Files\\Content.Outlook\\Q\\a.pdf", true},
        {"C:\\Users\\A\\AppData\\Local\\Microsoft.OutlookForWindows", true},
        {"/mnt/c/Users/A/AppData/Local/Microsoft/Windows/INetCache/Content.Outlook/Z/b.pdf", true},
        {"C:\\Docs\\inetcache\\content.outlook.pdf", false},
        {"/home/a/report.pdf", false},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::is_mail_cache_path(c.path), c.cached) << c.path;
}

TEST(SavePaths, DisplayNames) {
    EXPECT_EQ(platform::file_display_name("report.pdf"), "report.pdf");
    EXPECT_EQ(platform::file_display_name("/home/a/report.pdf"), "report.pdf");
    EXPECT_EQ(platform::file_display_name("/"), "/");
    EXPECT_EQ(platform::file_display_name("/home/.."), "/home/..");
    EXPECT_EQ(platform::file_display_name("/d/bad\xFFname.pdf"), "bad\xEF\xBF\xBDname.pdf");
}

}  // namespace

#include "platform/open_url.h"

namespace {

TEST(OpenUrl, RefusesWhatWouldNotBeAnAddress) {
    EXPECT_FALSE(platform::open_url_in_browser(""));
    EXPECT_FALSE(platform::open_url_in_browser("--help"));
}

}  // namespace
