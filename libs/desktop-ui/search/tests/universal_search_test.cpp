#include "desktop-ui/search/universal_search.h"

#include <gtest/gtest.h>

#include "desktop-ui/search/palette.h"
#include "desktop-ui/search/search_text.h"
#include "desktop-ui/translate.h"

namespace desktop_ui::search {
namespace {

Translator english() {
    return Translator(english_locale(), locale_catalog(english_locale()));
}

SearchSources sources(bool document) {
    SearchSources s;
    s.tools = {{"combine", "Combine files"}, {"scan", "Scan & OCR"}, {"edit", "Edit a PDF"}};
    s.commands = {{"page.combine", "Combine files…", "Document", "Pages", "", true},
                  {"ocr.recognize", "Recognize text…", "Tools", std::nullopt, "", true},
                  {"view.palette", "Command palette", "Edit", "View", "Ctrl+K", true},
                  {"file.save", "Save", "File", "File", "Ctrl+S", document}};
    s.tasks = {{"export.xlsx", "Spreadsheet (.xlsx)", "Export a PDF", false}};
    s.document_active = document;
    return s;
}

struct Built {
    std::vector<SearchEntry> entries;
    SearchIndex index;
};
Built build(bool document) {
    auto entries = build_search_entries(sources(document), english());
    auto items = search_items(entries);
    return {std::move(entries), SearchIndex(std::move(items))};
}

std::vector<std::string> ids(const Built& b, std::string_view query) {
    std::vector<std::string> out;
    for (auto pos : flatten_results(b.index.search(choose_query_text(query, b.index), 5, {}))) {
        out.push_back(b.entries[pos].id);
    }
    return out;
}

TEST(UniversalSearch, EntriesInIndexOrder) {
    auto b = build(false);
    ASSERT_EQ(b.entries.size(), 3U + 3U + 1U + 11U + 11U);
    EXPECT_EQ(b.entries[0].id, "tool:combine");
    EXPECT_EQ(b.entries[0].detail.english, "All tools");
    EXPECT_EQ(b.entries[4].id, "ocr.recognize");
    EXPECT_EQ(b.entries[5].id, "file.save");
    EXPECT_EQ(b.entries[5].shortcut, "Ctrl+S");
    EXPECT_EQ(b.entries[6].id, "export.xlsx");
    EXPECT_FALSE(b.entries[6].enabled);
    EXPECT_EQ(b.entries[7].id, "panel:comments");
    EXPECT_FALSE(b.entries[7].enabled);  // no document
    EXPECT_EQ(b.entries.back().id, "setting:JavaScript");
    EXPECT_EQ(b.entries[7 + 11 + 3].id, "setting:OCR");
    EXPECT_EQ(b.entries[1].aliases.size(), 6U);  // tool:scan and its five words
    EXPECT_EQ(b.entries.back().aliases, std::vector<std::string>{"setting:JavaScript"});

    auto hidden = sources(false);
    hidden.menu_bar_visible = false;
    auto e = build_search_entries(hidden, english());
    EXPECT_EQ(e[3].detail.english, "Pages");
    EXPECT_EQ(e[4].detail.english, "Commands");
}

TEST(UniversalSearch, AliasesAndLayoutRescue) {
    auto b = build(true);
    auto merge = ids(b, "merge");
    ASSERT_GE(merge.size(), 2U);
    EXPECT_EQ(merge[0], "tool:combine");
    EXPECT_EQ(merge[1], "page.combine");
    EXPECT_EQ(ids(b, "دمج").front(), "tool:combine");
    EXPECT_EQ(ids(b, "التعرف الضوئي").front(), "tool:scan");
    // "save" typed with the Arabic layout active.
    const auto typed = latin_keys_to_arabic("save");
    EXPECT_EQ(choose_query_text(typed, b.index), "save");
    EXPECT_EQ(ids(b, typed).front(), "file.save");
    // An exact hit of the typed text wins over the other layout's reading.
    EXPECT_EQ(choose_query_text("merge", b.index), "merge");
}

TEST(UniversalSearch, RecentListDropdownAndChoices) {
    std::vector<std::string> recents;
    for (int i = 0; i < 17; ++i) push_recent(recents, "id" + std::to_string(i));
    EXPECT_EQ(recents.size(), 16U);
    EXPECT_EQ(recents.front(), "id16");
    EXPECT_EQ(recents.back(), "id1");
    push_recent(recents, "id5");
    EXPECT_EQ(recents.front(), "id5");
    EXPECT_EQ(std::count(recents.begin(), recents.end(), "id5"), 1);

    EXPECT_EQ(clamp_selected(7, 3), 2U);
    EXPECT_EQ(clamp_selected(7, 0), 0U);

    const Rect avail{0, 50, 1000, 800};
    const Rect field{600, 10, 800, 40};
    auto ltr = dropdown_rect(avail, field, false, 3, 2);
    EXPECT_EQ(ltr, (Rect{300, 44, 800, 44 + 232}));
    auto rtl = dropdown_rect(avail, field, true, 3, 2);
    EXPECT_EQ(rtl.x0, 496);  // clamped to available right − width − 4
    auto tiny = dropdown_rect(Rect{0, 0, 10, 60}, field, false, 40, 4);
    EXPECT_EQ(tiny.width(), 1);
    EXPECT_EQ(tiny.height(), 48);

    const std::vector<std::string> keys{"scan", "edit"};
    auto c = classify_choice("tool:combine", keys, false);
    EXPECT_EQ(c.kind, SearchChoice::Kind::RunCommand);
    EXPECT_EQ(c.command, "page.combine");
    EXPECT_EQ(classify_choice("tool:scan", keys, false).kind, SearchChoice::Kind::OpenTool);
    EXPECT_EQ(classify_choice("tool:nope", keys, true).kind, SearchChoice::Kind::Nothing);
    EXPECT_EQ(classify_choice("panel:tags", keys, false).kind, SearchChoice::Kind::Nothing);
    c = classify_choice("panel:tags", keys, true);
    EXPECT_EQ(c.kind, SearchChoice::Kind::ChooseSidePanel);
    EXPECT_EQ(c.number, 8);
    EXPECT_EQ(classify_choice("panel:search", keys, true).command, "edit.advanced_search");
    c = classify_choice("setting:OCR", keys, false);
    EXPECT_EQ(c.number, 5);
    EXPECT_TRUE(c.ocr_page);
    EXPECT_TRUE(c.preference.empty());
    c = classify_choice("setting:Date format", keys, false);
    EXPECT_EQ(c.number, 2);
    EXPECT_EQ(c.preference, "Date format");
    EXPECT_EQ(classify_choice("file.save", keys, false).command, "file.save");
}

TEST(UniversalSearch, DocumentHitTitles) {
    EXPECT_EQ(collapse_white_space(" a \n\t b "), " a b ");
    EXPECT_EQ(document_hit_title(english(), 2, "some text"), "Page 3 · some text");
}

TEST(Palette, MatchingAndRanking) {
    EXPECT_EQ(find_in_text("Save As", "", false).score, 0U);
    EXPECT_EQ(find_in_text("Save As", "as", false).score, 5U);
    EXPECT_EQ(find_in_text("Save As", "sa", false).score, 0U);
    EXPECT_EQ(find_in_text("Save As", "svs", false).score, 100U);
    EXPECT_FALSE(find_in_text("Save As", "x", false).found);
    EXPECT_EQ(find_in_text("open the file", "file open", true).score, 0U);
    EXPECT_EQ(find_in_text("open the file", "file open", false).found, false);

    PaletteSources s;
    s.tool_detail = "Tool";
    s.commands = {{"file.open", "Open…", "Open…", "Ctrl+O", "folder-open", true},
                  {"file.save", "Save", "Save", "Ctrl+S", "save", true},
                  {"file.save_as", "Save as…", "Save as…", "Ctrl+Shift+S", "save", false},
                  {"x.sa", "Reopen", "Reopen", "Command", "", true},
                  {"doc.saver", "Keep", "Keep", "Command", "", true}};
    PaletteTool exp{"export", "Export a PDF", "Export a PDF", "upload", true, {}};
    exp.tasks = {{"Spreadsheet (.xlsx)", "Spreadsheet (.xlsx)", "sheet", "export.xlsx", false}};
    s.tools = {exp};
    auto all = rank_palette(s, "", false);
    ASSERT_EQ(all.size(), 7U);
    EXPECT_EQ(*all[0].command_id, "file.open");
    EXPECT_EQ(*all.back().command_id, "export.xlsx");  // unavailable after available at 0
    EXPECT_EQ(*all[5].command_id, "file.save_as");

    auto sa = rank_palette(s, "  SA ", false);
    ASSERT_GE(sa.size(), 3U);
    EXPECT_EQ(*sa[0].command_id, "file.save");
    EXPECT_EQ(*sa[1].command_id, "file.save_as");
    auto xlsx = rank_palette(s, "xlsx", false);
    ASSERT_EQ(xlsx.size(), 1U);
    EXPECT_EQ(*xlsx[0].tool_id, "export");
    EXPECT_EQ(xlsx[0].detail, "Export a PDF");

    EXPECT_EQ(palette_selection(4, "ab", "ab", 3, false, false), 2U);
    EXPECT_EQ(palette_selection(2, "ab", "ab", 3, true, false), 2U);
    EXPECT_EQ(palette_selection(2, "ab", "abc", 3, false, false), 0U);
    EXPECT_EQ(palette_selection(0, "", "", 0, true, false), 0U);
    EXPECT_EQ(palette_selection(1, "", "", 4, false, true), 0U);
}

}  // namespace
}  // namespace desktop_ui::search
