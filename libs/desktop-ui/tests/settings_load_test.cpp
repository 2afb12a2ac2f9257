// Loading stored settings member by member: what each check accepts, clamps
// or refuses, and what a damaged text leaves behind.

#include "desktop-ui/settings_load.h"

#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>

#include "desktop-ui/settings_checks.h"
#include "desktop-ui/settings_codec.h"
#include "desktop-ui/settings_write.h"
#include "desktop-ui/workspace_signature_image.h"

namespace desktop_ui {
namespace {

using json = nlohmann::json;

PersistedSettings fresh() {
    return default_settings(
        [](std::string_view) -> std::optional<std::string> { return std::nullopt; });
}

PathPresence always_present(const std::string&) {
    return PathPresence::Present;
}

// The record after loading one object built from `members`.
PersistedSettings loaded_from(const json& members, const PathProbe& probe = always_present) {
    PersistedSettings s = fresh();
    load_settings(s, members.dump(), probe);
    return s;
}

PersistedSettings without_listing_flag(PersistedSettings s) {
    s.pinned_listings_stale = false;
    return s;
}

TEST(SettingsLoad, TextsWithoutAnObjectLeaveTheDefaults) {
    const PersistedSettings defaults = fresh();
    const struct {
        std::string text;
        SettingsTextKind kind;
    } cases[] = {
        {"", SettingsTextKind::Unreadable},
        {"{\"theme\":\"Dark\"}x", SettingsTextKind::Unreadable},
        {"{\"theme\":", SettingsTextKind::Unreadable},
        {std::string(500, '[') + std::string(500, ']'), SettingsTextKind::Unreadable},
        {"null", SettingsTextKind::NotAnObject},
        {"[1,2]", SettingsTextKind::NotAnObject},
        {"42", SettingsTextKind::NotAnObject},
    };
    for (const auto& c : cases) {
        PersistedSettings s = fresh();
        EXPECT_EQ(load_settings(s, c.text, always_present), c.kind) << c.text.substr(0, 20);
        EXPECT_EQ(without_listing_flag(s), defaults) << c.text.substr(0, 20);
    }
}

TEST(SettingsLoad, AlwaysWrittenMembersFallBackWhenAbsent) {
    PersistedSettings s = fresh();
    s.preferences_size = {1000, 1000};
    s.ui_scale = 2.0F;
    s.sign_graphic.kind = SignGraphic::Kind::FillSign;
    s.custom_stamps = {{"c", "n", "f", 0, {1}}};
    s.actions = {{"a", "", {}}};
    s.combine_columns.widths = std::array<float, 5>{200, 200, 200, 200, 200};
    s.last_session = LastSession{};
    s.theme = ThemeChoice::Dark;
    load_settings(s, "{}", always_present);
    const PersistedSettings defaults = fresh();
    EXPECT_EQ(s.preferences_size, defaults.preferences_size);
    EXPECT_EQ(s.ui_scale, std::nullopt);
    EXPECT_EQ(s.sign_graphic, SignGraphic{});
    EXPECT_TRUE(s.custom_stamps.empty());
    EXPECT_TRUE(s.actions.empty());
    EXPECT_EQ(s.combine_columns, CombineColumns{});
    EXPECT_EQ(s.last_session, std::nullopt);
    EXPECT_EQ(s.theme, ThemeChoice::Dark);  // not always written: unchanged
}

TEST(SettingsLoad, ClampedNumbers) {
    EXPECT_EQ(loaded_from({{"preferences_size", {5000, 200}}}).preferences_size,
              (std::array<float, 2>{4096, 340}));
    for (const json& bad :
         {json{0, 500}, json{-1, 500}, json{900}, json{900, 500, 1}, json("900x500")}) {
        EXPECT_EQ(loaded_from({{"preferences_size", bad}}).preferences_size,
                  (std::array<float, 2>{960, 668}))
            << bad.dump();
    }
    EXPECT_EQ(loaded_from({{"combine_zoom", 5}}).combine_zoom, 2.0F);
    EXPECT_EQ(loaded_from({{"combine_zoom", 0.1}}).combine_zoom, 0.6F);
    EXPECT_EQ(loaded_from({{"combine_columns", {{"widths", {10, 10, 10, 10, 10}}}}})
                  .combine_columns.widths,
              (std::array<float, 5>{120, 110, 60, 80, 100}));
    EXPECT_EQ(
        loaded_from({{"combine_columns", {{"widths", {10, 10, 10, 10}}}}}).combine_columns.widths,
        std::nullopt);
    EXPECT_EQ(loaded_from({{"combine_columns", {{"widths", {1, 1, 1, 1, 1e300}}}}})
                  .combine_columns.widths,
              std::nullopt);
    EXPECT_EQ(loaded_from({{"combine_columns",
                            {{"order", {"name", "name", "size", "modified", "warnings"}}}}})
                  .combine_columns.order,
              CombineColumns{}.order);

    const struct {
        json value;
        std::optional<float> scale;
    } scales[] = {
        {3.0, 3.0F}, {0.5, 0.5F}, {3.01, std::nullopt}, {0.49, std::nullopt}, {"2", std::nullopt}};
    for (const auto& c : scales)
        EXPECT_EQ(loaded_from({{"ui_scale", c.value}}).ui_scale, c.scale) << c.value;

    const struct {
        json value;
        double size;
    } sizes[] = {{4, 4}, {300, 300}, {3.9, 10}, {301, 10}};
    for (const auto& c : sizes)
        EXPECT_EQ(loaded_from({{"fill_text_size", c.value}}).fill_text_size, c.size);
}

TEST(SettingsLoad, TextMembersAreCheckedAndNormalised) {
    EXPECT_EQ(loaded_from({{"author", "  Ada Lovelace \t"}}).author, "Ada Lovelace");
    EXPECT_EQ(loaded_from({{"author", "   "}}).author, "Guest");
    EXPECT_EQ(utf8_length(
                  loaded_from({{"author", std::string(150, 'a') + std::string(150, 'x')}}).author),
              200U);

    EXPECT_EQ(loaded_from({{"language", "PT-BR"}}).language, "pt-br");
    EXPECT_EQ(loaded_from({{"language", "AUTO"}}).language, "auto");
    EXPECT_EQ(loaded_from({{"language", "xx"}}).language, "auto");

    const struct {
        const char* text;
        ZoomChoice zoom;
    } zooms[] = {{"150%", {ZoomFit::Fixed, 1.5F}},
                 {" 150 %", {ZoomFit::Fixed, 1.5F}},
                 {"FIT-PAGE", {ZoomFit::FitPage, 1.0F}},
                 {"5%", {}},
                 {"7000", {}},
                 {"fit", {}}};
    for (const auto& c : zooms)
        EXPECT_EQ(loaded_from({{"default_zoom", c.text}}).default_zoom, c.zoom) << c.text;

    EXPECT_EQ(loaded_from({{"default_layout", " Two-Up-Single "}}).default_layout,
              (PageLayout{true, false}));
    EXPECT_EQ(loaded_from({{"combine_view", "List"}}).combine_view, CombineView::Grid);
    EXPECT_EQ(loaded_from({{"theme", {{"Dark", nullptr}}}}).theme, ThemeChoice::Dark);
    EXPECT_EQ(loaded_from({{"theme", "dark"}}).theme, ThemeChoice::Light);
    EXPECT_EQ(loaded_from({{"javascript", false}}).engine.javascript_disabled, true);
    EXPECT_EQ(loaded_from({{"javascript", 0}}).engine.javascript_disabled, false);
    EXPECT_EQ(loaded_from({{"date_format", "m/d/yyyy"}}).engine.date_format, std::nullopt);
    EXPECT_EQ(loaded_from({{"date_format", "yyyy-mm-dd"}}).engine.date_format, "yyyy-mm-dd");
    EXPECT_EQ(loaded_from({{"date_language", " FR "}}).engine.date_language, "fr");
    EXPECT_EQ(loaded_from({{"date_language", "klingon"}}).engine.date_language, std::nullopt);
}

TEST(SettingsLoad, DockingAndTheMembersThatDependOnIt) {
    const json layout = json::parse(settings_to_json(fresh()))["docking"];
    const json dependants = {
        {"rtl_docking", {{"rtl", true}, {"customized", false}, {"tools_side", true}}},
        {"docking_left_open", false},
        {"docking_right", "Pages"}};

    json refused = dependants;
    refused["docking"] = {{"layout", 5}};
    const auto s = loaded_from(refused);
    EXPECT_EQ(s.rtl_docking, DirectionState{});
    EXPECT_TRUE(s.docking_left_open);
    EXPECT_EQ(s.docking_right, std::nullopt);

    json taken = dependants;
    taken["docking"] = layout;
    const auto t = loaded_from(taken);
    EXPECT_EQ(t.rtl_docking, (DirectionState{true, true, false}));
    EXPECT_FALSE(t.docking_left_open);
    EXPECT_EQ(t.docking_right, SidePanel::Pages);

    // Without its direction record the layout counts as arranged by the
    // user; an unreadable left-open flag is worked out from the layout.
    const auto u = loaded_from({{"docking", layout}, {"docking_left_open", "yes"}});
    EXPECT_EQ(u.rtl_docking, (DirectionState{false, std::nullopt, true}));
    EXPECT_TRUE(u.docking_left_open);
    EXPECT_EQ(
        loaded_from({{"docking", layout}, {"rtl_docking", {true, nullptr, false}}}).rtl_docking,
        (DirectionState{true, std::nullopt, false}));
}

TEST(SettingsLoad, ListMembersSkipOnlyTheirBadElements) {
    const json recent = {{{"name", "a"}, {"path", "/a.pdf"}, {"pages", 1}, {"size", 2}},
                         {{"name", "no size"}, {"path", "/b.pdf"}, {"pages", 1}},
                         json{"c", "/c.pdf", 3, 4},
                         {{"name", "negative"}, {"path", "/d.pdf"}, {"pages", -1}, {"size", 2}}};
    EXPECT_EQ(loaded_from({{"recent", recent}}).recent,
              (std::vector<RecentFile>{{"a", "/a.pdf", 1, 2}, {"c", "/c.pdf", 3, 4}}));

    const json ids = {
        {{"path", "/id.p12"}, {"name", "n"}, {"issuer", "i"}, {"email", "e"}, {"expires", "x"}},
        {{"path", "/broken.p12"}, {"name", "n"}},
        {{"path", "/id2.p12"},
         {"name", "n"},
         {"issuer", "i"},
         {"email", "e"},
         {"expires", "x"},
         {"unusable", "revoked"}}};
    const auto loaded_ids = loaded_from({{"digital_ids", ids}}).digital_ids;
    ASSERT_EQ(loaded_ids.size(), 2U);
    EXPECT_EQ(loaded_ids[1].unusable, "revoked");

    PersistedSettings s = fresh();
    s.engine.trusted_certificates = {{1, 2, 3}};
    load_settings(s, json{{"trusted", 5}}.dump(), always_present);
    EXPECT_EQ(s.engine.trusted_certificates, (std::vector<Bytes>{{1, 2, 3}}));
    load_settings(s, json{{"trusted", {"not a certificate", 7}}}.dump(), always_present);
    EXPECT_TRUE(s.engine.trusted_certificates.empty());

    json session_files = json::array();
    session_files.push_back({{"path", ""}});
    session_files.push_back({{"path", 5}});
    for (int i = 0; i < 70; ++i)
        session_files.push_back({{"path", "/f" + std::to_string(i)}, {"page", i % 3 - 1}});
    const auto session =
        loaded_from({{"last_session", {{"files", session_files}, {"active", "/f1"}}}}).last_session;
    ASSERT_TRUE(session);
    ASSERT_EQ(session->files.size(), 64U);
    EXPECT_EQ(session->files[0], (SessionFile{"/f0", 0}));
    EXPECT_EQ(session->files[2], (SessionFile{"/f2", 1}));
    EXPECT_EQ(session->active, "/f1");
}

TEST(SettingsLoad, RecentFilesOnAFolderThatIsNotThereAreKept) {
    const json recent = {json{"gone", "/docs/gone.pdf", 1, 1},
                         json{"usb", "/media/usb/a.pdf", 1, 1},
                         json{"here", "/docs/here.pdf", 1, 1}};
    const PathProbe probe = [](const std::string& path) {
        if (path == "/docs/gone.pdf") return PathPresence::Missing;
        if (path == "/media/usb/a.pdf") return PathPresence::Unreachable;
        return PathPresence::Present;
    };
    const auto s = loaded_from({{"recent", recent}}, probe);
    ASSERT_EQ(s.recent.size(), 2U);
    EXPECT_EQ(s.recent[0].name, "usb");
    EXPECT_EQ(s.recent[1].name, "here");
}

TEST(SettingsLoad, ProbeTellsMissingFromUnreachable) {
    const auto dir = std::filesystem::path(::testing::TempDir()) / "settings_probe";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "here.pdf") << "x";
    EXPECT_EQ(probe_path((dir / "here.pdf").string()), PathPresence::Present);
    EXPECT_EQ(probe_path((dir / "gone.pdf").string()), PathPresence::Missing);
    EXPECT_EQ(probe_path((dir / "unmounted" / "a.pdf").string()), PathPresence::Unreachable);
    std::filesystem::remove_all(dir);
}

TEST(SettingsLoad, PinnedFolders) {
    json folders = {"/a/", "/A", "relative/x", "/", 5, "/a", "  /b  ", std::string("/nul\0x", 6)};
    const auto s = loaded_from({{"pinned_folders", folders}});
    EXPECT_EQ(s.pinned_folders, (std::vector<std::string>{"/a", "/A", "/", "/b"}));
    EXPECT_TRUE(s.pinned_listings_stale);

    json many = json::array();
    for (int i = 0; i < 10; ++i) many.push_back("/f" + std::to_string(i));
    EXPECT_EQ(loaded_from({{"pinned_folders", many}}).pinned_folders.size(), 8U);
    EXPECT_EQ(normalize_pinned_folder("/" + std::string(4096, 'a')), std::nullopt);
}

TEST(SettingsLoad, CommentStylesUpdateMemberByMember) {
    const json styles = {{{"tool", "comment.ink"}, {"width", 40}, {"opacity", 0}},
                         {{"tool", "comment.note"}, {"color", {2, -1, 0.5}}, {"fill", {0, 0, 1}}},
                         {{"tool", "comment.unknown"}, {"width", 3}},
                         "comment.line",
                         {{"tool", "comment.note"}, {"opacity", 0.5}}};
    const auto s = loaded_from({{"comment_styles", styles}});
    const auto defaults = default_comment_styles();
    const auto find = [&](const std::vector<CommentStyle>& list, std::string_view tool) {
        return *std::find_if(list.begin(), list.end(),
                             [&](const CommentStyle& c) { return c.tool == tool; });
    };
    const auto ink = find(s.comment_styles, "comment.ink");
    EXPECT_EQ(ink.width, 12);
    EXPECT_EQ(ink.opacity, 0.1);
    EXPECT_EQ(ink.color, find(defaults, "comment.ink").color);
    const auto note = find(s.comment_styles, "comment.note");
    EXPECT_EQ(note.color, (CommentColor{1, 0, 0.5}));
    EXPECT_EQ(note.fill, (CommentColor{0, 0, 1}));
    EXPECT_EQ(note.opacity, 0.5);
    EXPECT_EQ(find(s.comment_styles, "comment.line"), find(defaults, "comment.line"));
}

TEST(SettingsLoad, StoredCommentColours) {
    const auto defaults = default_comment_styles();
    const auto note_colour = [](const std::vector<CommentStyle>& list) {
        return std::find_if(list.begin(), list.end(),
                            [](const CommentStyle& c) { return c.tool == "comment.note"; })
            ->color;
    };
    const CommentColor fallback = note_colour(defaults);
    struct Case {
        json value;
        CommentColor expected;
    };
    const Case cases[] = {
        {{1, 0.5, 0}, {1, 0.5, 0}},
        {{2, -1, 0.25}, {1, 0, 0.25}},
        {{1, 2}, fallback},
        {{1, 2, 3, 4}, fallback},
        {{"1", 0, 0}, fallback},
        {{1, std::numeric_limits<double>::quiet_NaN(), 0}, fallback},
        {{1, std::numeric_limits<double>::infinity(), 0}, fallback},
        {"red", fallback},
    };
    for (const auto& c : cases) {
        const auto s =
            loaded_from({{"comment_styles", {{{"tool", "comment.note"}, {"color", c.value}}}}});
        EXPECT_EQ(note_colour(s.comment_styles), c.expected) << c.value.dump();
    }
}

TEST(SettingsLoad, SignaturesShareOneSlot) {
    const std::string png =
        "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNkYPhfDwAChwGA60e6kgAAAABJRU5Erk"
        "Jggg==";
    const json strokes = {{{1, 2}, {3, 4}}};
    const auto kind = [](const PersistedSettings& s) {
        return s.signature ? int(s.signature->value.index()) : -1;
    };
    EXPECT_EQ(kind(loaded_from({{"signature", strokes}, {"signature_text", "Ada"}})), 1);
    EXPECT_EQ(kind(loaded_from({{"signature", strokes}, {"signature_text", "  "}})), 0);
    EXPECT_EQ(kind(loaded_from({{"signature_text", "Ada"}, {"signature_image", {{"Image", png}}}})),
              2);
    EXPECT_EQ(
        kind(loaded_from({{"signature_text", "Ada"}, {"signature_image", {{"Typed", "Bob"}}}})), 1);
    EXPECT_EQ(kind(loaded_from({{"signature", {{{1, 1e300}}}}})), -1);

    for (const json& bad : {json(nullptr), json(3), json("Portrait"), json{{"Image", "AAAA"}},
                            json{{"Image", std::string(kMaxSignatureImageText + 4, 'A')}}}) {
        PersistedSettings t = fresh();
        t.sign_graphic.kind = SignGraphic::Kind::FillSign;
        load_settings(t, json{{"sign_graphic", bad}}.dump(), always_present);
        EXPECT_EQ(t.sign_graphic.kind, SignGraphic::Kind::Name) << bad.dump().substr(0, 30);
    }
    EXPECT_EQ(loaded_from({{"sign_graphic", {{"Image", png}}}}).sign_graphic.kind,
              SignGraphic::Kind::Image);
}

TEST(SettingsLoad, StampsAndActionsKeepTheElementsThatRead) {
    const json stamps = {
        {{"category", "c"}, {"name", "n"}, {"file", "/f"}, {"page", 1}, {"data", "AQID"}},
        {{"category", "c"}, {"name", "bad data"}, {"file", "/f"}, {"page", 1}, {"data", "%%"}},
        json{"c2", "n2", "/f2", "", 0}};
    const auto s = loaded_from(
        {{"custom_stamps", stamps},
         {"actions",
          {{{"name", "A"},
            {"steps", json::array({json::array({"set_title", "T"}), json::array({"bogus", ""}),
                                   json::array({"sanitize", "x"})})}},
           {{"description", "no name"}},
           {{"name", "B"}, {"steps", 3}}}}});
    ASSERT_EQ(s.custom_stamps.size(), 2U);
    EXPECT_EQ(s.custom_stamps[0].data, (Bytes{1, 2, 3}));
    EXPECT_EQ(s.custom_stamps[1].name, "n2");
    // B's steps are not a list, so B is dropped; sanitize takes no text.
    ASSERT_EQ(s.actions.size(), 1U);
    EXPECT_EQ(s.actions[0].steps, (std::vector<ActionStep>{{ActionStepKind::SetTitle, "T"},
                                                           {ActionStepKind::Sanitize, ""}}));
}

TEST(SettingsLoad, CustomStampElements) {
    const auto stamp = [](json extra) {
        json o = {{"category", "c"}, {"name", "n"}, {"file", "/f"}, {"data", "AQID"}};
        for (auto& [k, v] : extra.items()) {
            if (v.is_null() && k.starts_with("-")) {
                o.erase(k.substr(1));
            } else {
                o[k] = v;
            }
        }
        return o;
    };
    const Bytes max(kMaxCustomStampBytes, 7);
    Bytes over = max;
    over.push_back(7);
    const struct {
        json element;
        bool read;
        std::optional<std::uint64_t> page;
    } cases[] = {
        {stamp(json::object()), true, std::nullopt},
        {stamp({{"page", nullptr}}), true, std::nullopt},
        {stamp({{"page", 3}}), true, 3},
        {stamp({{"page", -1}}), false, std::nullopt},
        {stamp({{"page", "3"}}), false, std::nullopt},
        {stamp({{"colour", "red"}}), true, std::nullopt},
        {stamp({{"-file", nullptr}}), false, std::nullopt},
        {stamp({{"data", "%%"}}), false, std::nullopt},
        {stamp({{"data", base64_encode(max)}}), true, std::nullopt},
        {stamp({{"data", base64_encode(over)}}), false, std::nullopt},
        {json{"c", "n", "/f", "AQID", 4}, true, 4},
        {json{"c", "n", "/f", "AQID", nullptr}, true, std::nullopt},
        {json{"c", "n", "/f", "AQID"}, false, std::nullopt},
        {json{"c", "n", "/f", "AQID", 4, 5}, false, std::nullopt},
        {json(12), false, std::nullopt},
        {json("text"), false, std::nullopt},
        {json(nullptr), false, std::nullopt},
    };
    for (const auto& c : cases) {
        const json first = stamp({{"name", "first"}});
        const json last = stamp({{"name", "last"}});
        const auto s = loaded_from({{"custom_stamps", json::array({first, c.element, last})}});
        SCOPED_TRACE(c.element.dump().substr(0, 80));
        ASSERT_EQ(s.custom_stamps.size(), c.read ? 3U : 2U);
        EXPECT_EQ(s.custom_stamps.front().name, "first");
        EXPECT_EQ(s.custom_stamps.back().name, "last");
        if (c.read) {
            EXPECT_EQ(s.custom_stamps[1].page, c.page);
        }
    }
}

TEST(SettingsLoad, SavedActionItemsAndSteps) {
    using K = ActionStepKind;
    const auto steps = [](std::vector<json> list) {
        return json{{"name", "A"}, {"steps", json(std::move(list))}};
    };
    const struct {
        json item;
        std::optional<std::vector<ActionStep>> want;  // none: the item is dropped
    } cases[] = {
        {{{"name", "Scan"},
          {"steps", json::array({json::array({"recognize_text", ""}),
                                 json::array({"reduce_file_size", ""})})}},
         std::vector<ActionStep>{{K::RecognizeText, ""}, {K::ReduceFileSize, ""}}},
        {steps({json::array({"add_watermark", "DRAFT  x"})}),
         std::vector<ActionStep>{{K::AddWatermark, "DRAFT  x"}}},
        {steps({"sanitize", json::array({"flatten_fields", ""})}),
         std::vector<ActionStep>{{K::FlattenFields, ""}}},
        {steps({json::array({"Sanitize", ""})}), std::vector<ActionStep>{}},
        {steps({json::array({"set_title"}), json::array({"set_title", 5})}),
         std::vector<ActionStep>{{K::SetTitle, ""}, {K::SetTitle, ""}}},
        {steps({json::array({"sanitize", "ignored"})}), std::vector<ActionStep>{{K::Sanitize, ""}}},
        {steps({}), std::vector<ActionStep>{}},
        {steps({json::array()}), std::vector<ActionStep>{}},
        {{{"name", "A"}}, std::nullopt},
        {{{"name", "A"}, {"steps", "x"}}, std::nullopt},
        {{{"name", 1}, {"steps", json::array()}}, std::nullopt},
        {json::object(), std::nullopt},
        {json(3), std::nullopt},
        {json::array({"A", json::array()}), std::nullopt},
    };
    for (const auto& c : cases) {
        const json keep = {{"name", "keep"}, {"steps", json::array()}};
        const auto s = loaded_from({{"actions", json::array({keep, c.item, keep})}});
        SCOPED_TRACE(c.item.dump());
        ASSERT_EQ(s.actions.size(), c.want ? 3U : 2U);
        EXPECT_EQ(s.actions.front().name, "keep");
        EXPECT_EQ(s.actions.back().name, "keep");
        if (c.want) {
            EXPECT_EQ(s.actions[1].steps, *c.want);
            EXPECT_EQ(s.actions[1].description, "");
            // What was read writes back and reads the same.
            const auto again =
                loaded_from({{"actions", json::parse(settings_to_json(s))["actions"]}});
            EXPECT_EQ(again.actions, s.actions);
        }
    }
}

}  // namespace
}  // namespace desktop_ui
