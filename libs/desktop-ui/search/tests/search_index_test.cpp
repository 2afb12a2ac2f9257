#include "desktop-ui/search/search_index.h"

#include <gtest/gtest.h>

#include "desktop-ui/search/command_aliases.h"
#include "desktop-ui/search/search_text.h"

namespace desktop_ui::search {
namespace {

SearchItem item(std::string id, std::string label, std::uint8_t kind = 1, bool enabled = true) {
    SearchItem it;
    it.id = std::move(id);
    it.label = label;
    it.label_localized = label;
    it.enabled = enabled;
    it.kind = kind;
    return it;
}

TEST(SearchIndex, TextScoreLandmarks) {
    struct Case {
        const char* q;
        const char* t;
        std::optional<int> score;
    };
    const Case kCases[] = {
        {"brush tool", "brush tool", 10000},
        {"bru", "brush tool", 7993},
        {"br to", "brush tool", 5995},
        {"sh to", "brush tool", 3995},
        {"btl", "brush tool", 1986},
        {"xyz", "brush tool", std::nullopt},
        {"a", "", std::nullopt},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(text_score(c.q, c.t), c.score) << c.q << " / " << c.t;
    }
}

TEST(SearchIndex, KeywordsVocabularyAndCategories) {
    SearchIndex index({item("prefs", "Preferences"), item("x", "Something")});
    auto groups = index.search("options", 5, {});
    ASSERT_EQ(groups.size(), 1U);
    EXPECT_EQ(groups[0].hits[0], (SearchHit{0, 9300}));
    groups = index.search("إعدادات", 5, {});
    ASSERT_FALSE(groups.empty());
    EXPECT_EQ(groups[0].hits[0], (SearchHit{0, 9300}));

    auto kw = item("k", "Zed");
    kw.keywords = {"merge"};
    kw.category = "Pages";
    SearchIndex index2({kw});
    EXPECT_EQ(index2.search("merge", 5, {})[0].hits[0].score, 9600);
    EXPECT_EQ(index2.search("pages", 5, {})[0].hits[0].score, 3333);
}

TEST(SearchIndex, LimitRecentsAndLongQueries) {
    SearchIndex index({item("A", "Alpha"), item("B", "Beta"), item("C", "Gamma")});
    EXPECT_TRUE(index.search("alpha", 0, {}).empty());
    auto groups = index.search(" ,. ", 5, {"A", "B", "A", "nope", "C"});
    ASSERT_EQ(groups.size(), 1U);
    EXPECT_EQ(groups[0].kind, kRecentKind);
    EXPECT_EQ(groups[0].hits, (std::vector<SearchHit>{{0, 120}, {1, 119}, {2, 118}}));
    EXPECT_TRUE(index.search("", 5, {"nope"}).empty());
    EXPECT_TRUE(index.search(std::string(513, 'a'), 5, {}).empty());
    SearchIndex long_label({item("L", std::string(512, 'a'))});
    EXPECT_FALSE(long_label.search(std::string(512, 'a'), 5, {}).empty());
}

TEST(SearchIndex, RescueBonusPenaltyAndOrdering) {
    SearchIndex index({item("save", "Save")});
    const auto typed = latin_keys_to_arabic("save");
    auto groups = index.search(typed, 5, {});
    ASSERT_EQ(groups.size(), 1U);
    EXPECT_EQ(groups[0].hits[0].score, 9800);

    SearchIndex pair({item("off", "Print", 1, false), item("on", "Print", 1, true)});
    groups = pair.search("print", 5, {});
    EXPECT_EQ(groups[0].hits, (std::vector<SearchHit>{{1, 10000}, {0, 9400}}));

    std::vector<std::string> recents(130, "zz");
    recents[119] = "on";
    groups = pair.search("print", 5, recents);
    EXPECT_EQ(groups[0].hits[0].score, 10001);
    recents[119] = "zz";
    recents[120] = "on";
    EXPECT_EQ(pair.search("print", 5, recents)[0].hits[0].score, 10000);

    // Groups ordered by their best score, then kind.
    SearchIndex kinds({item("a", "Brush tool", 0), item("b", "Bru", 2)});
    groups = kinds.search("bru", 5, {});
    ASSERT_EQ(groups.size(), 2U);
    EXPECT_EQ(groups[0].kind, 2);
    EXPECT_EQ(groups[1].kind, 0);
}

TEST(CommandAliases, RowsById) {
    const std::vector<std::string> combine{"tool:combine", "merge",     "combine",
                                           "دمج",          "دمج ملفات", "دمج الملفات"};
    EXPECT_EQ(entry_aliases("tool:combine"), combine);
    EXPECT_EQ(entry_aliases("page.combine").size(), combine.size());
    EXPECT_EQ(entry_aliases("optimize.advanced").size(), 6U);
    EXPECT_EQ(entry_aliases("tool:edit"), std::vector<std::string>{"tool:edit"});
    EXPECT_EQ(entry_aliases("Page.rotate").size(), 1U);
    EXPECT_EQ(entry_aliases(" page.rotate").size(), 1U);
    EXPECT_EQ(entry_aliases("page.rotate").size(), 5U);
    EXPECT_EQ(entry_aliases("# Product-local command IDs<TAB>English and logical Arabic aliases, "
                            "separated by |.")
                  .size(),
              1U);
}

}  // namespace
}  // namespace desktop_ui::search
