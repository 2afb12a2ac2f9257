#include "desktop-ui/app/list_walks.h"

#include <gtest/gtest.h>

namespace desktop_ui {
namespace {

const PreferenceSearchRow kRows[] = {
    {"Scroll speed", "سرعة التمرير", "wheel mouse", 1},
    {"Theme", "السمة", "dark light colour", 2},
    {"Speed up scroll", "", "", 3},
    {"Language", "اللغة", "arabic english", 4},
};

std::vector<std::uint8_t> sections(std::string_view search) {
    std::vector<std::uint8_t> out;
    for (const auto* row : matching_preference_rows(kRows, search)) out.push_back(row->section);
    return out;
}

TEST(ListWalks, PreferenceRows) {
    const struct {
        std::string_view search;
        std::vector<std::uint8_t> want;
    } cases[] = {
        {"", {}},
        {"   \t ", {}},
        {"scroll   speed", {1, 3}},
        {"speed scroll", {1, 3}},
        {"SCROLL", {1, 3}},
        {"التمرير", {1}},     // Arabic label only
        {"colour", {2}},      // keywords only
        {"theme wheel", {}},  // words from different rows
        {"lang", {4}},        // substring
    };
    for (const auto& c : cases) EXPECT_EQ(sections(c.search), c.want) << c.search;
}

TEST(ListWalks, CombinePositions) {
    // "2-4" selects three pages; anything else but "all" fails to parse.
    const PageRangeCounter count = [](std::string_view text,
                                      std::uint64_t pages) -> std::optional<std::size_t> {
        if (text == "2-4" && pages >= 4) return 3;
        if (text == "all") return static_cast<std::size_t>(pages);
        return std::nullopt;
    };
    const std::vector<CombinePageSource> entries{
        {7, "2-4", 10}, {8, "bad", 10}, {9, "all", 2}, {10, "all", 1}};
    using Out = std::vector<std::pair<std::uint64_t, std::size_t>>;
    EXPECT_EQ(combine_page_positions(entries, {}, count), Out{});
    EXPECT_EQ(combine_page_positions(entries, {8}, count), Out{});
    EXPECT_EQ(combine_page_positions(entries, {7}, count), (Out{{7, 0}, {7, 1}, {7, 2}}));
    EXPECT_EQ(combine_page_positions(entries, {9, 7, 8}, count),
              (Out{{7, 0}, {7, 1}, {7, 2}, {9, 0}, {9, 1}}));
}

}  // namespace
}  // namespace desktop_ui
