#include "desktop-ui/view/preferences.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "desktop-ui/view/interface_ops.h"
#include "desktop-ui/view/last_session.h"
#include "desktop-ui/view/tests/view_fixtures.h"

namespace desktop_ui::view {
namespace {

using nlohmann::json;

struct PreferencesTest : ::testing::Test {
    AppState state;
    bool ocr = false;
    std::vector<std::string> languages;
    std::vector<ThemeChoice> themes;
    PreferenceHooks hooks{[this](ThemeChoice t) { themes.push_back(t); },
                          [this](const LocaleInfo& l) { languages.emplace_back(l.code); }};

    json apply_member(const char* name, json value) {
        json values = preferences_state_save(state, ocr);
        values[name] = std::move(value);
        apply_preference_values(state, values, hooks, ocr);
        return preferences_state_save(state, ocr);
    }
};

TEST_F(PreferencesTest, AnUnchangedSnapshotChangesNothing) {
    state.settings.author = "Ann";
    state.settings.ui_scale = 1.25f;
    const PersistedSettings before = state.settings;
    const json snapshot = preferences_state_save(state, ocr);
    EXPECT_EQ(snapshot.size(), 23u);
    apply_preference_values(state, snapshot, hooks, ocr);
    EXPECT_EQ(state.settings, before);
    EXPECT_EQ(preferences_state_save(state, ocr), snapshot);
    EXPECT_EQ(languages, (std::vector<std::string>{"en"}));
}

TEST_F(PreferencesTest, ZoomLayoutAndDateValues) {
    struct Case {
        const char* member;
        json value;
        const char* saved_as;
    } cases[] = {
        {"default_zoom", " 125 % ", "125%"},
        {"default_zoom", "6400%", "6400%"},
        {"default_zoom", "7", "6400%"},
        {"default_zoom", "6401", "6400%"},
        {"default_zoom", "FIT-PAGE", "fit-page"},
        {"default_layout", "Two-Up", "two-up"},
        {"default_layout", "two-up-single", "two-page"},
        {"default_layout", 3, "two-page"},
        {"date_format", "m/d/yyyy", "m/d/yyyy"},
        {"date_format", "", "m/d/yyyy"},
    };
    for (const auto& c : cases) {
        const json saved = apply_member(c.member, c.value);
        EXPECT_EQ(saved[c.member], c.saved_as) << c.member << " " << c.value.dump();
    }
    EXPECT_FALSE(state.settings.engine.date_format);  // the default is stored as none
    EXPECT_EQ(apply_member("date_language", 5)["date_language"], nullptr);
}

TEST_F(PreferencesTest, InterfaceScaleOnlyWithinItsRange) {
    EXPECT_EQ(apply_member("ui_scale", 1.5)["ui_scale"], 1.5);
    for (json bad : {json(0), json(-1), json(0.49), json(3.01), json("1.5")}) {
        EXPECT_EQ(apply_member("ui_scale", bad)["ui_scale"], 1.5) << bad.dump();
    }
    json values = preferences_state_save(state, ocr);
    values.erase("ui_scale");
    apply_preference_values(state, values, hooks, ocr);
    EXPECT_FALSE(state.settings.ui_scale);
}

TEST_F(PreferencesTest, ScriptsAuthorThemeAndReadingColours) {
    apply_member("javascript", false);
    EXPECT_TRUE(state.settings.engine.javascript_disabled);
    apply_member("author", "");
    EXPECT_EQ(state.settings.author, "");
    themes.clear();
    apply_member("theme", "dark");
    EXPECT_TRUE(themes.empty());
    apply_member("theme", "Dark");
    EXPECT_EQ(themes, (std::vector<ThemeChoice>{ThemeChoice::Dark}));

    // Only tabs whose render settings change lose their images.
    auto manager = std::make_shared<testing::FakeTextureManager>();
    for (DocId id : {1, 2}) {
        AppDocument document;
        document.id = id;
        state.documents.push_back(std::move(document));
        state.tabs.push_back(new_document_view(id, testing::pages_of(2), DefaultView{}));
        state.tabs.back().page_errors[0] = "x";
    }
    const json colours = {{"params",
                           {{"text", {255, 255, 0}},
                            {"background", {0, 0, 0}},
                            {"line_art", true},
                            {"only_black", false}}}};
    set_document_reading_colours(state.documents[1], *from_setting_value<ReadingColors>(colours));
    apply_member("reading_colors", colours);
    EXPECT_TRUE(state.tabs[0].page_errors.empty());
    EXPECT_FALSE(state.tabs[1].page_errors.empty());
}

TEST(InterfaceOpsTest, UiScaleOption) {
    EXPECT_EQ(ui_scale_option("AUTO").value(), std::optional<float>{});
    EXPECT_EQ(ui_scale_option("150%%").value(), std::optional<float>(1.5f));
    EXPECT_EQ(ui_scale_option(" 300 ").value(), std::optional<float>(3.0f));
    EXPECT_EQ(ui_scale_option("49 %").error(), "ui-scale must be between 50% and 300%");
    EXPECT_EQ(ui_scale_option("301").error(), "ui-scale must be between 50% and 300%");
    EXPECT_EQ(ui_scale_option(" big ").error(), "ui-scale must be auto or a percentage, not big");
    EXPECT_EQ(wanted_interface_zoom(0.0f, 2.0f), 2.0f);
    EXPECT_EQ(wanted_interface_zoom(std::nullopt, 0.0f), 0.5f);
    EXPECT_EQ(wanted_interface_zoom(1.25f, 2.0f), 1.25f);

    AppState state;
    EXPECT_EQ(interface_zoom_to_apply(state, 1.5f), 1.5f);
    EXPECT_FALSE(interface_zoom_to_apply(state, 1.5f));
}

TEST(InterfaceOpsTest, SmallOperations) {
    EXPECT_EQ(preference_row_section("Page background"), "Reading colours");
    EXPECT_EQ(preference_row_section("Author"), "Author");
    EXPECT_EQ(reading_colour_name(""), "Off");
    EXPECT_EQ(reading_colour_name("yellow-on-black"), "Yellow on black");
    EXPECT_EQ(browser_print_label("\x01"
                                  "browser"),
              "Browser's print dialog");
    EXPECT_EQ(browser_print_label("Office"), "Office");

    const auto points = rounded_outline_points(0, 0, 100, 50, 10);
    ASSERT_EQ(points.size(), 29u);
    EXPECT_NEAR(points[0].x, 90, 1e-4);  // top right corner starts at its top
    EXPECT_NEAR(points[0].y, 0, 1e-4);
    EXPECT_NEAR(points[6].x, 100, 1e-4);
    EXPECT_NEAR(points[6].y, 10, 1e-4);
    EXPECT_EQ(points[28].x, points[0].x);

    using K = PageBoxRange::Kind;
    EXPECT_TRUE(page_box_pages({K::Span, 5, 3}, 0, 10).empty());
    EXPECT_EQ(page_box_pages({K::Span, 0, 2}, 0, 10), (std::vector<std::uint64_t>{0, 1}));
    EXPECT_EQ(page_box_pages({K::Current, 1, 1}, 9, 4), (std::vector<std::uint64_t>{3}));
}

TEST(LastSessionTest, TabsWithFilesInOrderAtMost64) {
    AppState state;
    const auto add = [&](DocId id, std::optional<std::string> path, std::uint64_t page) {
        AppDocument document;
        document.id = id;
        document.doc.path = std::move(path);
        state.documents.push_back(std::move(document));
        state.tabs.push_back(new_document_view(id, testing::pages_of(10), DefaultView{}));
        state.tabs.back().current_page = page;
    };
    add(1, "/a.pdf", 4);
    add(2, std::nullopt, 0);
    add(3, "rel.pdf", 0);
    state.active_tab = 1;
    auto session = last_session_files(state);
    ASSERT_EQ(session.files.size(), 2u);
    EXPECT_EQ(session.files[0], (SessionFile{"/a.pdf", 4}));
    EXPECT_EQ(session.files[1].path, (std::filesystem::current_path() / "rel.pdf").string());
    EXPECT_FALSE(session.active);

    for (DocId id = 10; id < 80; ++id) add(id, "/f" + std::to_string(id), 0);
    state.active_tab = 0;
    session = last_session_files(state);
    EXPECT_EQ(session.files.size(), 64u);
    EXPECT_EQ(session.active, "/a.pdf");
}

}  // namespace
}  // namespace desktop_ui::view
