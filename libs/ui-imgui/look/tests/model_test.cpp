#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ui-imgui/look/licences.h"
#include "ui-imgui/look/splash_model.h"

namespace ui_imgui::look {
namespace {

TEST(Splash, HoldsThenFadesThenFinishes) {
    SplashState s = make_splash_state("en", nullptr);
    EXPECT_EQ(splash_opacity(s, 10.0), 1.0f);
    EXPECT_EQ(splash_opacity(s, 11.39), 1.0f);
    EXPECT_NEAR(*splash_opacity(s, 11.575), 0.5f, 1e-4);
    EXPECT_FALSE(splash_opacity(s, 11.75));
    EXPECT_TRUE(s.finished);
    EXPECT_FALSE(splash_opacity(s, 11.0));
}

TEST(Splash, DismissStartsTheFadeOnlyWhileHeld) {
    SplashState s = make_splash_state("en", nullptr);
    splash_opacity(s, 0.0);
    dismiss_splash(s, 0.5);
    EXPECT_NEAR(*splash_opacity(s, 0.6), 1.0f - 0.1f / 0.35f, 1e-4);
    dismiss_splash(s, 0.7);  // during the fade: nothing changes
    EXPECT_EQ(*s.fade_start, 0.5);
    EXPECT_FALSE(splash_opacity(s, 0.85));

    SplashState late = make_splash_state("en", nullptr);
    splash_opacity(late, 0.0);
    dismiss_splash(late, 1.5);
    EXPECT_FALSE(late.fade_start);
}

TEST(Splash, SwitchAndTexts) {
    for (const char* off : {"1", "yes", "00"})
        EXPECT_TRUE(make_splash_state("en", off).finished) << off;
    for (const char* on : {"0", ""}) EXPECT_FALSE(make_splash_state("en", on).finished) << on;
    EXPECT_EQ(make_splash_state("ar", nullptr).subtitle,
              "\xD9\x85\xD8\xB3\xD8\xAA\xD9\x86\xD8\xAF\xD8\xA7\xD8\xAA PDF");
    SplashState s;
    EXPECT_EQ(splash_version_line(s), "Version 0.8.0");
    s.version_text = "custom";
    EXPECT_EQ(splash_version_line(s), "custom");
}

TEST(Splash, ColoursFadePremultiplied) {
    EXPECT_EQ(splash_colours(false, 1).background, (Rgba{244, 247, 249, 255}));
    EXPECT_EQ(splash_colours(true, 1).title, (Rgba{235, 235, 235, 255}));
    EXPECT_EQ(splash_colours(false, 0.5f).tile, (Rgba{4, 73, 89, 128}));
}

TEST(Licences, ReadsShippedCopyrightFilesAndCopiesThemAll) {
    const auto root =
        std::filesystem::temp_directory_path() / ("kv-look-licences-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "doc" / "libimgui-dev");
    std::filesystem::create_directories(root / "doc" / "libfreetype-dev");
    std::filesystem::create_directories(root / "npm");
    std::ofstream(root / "doc" / "libimgui-dev" / "copyright") << "imgui terms\n";
    std::ofstream(root / "doc" / "libfreetype-dev" / "copyright") << "freetype terms";
    std::ofstream(root / "npm" / "some-font LICENSE.txt") << "OFL";
    const auto entries = gather_licences({root / "doc", root / "npm"});
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].name, "Dear ImGui");
    EXPECT_EQ(entries[0].licence, "imgui terms");
    EXPECT_EQ(entries[1].name, "FreeType");  // found under its second package name
    EXPECT_EQ(entries[2].name, "some-font LICENSE");
    EXPECT_NE(entries[3].name.find("lucide-static"), std::string::npos);
    std::filesystem::remove_all(root);

    const LicenceEntry two[] = {{"A", "la"}, {"B", "lb"}};
    EXPECT_EQ(licences_copy_text(two), "A\n\nla\n\nB\n\nlb");
    EXPECT_EQ(licences_copy_text({}), "");
    EXPECT_EQ(licence_list_height(500), 260);
    EXPECT_EQ(licence_list_height(300), 120);
    EXPECT_EQ(licence_list_height(1000), 480);
}

TEST(Licences, TheInstalledSystemListsWhatWeLinkAgainst) {
    if (!std::filesystem::exists("/usr/share/doc/libimgui-dev/copyright")) GTEST_SKIP();
    const auto entries = gather_licences(LicenceSources{"/usr/share/doc", {}});
    auto has = [&](std::string_view n) {
        return std::any_of(entries.begin(), entries.end(),
                           [&](const LicenceEntry& e) { return e.name == n; });
    };
    EXPECT_TRUE(has("Dear ImGui"));
    EXPECT_TRUE(has("HarfBuzz"));
    EXPECT_TRUE(has("MuPDF"));
}

}  // namespace
}  // namespace ui_imgui::look
