#include "desktop-ui/panels/tool_catalogue_model.h"

#include <gtest/gtest.h>

#include <set>

namespace desktop_ui {
namespace {

TEST(ToolCatalogue, ShortAndFullListsWithUniqueIds) {
    const auto short_list = all_tools_rows(false);
    ASSERT_EQ(short_list.size(), 14u);
    EXPECT_EQ(short_list.front().label, "Export a PDF");
    EXPECT_EQ(short_list.back().label, "Use a certificate");
    EXPECT_EQ(all_tools_rows(true).size(), 23u);
    EXPECT_EQ(all_tools_link(false), "View more");
    EXPECT_EQ(all_tools_link(true), "View less");
    std::set<std::string_view> ids;
    for (const auto& tool : tool_catalogue_list()) ids.insert(tool.id);
    EXPECT_EQ(ids.size(), 23u);
    for (auto id : kRecommendedTools) ASSERT_NE(tool_catalogue(id), nullptr) << id;
    EXPECT_EQ(tool_catalogue("nope"), nullptr);
    const auto searchable = search_tools();
    ASSERT_EQ(searchable.size(), 23u);
    EXPECT_EQ(searchable[5].key, "organize");
    EXPECT_EQ(searchable[5].label, "Organize pages");
}

TEST(ToolCatalogue, RowTexts) {
    const ToolSpec& edit = *tool_catalogue("edit");
    EXPECT_EQ(planned_label(edit), "Planned \u00B7 M7");
    EXPECT_EQ(tool_row_hover_text(edit, false),
              "Planned for milestone M7 \u2014 open to see what it will include");
    const ToolSpec& ai = *tool_catalogue("ai");
    EXPECT_EQ(ai.note, "Optional");
    EXPECT_EQ(tool_row_hover_text(ai, false), "Optional: needs an AI provider you configure");
    EXPECT_EQ(tool_row_hover_text(*tool_catalogue("export"), true),
              "Export a PDF \u2014 Available");
    EXPECT_EQ(tool_card_entries(*tool_catalogue("protect")),
              "Protect with password \u00B7 Remove hidden information");
}

}  // namespace
}  // namespace desktop_ui
