#include "desktop-ui/menus/tab_actions.h"

#include <gtest/gtest.h>

namespace desktop_ui::menus {
namespace {

void add_doc(AppState& s, DocId id, std::optional<std::string> path, bool modified = false) {
    AppDocument d;
    d.id = id;
    d.doc.path = std::move(path);
    d.doc.modified = modified;
    s.documents.push_back(std::move(d));
    DocView v;
    v.doc_id = id;
    s.tabs.push_back(std::move(v));
}

TEST(TabActions, ClosingRemembersFilesAndFixesTheSelection) {
    AppState s;
    add_doc(s, 1, "/a.pdf");
    add_doc(s, 2, std::nullopt);
    add_doc(s, 3, "/c.pdf");
    s.active_tab = 2;
    std::vector<std::string> closed;
    std::vector<DocId> dropped;
    TabServices services;
    services.drop_snapshot = [&](AppState&, DocId d) { dropped.push_back(d); };

    close_tab(s, 0, closed, services);  // left of the selected one
    EXPECT_EQ(s.active_tab, 1U);
    EXPECT_EQ(s.tabs[1].doc_id, 3U);
    EXPECT_EQ(closed, std::vector<std::string>{"/a.pdf"});
    EXPECT_EQ(s.documents.size(), 2U);
    close_tab(s, 0, closed, services);  // never saved: not remembered
    EXPECT_EQ(closed.size(), 1U);
    close_tab(s, 0, closed, services);
    EXPECT_FALSE(s.active_tab);
    EXPECT_EQ(dropped, (std::vector<DocId>{1, 2, 3}));
    close_tab(s, 5, closed, services);  // past the tabs: nothing
}

TEST(TabActions, UnsavedTabsWaitForThePromptAndReopenSelectsOpenTabs) {
    AppState s;
    add_doc(s, 1, "/a.pdf", true);
    add_doc(s, 2, "/b.pdf");
    s.active_tab = 0;
    std::vector<std::string> closed{"/b.pdf"};
    std::vector<std::string> opened;
    TabServices services;
    services.open_path = [&](AppState&, std::string_view p) { opened.emplace_back(p); };
    apply_tab_action(s, {TabAction::Kind::CloseTab, 1}, closed, services);
    EXPECT_EQ(s.tabs.size(), 2U);
    ASSERT_TRUE(s.close_prompt);
    EXPECT_EQ(s.close_prompt->tab, 0U);

    apply_tab_action(s, {TabAction::Kind::ReopenClosedTab, 0}, closed, services);
    EXPECT_EQ(s.active_tab, 1U);
    EXPECT_TRUE(closed.empty());
    closed = {"/gone.pdf"};
    apply_tab_action(s, {TabAction::Kind::ReopenClosedTab, 0}, closed, services);
    EXPECT_EQ(opened, std::vector<std::string>{"/gone.pdf"});
    EXPECT_EQ(closed.size(), 1U);  // the open runs in the background: the entry stays

    apply_tab_action(s, {TabAction::Kind::RevealInFileManager, 2}, closed, services);
    EXPECT_EQ(s.status, "The file no longer exists");
}

}  // namespace
}  // namespace desktop_ui::menus
