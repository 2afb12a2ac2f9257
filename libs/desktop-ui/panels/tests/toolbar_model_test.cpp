#include "desktop-ui/panels/toolbar_model.h"

#include <gtest/gtest.h>

namespace desktop_ui {
namespace {

TEST(ToolbarModel, PageStepsPerArrangement) {
    struct Case {
        SpreadLayout layout;
        std::uint64_t from, next, previous;
    };
    const SpreadLayout single{};
    const SpreadLayout pairs{true, false};
    const SpreadLayout cover{true, true};
    const Case cases[] = {
        {single, 0, 1, 0}, {single, 5, 6, 4}, {pairs, 2, 4, 0},
        {pairs, 3, 4, 0},  {pairs, 1, 2, 0},  {pairs, 5, 6, 2},
        {cover, 0, 1, 0},  {cover, 1, 3, 0},  {cover, 2, 3, 0},
        {cover, 3, 5, 1},  {cover, 4, 5, 1},  {single, UINT64_MAX, UINT64_MAX, UINT64_MAX - 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(toolbar_next_page(c.from, c.layout), c.next) << c.from;
        EXPECT_EQ(toolbar_previous_page(c.from, c.layout), c.previous) << c.from;
    }
}

TEST(ToolbarModel, ZoomPercent) {
    EXPECT_EQ(zoom_percent_text(1.0f), "100%");
    EXPECT_EQ(zoom_percent_text(0.33f), "33%");
    EXPECT_EQ(zoom_percent_text(0.66f), "66%");
}

TEST(ToolbarModel, FitToggleAndRotationScrollToThePageTop) {
    DocView view;
    view.current_page = 4;
    for (auto [from, to] : {std::pair{FitMode::Width, FitMode::Page},
                            {FitMode::Page, FitMode::Width},
                            {FitMode::Height, FitMode::Width},
                            {FitMode::None, FitMode::Width}}) {
        view.fit_mode = from;
        view.scroll_request.reset();
        toggle_fit(view);
        EXPECT_EQ(view.fit_mode, to);
        EXPECT_EQ(view.scroll_request, (view::ScrollRequest{4, 0.0f}));
    }
    EXPECT_EQ(fit_toggle_icon(FitMode::Width), "maximize");
    EXPECT_EQ(fit_toggle_icon(FitMode::Height), "maximize-2");
    view.rotation = 270;
    view.scroll_request.reset();
    rotate_view_clockwise(view);
    EXPECT_EQ(view.rotation, 0);
    EXPECT_TRUE(view.scroll_request.has_value());
}

TEST(ToolbarModel, TypedPageEntries) {
    const std::vector<std::string> labels = {"i", "ii", "iii", "iv", "1", "2"};
    EXPECT_EQ(typed_page_target("iv", labels, 6), 3u);
    EXPECT_EQ(typed_page_target("IV", labels, 6), 3u);
    EXPECT_EQ(typed_page_target("1", labels, 6), 4u);  // the label wins over the number
    EXPECT_EQ(typed_page_target("6", labels, 6), 5u);
    EXPECT_EQ(typed_page_target("ii", labels, 1), std::nullopt);  // label past the page count

    struct Case {
        const char* text;
        std::optional<std::uint64_t> page;
    };
    const Case plain[] = {
        {" 7 ", 6},
        {"+7", 6},
        {"\u00A07\u2003", 6},
        {"10", 9},
        {"-7", std::nullopt},
        {"7.0", std::nullopt},
        {"0", std::nullopt},
        {"11", std::nullopt},
        {"", std::nullopt},
        {"+", std::nullopt},
        {"99999999999999999999999", std::nullopt},
        {"\u22127", std::nullopt},
    };
    for (const auto& c : plain) EXPECT_EQ(typed_page_target(c.text, {}, 10), c.page) << c.text;
}

}  // namespace
}  // namespace desktop_ui
