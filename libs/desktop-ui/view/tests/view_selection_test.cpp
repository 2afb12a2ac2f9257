#include "desktop-ui/view/view_selection.h"

#include <gtest/gtest.h>

#include "desktop-ui/view/tests/view_fixtures.h"

namespace desktop_ui::view {
namespace {

using testing::pages_of;

std::shared_ptr<kv::render::PageText> text_of(std::string_view letters, float y0 = 100) {
    auto text = std::make_shared<kv::render::PageText>();
    float x = 0;
    for (char c : letters) {
        kv::render::TextChar ch;
        ch.text = std::string(1, c);
        ch.box = {x, y0, x + 5, y0 + 10};
        x += 5;
        text->chars.push_back(ch);
        text->line_ids.push_back(0);
        text->space_before.push_back(0);
    }
    text->width = 612;
    text->height = 792;
    return text;
}

TEST(SelectionTest, ClicksWithShiftAndCtrl) {
    DocView view = new_document_view(1, pages_of(10), DefaultView{});
    view.page_select_anchor = 7;
    click_page(view, 3, {.shift = true}, false);
    EXPECT_EQ(view.selected_pages, (std::set<std::uint64_t>{3, 4, 5, 6, 7}));
    click_page(view, 9, {.shift = true}, false);
    EXPECT_EQ(view.selected_pages, (std::set<std::uint64_t>{7, 8, 9}));
    click_page(view, 8, {.command = true}, false);
    EXPECT_EQ(view.selected_pages, (std::set<std::uint64_t>{7, 9}));

    view.selected_pages.clear();
    view.current_page = 2;
    click_page(view, 5, {.command = true}, true);
    EXPECT_EQ(view.selected_pages, (std::set<std::uint64_t>{2, 5}));
    click_page(view, 10, {}, false);  // beyond the last page
    EXPECT_EQ(view.selected_pages, (std::set<std::uint64_t>{2, 5}));
    click_page(view, 4, {}, false);
    EXPECT_EQ(view.selected_pages, (std::set<std::uint64_t>{4}));
    EXPECT_EQ(view.current_page, 2u);

    select_pages(view, {9, 2, 40});
    EXPECT_EQ(view.selected_pages, (std::set<std::uint64_t>{2, 9}));
    EXPECT_EQ(view.current_page, 2u);
}

TEST(SelectionTest, SelectAllTakesPagesOrTheCurrentPageText) {
    DocView view = new_document_view(1, pages_of(4), DefaultView{});
    EXPECT_FALSE(select_all(view));
    view.page_texts[0] = text_of("hello");
    EXPECT_TRUE(select_all(view));
    EXPECT_EQ(selected_text(view), "hello");
    ASSERT_TRUE(selection_highlight_rects(view, pages_of(4)));

    view.organize = true;
    view.current_page = 1;
    EXPECT_TRUE(select_all(view));
    EXPECT_EQ(view.selected_pages.size(), 4u);
    EXPECT_EQ(view.page_select_anchor, 1u);
}

TEST(SelectionTest, FindSearchesCachedTextsFromTheCurrentPage) {
    DocView view = new_document_view(1, pages_of(10), DefaultView{});
    view.page_texts[1] = text_of("abc", 40);
    view.page_texts[4] = text_of("xabcx");
    view.page_texts[8] = text_of("abcabc", 400);
    view.find_query = "abc";
    find_in_view(view);  // closed: nothing happens
    EXPECT_TRUE(view.find_searched.empty());

    view.find_open = true;
    view.current_page = 5;
    find_in_view(view);
    ASSERT_EQ(view.find_hits.size(), 4u);
    EXPECT_EQ(view.find_hits[0], (FindHit{1, 0, 3}));
    EXPECT_EQ(view.find_hits[3], (FindHit{8, 3, 6}));
    EXPECT_EQ(view.find_current, 2u);
    ASSERT_TRUE(view.scroll_request);
    EXPECT_EQ(view.scroll_request->page, 8u);
    EXPECT_FLOAT_EQ(view.scroll_request->fraction, (400.0f - 60) / 792);
    EXPECT_EQ(view.current_page, 8u);

    view.current_page = 9;
    find_in_view(view);
    EXPECT_EQ(view.find_current, 0u);
    EXPECT_FLOAT_EQ(view.scroll_request->fraction, 0.0f);  // near the top: clamped

    view.find_query = "   ";
    find_in_view(view);
    EXPECT_TRUE(view.find_hits.empty());
    EXPECT_FALSE(view.find_current);
}

}  // namespace
}  // namespace desktop_ui::view
