#include "desktop-ui/panels/interface_lookups.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace desktop_ui {
namespace {

TEST(InterfaceLookups, NamesAndTokens) {
    const std::vector<std::string> names{"a.b"};
    EXPECT_TRUE(name_in_or_under(names, "a.b"));
    EXPECT_TRUE(name_in_or_under(names, "a.b.c"));
    EXPECT_FALSE(name_in_or_under(names, "a.bc"));
    EXPECT_FALSE(name_in_or_under(names, "a"));
    const std::vector<std::string> da{"/Helv", "0", "Tf"};
    EXPECT_EQ(tf_token_position(da), 2u);
    EXPECT_EQ(tf_token_position(std::vector<std::string>{"g"}), std::nullopt);
    const std::vector<FieldWidgetRef> widgets{{"f", 0}, {"f", 1}};
    EXPECT_EQ(field_widget_position(widgets, {"f", 1}), 1u);
    const std::vector<std::uint64_t> ids{5, 7, 9};
    EXPECT_EQ(first_selected_position(ids, {9, 7}), 1u);
    EXPECT_EQ(first_selected_position(ids, {1}), std::nullopt);
}

TEST(InterfaceLookups, SamePageItemTolerance) {
    PageObject probe{1, "img", std::nullopt, {100.0, 0, 10, 10}};
    std::vector<PageObject> objects{{1, "img", std::nullopt, {100.01, 0, 10, 10}},
                                    {1, "img", std::string("t"), {100.0, 0, 10, 10}},
                                    {1, "img", std::nullopt, {100.009, 0, 10, 10}}};
    auto hit = find_same_page_item(objects, 0, probe);
    ASSERT_TRUE(hit);
    EXPECT_EQ(*hit, std::make_pair(std::size_t{2}, std::size_t{3}));
    EXPECT_EQ(find_same_page_item(objects, 3, probe), std::nullopt);
}

TEST(InterfaceLookups, ScreenBoundsOfNothingContainsNothing) {
    auto map = [](const std::array<float, 4>& r) {
        return view::ScreenRect{r[0], r[1], r[2], r[3]};
    };
    const auto none = items_screen_bounds({}, map);
    EXPECT_FALSE(none.min_x <= 0 && 0 <= none.max_x);
    std::vector<PageObject> objects{{0, "a", std::nullopt, {0, 0, 10, 10}},
                                    {0, "b", std::nullopt, {5, -5, 20, 8}}};
    EXPECT_EQ(items_screen_bounds(objects, map), (view::ScreenRect{0, -5, 20, 10}));
}

TEST(InterfaceLookups, OcrDownloadSize) {
    OcrCatalogue cat;
    cat.languages = {{"eng", 10, 4}, {"script/Latin", 1000, 1000}};
    cat.scripts = {{"Latin", 300, 200}};
    const std::vector<std::string> codes{"eng", "script/Latin", "xxx"};
    EXPECT_EQ(ocr_download_size(codes, cat, OcrQuality::Best), 310u);
    EXPECT_EQ(ocr_download_size(codes, cat, OcrQuality::Fast), 204u);
    cat.languages[0].best_size = std::numeric_limits<std::uint64_t>::max();
    EXPECT_EQ(ocr_download_size(codes, cat, OcrQuality::Best),
              std::numeric_limits<std::uint64_t>::max());
}

TEST(InterfaceLookups, CombineEntries) {
    const std::vector<CombineEntryView> entries{
        {1, 2, false, "", 5}, {2, 1, false, "", 5}, {3, 2, true, "", 5}, {4, 2, false, "", 1}};
    const PageSelectionParser parse = [](const CombineEntryView& e)
        -> tl::expected<std::pair<std::uint64_t, std::uint64_t>, std::string> {
        return std::make_pair(e.page_count, 0);
    };
    EXPECT_TRUE(combine_entry_selectable(entries, 1, parse));
    EXPECT_FALSE(combine_entry_selectable(entries, 2, parse));  // not loaded
    EXPECT_FALSE(combine_entry_selectable(entries, 3, parse));  // pending
    EXPECT_FALSE(combine_entry_selectable(entries, 4, parse));  // one page
    EXPECT_FALSE(combine_entry_selectable(entries, 9, parse));
}

TEST(InterfaceLookups, StemsAndStamps) {
    EXPECT_EQ(digital_id_file_stem("Signing key (work)!"), "Signing key _work__");
    EXPECT_EQ(digital_id_file_stem("Jos\xC3\xA9 \xD9\xA3"),
              "Jos\xC3\xA9 \xD9\xA3");  // accented letter, Arabic digit
    std::vector<std::size_t> order;
    for (std::size_t i = 17; i <= 21; ++i) order.push_back(i);
    for (std::size_t i = 12; i <= 16; ++i) order.push_back(i);
    for (std::size_t i = 0; i <= 11; ++i) order.push_back(i);
    EXPECT_EQ(stamp_for_tool_name(order, "stamp-completed"), 1u);
    EXPECT_EQ(stamp_for_tool_name(order, "stamp-SIGNHERE"), 15u);
    EXPECT_EQ(stamp_for_tool_name(order, "stamp-dynapproved"), 17u);
    EXPECT_EQ(stamp_for_tool_name(order, "stamp-approved"), 0u);
    EXPECT_EQ(stamp_for_tool_name(order, "stamp-nothing"), std::nullopt);
}

TEST(InterfaceLookups, SearchExactMatch) {
    const std::vector<SearchEntry> entries{{"Rotate pages", "Seiten drehen", {"turn"}}};
    auto lower = [](std::string_view s) {
        std::string o(s);
        for (char& c : o) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return o;
    };
    EXPECT_TRUE(search_exact_match(entries, "seiten drehen", lower));
    EXPECT_TRUE(search_exact_match(entries, "turn", lower));
    EXPECT_FALSE(search_exact_match(entries, "rotate", lower));
}

}  // namespace
}  // namespace desktop_ui
