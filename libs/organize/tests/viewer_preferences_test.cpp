#include "organize/viewer_preferences.h"

#include <gtest/gtest.h>

#include "organize/tests/fixtures.h"

namespace kv::organize {
namespace {

using Kind = OpeningMagnification::Kind;

cos::Document with_catalog(const std::string& extra, const std::string& objects = "") {
    return test::load_text(test::numbered_pages(4, extra, objects));
}

const cos::Dictionary& catalog(const cos::Document& doc, cos::SharedObject& held) {
    held = doc.get_object(1);
    return *held->dict_of();
}

TEST(ViewerPreferences, ReadsOpeningPageAndZoom) {
    const struct {
        const char* open;
        std::uint64_t page;
        OpeningMagnification magnification;
    } cases[] = {
        {"[14 0 R /XYZ 0 792 0]", 2, {}},
        {"[10 0 R /XYZ null null 1.0000005]", 0, {Kind::Actual, 100}},
        {"[12 0 R /XYZ null null 2]", 1, {Kind::Percentage, 200}},
        {"<< /S /GoTo /D [16 0 R /FitBH 3] >>", 3, {Kind::FitVisible, 100}},
        {"[10 0 R /FitR 0 0 1 1]", 0, {}},
        {"<< /S /GoTo /D (named) >>", 0, {}},
    };
    for (const auto& c : cases) {
        const auto settings =
            read_viewer_preferences(with_catalog(std::string("/OpenAction ") + c.open));
        EXPECT_EQ(settings.page, c.page) << c.open;
        EXPECT_EQ(settings.magnification, c.magnification) << c.open;
    }
    const auto full = read_viewer_preferences(with_catalog(
        "/PageMode /FullScreen /PageLayout /TwoColumnRight /Lang (en) /ViewerPreferences 90 0 R",
        "90 0 obj << /DisplayDocTitle true /FitWindow 91 0 R /Direction /R2L >> endobj\n91 0 obj "
        "true endobj\n"));
    EXPECT_TRUE(full.full_screen);
    EXPECT_EQ(full.navigation, NavigationPanel::Page);
    EXPECT_EQ(full.layout, OpeningLayout::TwoUpContinuousCover);
    EXPECT_TRUE(full.display_title);
    EXPECT_FALSE(full.fit_window);
    EXPECT_EQ(full.binding, Binding::Right);
    EXPECT_EQ(full.language, "en");
}

TEST(ViewerPreferences, WritesEveryFieldAndKeepsUnknownPreferences) {
    auto doc = with_catalog("/ViewerPreferences 90 0 R /Lang (x)",
                            "90 0 obj << /PrintScaling /None /HideToolbar true >> endobj\n");
    InitialViewSettings settings = read_viewer_preferences(doc);
    settings.hide_toolbar = false;
    settings.center_window = true;
    settings.language = " en-GB ";
    settings.page = 2;
    settings.magnification = {Kind::Percentage, 10000};
    settings.navigation = NavigationPanel::Bookmarks;
    ASSERT_TRUE(set_viewer_preferences(doc, settings));
    cos::SharedObject held;
    const auto& c = catalog(doc, held);
    EXPECT_EQ(c.get_name("PageMode"), "UseOutlines");
    const auto& prefs = *c.get("ViewerPreferences")->as_dictionary();
    EXPECT_TRUE(prefs.contains_key("PrintScaling"));
    EXPECT_FALSE(prefs.contains_key("HideToolbar"));
    EXPECT_EQ(c.get("Lang")->as_string()->view(), "en-GB");
    const auto& open = *c.get("OpenAction")->as_array();
    EXPECT_EQ(open[0].as_reference(), (cos::ObjectId{14, 0}));
    EXPECT_EQ(open[4].as_real(), 64.0);
    EXPECT_EQ(read_viewer_preferences(doc).magnification,
              (OpeningMagnification{Kind::Percentage, 6400}));

    settings = InitialViewSettings{};
    ASSERT_TRUE(set_viewer_preferences(doc, settings));
    const auto& cleared = catalog(doc, held);
    EXPECT_TRUE(cleared.contains_key("ViewerPreferences"));  // PrintScaling stays
    EXPECT_FALSE(cleared.contains_key("OpenAction"));
    EXPECT_FALSE(cleared.contains_key("PageMode"));
    settings.page = 9;
    EXPECT_EQ(set_viewer_preferences(doc, settings).error().message(), "page 10 does not exist");
}

TEST(ViewerPreferences, OpenActionIsRewrittenOnlyWhenWhatItShowsChanges) {
    const struct {
        const char* open;
        std::uint64_t page;
        OpeningMagnification magnification;
        bool kept;
    } cases[] = {
        // A go-to through a named destination, and exact coordinates, survive
        // a write that keeps page and zoom.
        {"<< /S /GoTo /D (named) >>", 0, {}, true},
        {"[14 0 R /XYZ 0 792 0]", 2, {}, true},
        {"<< /S /JavaScript /JS (x) >>", 0, {}, true},
        {"<< /S /JavaScript /JS (x) >>", 0, {Kind::FitPage, 100}, false},
        {"[14 0 R /XYZ 0 792 0]", 1, {}, false},
    };
    for (const auto& c : cases) {
        auto doc = with_catalog(std::string("/OpenAction ") + c.open);
        cos::SharedObject held;
        const cos::Object before = *catalog(doc, held).get("OpenAction");
        InitialViewSettings settings = read_viewer_preferences(doc);
        settings.page = c.page;
        settings.magnification = c.magnification;
        settings.hide_menubar = true;
        ASSERT_TRUE(set_viewer_preferences(doc, settings));
        const cos::Object* after = catalog(doc, held).get("OpenAction");
        ASSERT_NE(after, nullptr) << c.open;
        EXPECT_EQ(*after == before, c.kept) << c.open;
    }
}

}  // namespace
}  // namespace kv::organize
