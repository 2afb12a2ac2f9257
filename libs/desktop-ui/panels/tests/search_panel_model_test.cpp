#include "desktop-ui/panels/search_panel_model.h"

#include <gtest/gtest.h>

#include "desktop-ui/panels/attachments_model.h"

namespace desktop_ui {
namespace {

kv::render::PageText page_of(const std::string& text, std::size_t newline_at = std::string::npos) {
    kv::render::PageText page;
    std::uint32_t line = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i == newline_at) ++line;
        if (text[i] == ' ') continue;
        page.chars.push_back({std::string(1, text[i]), {}, {}, {}});
        page.line_ids.push_back(line);
        page.space_before.push_back(i > 0 && text[i - 1] == ' ' ? 1 : 0);
    }
    return page;
}

TEST(SearchPanelModel, ProgressLine) {
    EXPECT_EQ(search_progress_text(0, 2, 5), "Searching… 2 of 5 pages");
    EXPECT_EQ(search_progress_text(4, 2, 5), "4 instances (searching… 2 of 5 pages)");
    EXPECT_EQ(search_progress_text(1, 5, 5), "1 instance");
    EXPECT_EQ(search_progress_text(0, 5, 5), "0 instances");
}

TEST(SearchPanelModel, RowsGroupedByPageWithContext) {
    const auto p2 = page_of("the cat sat on the mat", 8);
    const auto p5 = page_of("cat");
    const std::vector<view::FindHit> hits = {{1, 3, 6}, {1, 14, 17}, {4, 0, 3}, {6, 0, 1}};
    const auto rows =
        search_result_rows(hits, 2, [&](std::uint64_t page) -> const kv::render::PageText* {
            if (page == 1) return &p2;
            if (page == 4) return &p5;
            return nullptr;  // page 7's text is not at hand
        });
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(std::get<SearchPageHeading>(rows[0]).text, "Page 2");
    const auto& first = std::get<SearchHitRow>(rows[1]);
    EXPECT_EQ(first.before, "\u2026the ");
    EXPECT_EQ(first.match, "cat");
    EXPECT_EQ(first.after, " sat on the mat\u2026");  // the line break became one blank
    EXPECT_EQ(std::get<SearchHitRow>(rows[2]).hit, 1u);
    EXPECT_EQ(std::get<SearchPageHeading>(rows[3]).text, "Page 5");
    const auto& only = std::get<SearchHitRow>(rows[4]);
    EXPECT_EQ(only.before, "\u2026");  // a hit at the page start
    EXPECT_EQ(only.after, "\u2026");
    EXPECT_TRUE(only.current);
    EXPECT_EQ(page_text_range(p2, 0, 99), "the cat\nsat on the mat");
}

TEST(AttachmentsModel, DetailsButtonsAndSaveNames) {
    const std::vector<std::string> labels = {"i", "ii", "iii"};
    EXPECT_EQ(attachment_details(512, std::nullopt, labels, std::nullopt), "512 bytes");
    EXPECT_EQ(attachment_details(1536, 2, labels, std::string("Notes")),
              "1.5 KB  \u00B7  on page iii  \u00B7  Notes");
    EXPECT_EQ(attachment_details(3355443, 7, labels, std::nullopt), "3.2 MB  \u00B7  on page ?");
    EXPECT_EQ(attachment_details(std::nullopt, std::nullopt, labels, std::nullopt), "");
    EXPECT_TRUE(attachment_opens_in_tab("REPORT.PDF"));
    EXPECT_FALSE(attachment_opens_in_tab("report.docx"));

    struct Case {
        const char* name;
        const char* want;
    };
    const Case cases[] = {
        {"a/b:c?.pdf", "a_b_c_.pdf"},    {"con.txt", "_con.txt"},    {"COM1", "_COM1"},
        {"lpt\u00B9.x", "_lpt\u00B9.x"}, {"COM10.txt", "COM10.txt"}, {"\u202Egnp.exe", "gnp.exe"},
        {"\x01\x1f", "attachment"},      {"", "attachment"},         {"CONSOLE.pdf", "CONSOLE.pdf"},
    };
    for (const auto& c : cases) EXPECT_EQ(clean_attachment_file_name(c.name), c.want) << c.name;
}

}  // namespace
}  // namespace desktop_ui
