#include "desktop-ui/app/list_helpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "desktop-ui/commands/command_table.h"
#include "desktop-ui/locale.h"
#include "desktop-ui/menus/shortcut_label.h"
#include "desktop-ui/translate.h"

namespace desktop_ui {
namespace {

using kv::engine::EditKind;

TEST(ListHelpers, ShortcutRows) {
    const Translator tr(english_locale(), locale_catalog(english_locale()));
    const CommandSpec table[] = {
        {std::nullopt, "a", "Open\u2026", "", CommandShortcut{"O", true}, {}},
        {std::nullopt, "b", "Nothing", "", std::nullopt, {}},
        {std::nullopt, "c", "Export\u2026\u2026", "", CommandShortcut{"E", true, true}, {}},
        {std::nullopt, "d", "Wait\u2026 now", "", CommandShortcut{"W"}, {}},
    };
    const auto rows = command_shortcut_rows(table, tr);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].second, "Open");
    EXPECT_EQ(rows[0].first, menus::shortcut_label(tr, *table[0].shortcut));
    EXPECT_EQ(rows[1].second, "Export");
    EXPECT_EQ(rows[2].second, "Wait\u2026 now");
}

TEST(ListHelpers, DocumentInfoEdits) {
    const InfoLookup doc = [](std::string_view key) -> std::optional<std::string> {
        if (key == "Title") return "Report";
        return std::nullopt;
    };
    const InfoLookup none = [](std::string_view) { return std::optional<std::string>(); };
    EXPECT_TRUE(document_info_edits({"  Report ", "", "", ""}, doc).empty());
    const auto edits = document_info_edits({" New report ", "", "", "Ann"}, doc);
    ASSERT_EQ(edits.size(), 2u);
    EXPECT_EQ(edits[0].kind, EditKind::SetDocumentInfo);
    EXPECT_EQ(edits[0].key, "Title");
    EXPECT_EQ(edits[0].value, " New report ");
    EXPECT_EQ(edits[1].key, "Keywords");
    EXPECT_EQ(document_info_edits({"", "Me", "", ""}, none).size(), 1u);
    EXPECT_TRUE(document_info_edits({"", "", "", ""}, none).empty());
}

TEST(ListHelpers, FieldsInNameList) {
    const std::vector<FieldWidgets> fields{
        {"a", {}}, {"a.b", {}}, {"ab", {}}, {"x.a", {}}, {"c", {}}};
    const struct {
        std::vector<std::string> names;
        std::vector<std::string> want;
    } cases[] = {
        {{}, {}},
        {{"a"}, {"a", "a.b"}},
        {{"c", "a", "a.b"}, {"a", "a.b", "c"}},  // once each, document order
        {{"a."}, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(fields_in_name_list(fields, c.names), c.want);
}

TEST(ListHelpers, OcrChoices) {
    const std::vector<OcrLanguageRecord> recs{{"osd", "", "", false, OcrQuality::Best},
                                              {"eng", "English", "", true, OcrQuality::Best},
                                              {"ara", "Arabic", "", false, OcrQuality::Fast},
                                              {"deu", "German", "", false, OcrQuality::Other}};
    const auto codes = [&](OcrQuality q, bool keep) {
        std::vector<std::string> out;
        for (const auto& t : ocr_language_choices(recs, q, keep)) out.push_back(std::get<0>(t));
        return out;
    };
    EXPECT_EQ(codes(OcrQuality::Best, false), std::vector<std::string>{"eng"});
    EXPECT_EQ(codes(OcrQuality::Fast, true), (std::vector<std::string>{"ara", "deu"}));
}

TEST(ListHelpers, CommentReplies) {
    const std::vector<ReplyRow> rows{
        {"c1", std::nullopt, std::nullopt, "ann", "d0"},
        {"r1", "c1", "Accepted", "bob", "d1"},
        {"r2", "c1", std::nullopt, "bob", "d2"},  // no state: not listed
        {"r3", "c1", "Marked", std::nullopt, std::nullopt},
        {"r4", "c2", "Rejected", "x", "y"},
    };
    using T = std::tuple<std::string, std::string, std::string>;
    EXPECT_EQ(comment_replies(rows, "c1"),
              (std::vector<T>{{"Accepted", "bob", "d1"}, {"Marked", "", ""}}));
    EXPECT_TRUE(comment_replies(rows, std::nullopt).empty());
}

TEST(ListHelpers, FieldRectEdits) {
    const std::vector<FieldWidgets> fields{{"f", {{0, 0, 10, 10}}}};
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<PlacedWidgetRect> placed{
        {std::nullopt, 0, {1, 1, 1, 1}}, {"f", 0, {0.0000005, 0, 10, 10}},  // below tolerance
        {"f", 0, {nan, 0, 10, 10}},  // NaN counts as no difference
        {"f", 1, {5, 5, 6, 6}},      // no such widget
        {"gone", 0, {5, 5, 6, 6}},       {"f", 0, {0.5, 0, 10.5, 10}},
    };
    const auto edits = field_rect_edits(placed, fields);
    ASSERT_EQ(edits.size(), 1u);
    EXPECT_EQ(edits[0].kind, EditKind::SetFieldProperties);
    EXPECT_EQ(edits[0].name, "f");
    EXPECT_EQ(edits[0].target, 0u);
    EXPECT_EQ(edits[0].rect, (std::array<double, 4>{0.5, 0, 10.5, 10}));
}

}  // namespace
}  // namespace desktop_ui
