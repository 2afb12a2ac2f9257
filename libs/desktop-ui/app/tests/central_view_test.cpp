#include "desktop-ui/app/central_view.h"

#include <gtest/gtest.h>

#include "desktop-ui/app/app_state.h"

namespace desktop_ui {
namespace {

TEST(CentralView, WhatFillsTheArea) {
    struct Case {
        CentralFacts facts;
        CentralFill central;
        CentralFill document_only;
    };
    const Case cases[] = {
        // Outside the reading layout the workspace draws everything, even with a current tab.
        {{false, true, true, true}, CentralFill::DockWorkspace, CentralFill::DocumentTab},
        {{false, false, false, false}, CentralFill::DockWorkspace, CentralFill::Nothing},
        {{true, true, true, true}, CentralFill::DocumentTab, CentralFill::DocumentTab},
        {{true, false, true, true}, CentralFill::CombineFiles, CentralFill::Nothing},
        // Combining open but hidden, or shown but closed, leaves the home view.
        {{true, false, true, false}, CentralFill::Home, CentralFill::Nothing},
        {{true, false, false, true}, CentralFill::Home, CentralFill::Nothing},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(central_view(c.facts), c.central);
        EXPECT_EQ(document_only_view(c.facts), c.document_only);
    }
}

TEST(CentralView, ATabWithoutItsDocumentIsNotACurrentDocument) {
    AppState state;
    EXPECT_FALSE(central_facts(state, true).document_tab_current);
    state.active_tab = 0;  // names no tab
    EXPECT_FALSE(central_facts(state, true).document_tab_current);
    state.combine_open = true;
    state.combine_showing = true;
    const CentralFacts facts = central_facts(state, true);
    EXPECT_TRUE(facts.reading_layout);
    EXPECT_EQ(central_view(facts), CentralFill::CombineFiles);
}

TEST(CentralView, ReadingSidePanelMirrorsForRightToLeft) {
    EXPECT_EQ(reading_side_panel(false), SidePanelLayout::Direct);
    EXPECT_EQ(reading_side_panel(true), SidePanelLayout::RightAlignedChild);
}

}  // namespace
}  // namespace desktop_ui
