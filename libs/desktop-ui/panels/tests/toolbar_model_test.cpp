#include "desktop-ui/panels/toolbar_model.h"

#include <gtest/gtest.h>

namespace desktop_ui {
namespace {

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

TEST(ToolbarModel, PageEntryCommitsOrRevertsTheField) {
    DocView view;
    view.page_count = 6;
    view.current_page = 1;
    const std::vector<std::string> labels = {"i", "ii", "iii", "iv", "1", "2"};
    view.page_number_text = "IV";
    EXPECT_TRUE(commit_page_entry(view, labels));
    EXPECT_EQ(view.current_page, 3u);
    EXPECT_EQ(view.page_number_text, "4");
    view.page_number_text = "7";
    EXPECT_FALSE(commit_page_entry(view, labels));
    EXPECT_EQ(view.current_page, 3u);
    EXPECT_EQ(view.page_number_text, "4");  // reverted to the current page
}

TEST(ToolbarModel, PageDisplayButton) {
    DocView view;
    EXPECT_EQ(page_display_icon(view), "file-text");
    EXPECT_EQ(page_display_layout_name(view), "Single page");
    view.layout = PageLayoutKind::TwoUp;
    EXPECT_EQ(page_display_icon(view), "columns-2");
    EXPECT_EQ(page_display_layout_name(view), "Two-page view");
}

}  // namespace
}  // namespace desktop_ui
