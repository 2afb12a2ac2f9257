#include "desktop-ui/panels/view_shortcuts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace desktop_ui {
namespace {

// Records the view operations the shortcuts ask for.
struct Recorder {
    std::vector<std::string> calls;
    ViewOperations ops() {
        ViewOperations o;
        o.go_to_page = [this](DocView& v, std::uint64_t p) {
            calls.push_back("go " + std::to_string(p));
            v.current_page = std::min(p, v.page_count - 1);
        };
        o.history_step = [this](DocView&, bool f) { calls.push_back(f ? "forward" : "back"); };
        o.zoom_step = [this](DocView&, bool in) { calls.push_back(in ? "zoom in" : "zoom out"); };
        o.set_zoom_at = [this](DocView&, float z, float x, float y) {
            calls.push_back("zoom " + std::to_string(int(z * 100)) + " at " +
                            std::to_string(int(x)) + "," + std::to_string(int(y)));
        };
        o.reveal_find_hit = [this](DocView&, std::uint64_t p) {
            calls.push_back("reveal " + std::to_string(p));
        };
        o.scroll_by = [this](DocView&, float d) {
            calls.push_back("scroll " + std::to_string(int(d)));
        };
        o.set_grid_zoom_target = [this](DocView&, float t) {
            calls.push_back("grid " + std::to_string(int(t * 100)));
        };
        o.clear_object_selection = [this](DocView&) { calls.push_back("deselect"); };
        return o;
    }
};

ViewKeyPress ctrl(ViewKey k, bool shift = false) {
    return {k, true, shift, false};
}
ViewKeyPress plain(ViewKey k) {
    return {k, false, false, false};
}

DocView view_of(std::uint64_t pages) {
    DocView v;
    v.page_count = pages;
    v.viewport_height = 600;
    return v;
}

TEST(ViewShortcuts, FindWorksEvenWithAFocusedField) {
    DocView v = view_of(5);
    Recorder r;
    document_view_shortcuts(v, {ctrl(ViewKey::F), plain(ViewKey::Home)}, {true, false, false},
                            r.ops());
    EXPECT_TRUE(v.find_open);
    EXPECT_TRUE(v.find_focus_request);
    EXPECT_TRUE(r.calls.empty());  // Home waits while a field has the focus
}

TEST(ViewShortcuts, RotationIsNotAlsoAZoom) {
    DocView v = view_of(5);
    Recorder r;
    document_view_shortcuts(v, {ctrl(ViewKey::Plus, true)}, {}, r.ops());
    EXPECT_EQ(v.rotation, 90);
    EXPECT_TRUE(r.calls.empty());
    document_view_shortcuts(v, {ctrl(ViewKey::Minus, true)}, {}, r.ops());
    EXPECT_EQ(v.rotation, 0);
    document_view_shortcuts(v, {ctrl(ViewKey::Equals)}, {}, r.ops());
    EXPECT_EQ(r.calls, std::vector<std::string>{"zoom in"});
}

TEST(ViewShortcuts, OrganiseModeZoomsTheGridOnly) {
    DocView v = view_of(5);
    v.organize = true;
    v.grid_zoom = 2;
    v.viewport_rect = {0, 0, 800, 600};
    Recorder r;
    document_view_shortcuts(v, {ctrl(ViewKey::Plus), ctrl(ViewKey::One), ctrl(ViewKey::Two)}, {},
                            r.ops());
    EXPECT_EQ(r.calls, (std::vector<std::string>{"grid 250", "zoom 100 at 400,300"}));
    EXPECT_EQ(v.fit_mode, FitMode::Width);
}

TEST(ViewShortcuts, FindHitsWrapAround) {
    DocView v = view_of(9);
    v.find_open = true;
    for (std::uint64_t p = 0; p < 5; ++p) v.find_hits.push_back({p, 0, 1});
    Recorder r;
    document_view_shortcuts(v, {ctrl(ViewKey::G)}, {}, r.ops());
    EXPECT_EQ(v.find_current, 1u);
    v.find_current.reset();
    document_view_shortcuts(v, {ctrl(ViewKey::G, true)}, {}, r.ops());
    EXPECT_EQ(v.find_current, 4u);
    v.find_hits.clear();
    v.find_current.reset();
    document_view_shortcuts(v, {ctrl(ViewKey::G)}, {}, r.ops());
    EXPECT_FALSE(v.find_current);
}

TEST(ViewShortcuts, EscapeDeselectsBeforeClosingFind) {
    DocView v = view_of(5);
    v.find_open = true;
    v.find_hits.push_back({1, 0, 1});
    Recorder r;
    document_view_shortcuts(v, {plain(ViewKey::Escape)}, {false, true, false}, r.ops());
    EXPECT_EQ(r.calls, std::vector<std::string>{"deselect"});
    EXPECT_TRUE(v.find_open);
    document_view_shortcuts(v, {plain(ViewKey::Escape)}, {}, r.ops());
    EXPECT_FALSE(v.find_open);
    EXPECT_TRUE(v.find_hits.empty());
}

TEST(ViewShortcuts, ArrowLeftFlipsBackByTheLayout) {
    DocView v = view_of(10);
    v.layout = view::PageLayout::TwoUp;
    v.two_up_cover = true;
    v.current_page = 4;
    Recorder r;
    document_view_shortcuts(v, {plain(ViewKey::Left)}, {}, r.ops());
    EXPECT_EQ(r.calls.front(), "go 1");
}

TEST(ViewShortcuts, ArrowsScrollOrFlip) {
    Recorder r;
    DocView v = view_of(5);
    document_view_shortcuts(v, {plain(ViewKey::Down), plain(ViewKey::PageDown)}, {}, r.ops());
    EXPECT_EQ(r.calls, (std::vector<std::string>{"scroll 40", "scroll 560"}));
    // Page by page, the bottom of the page showing: Arrow Down turns the page.
    r.calls.clear();
    v.continuous = false;
    v.current_page = 1;
    v.scroll_edges = {1, view::EdgeState::No, true};
    document_view_shortcuts(v, {plain(ViewKey::Down)}, {}, r.ops());
    EXPECT_EQ(r.calls, std::vector<std::string>{"go 2"});
    // Not yet measured for the new page: the arrows only scroll.
    r.calls.clear();
    document_view_shortcuts(v, {plain(ViewKey::Down)}, {}, r.ops());
    EXPECT_EQ(r.calls, std::vector<std::string>{"scroll 40"});
}

}  // namespace
}  // namespace desktop_ui
