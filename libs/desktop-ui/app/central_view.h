#pragma once
// What fills the window's central area each frame, decided apart from the
// drawing so that the frame only dispatches on the answer.

#include <cstdint>

namespace desktop_ui {

struct AppState;

enum class CentralFill : std::uint8_t {
    DockWorkspace,  // the docking workspace draws the whole area, panels included
    DocumentTab,    // the document view draws the current tab
    CombineFiles,   // the combine-files view fills the area
    Home,           // the home view
    Nothing,
};

struct CentralFacts {
    bool reading_layout = false;  // the reading layout replaces the docking workspace
    bool document_tab_current = false;
    bool combine_open = false;
    bool combine_shown = false;
};

// The state's own facts; the reading-layout choice is the frame's, passed in.
CentralFacts central_facts(const AppState& state, bool reading_layout);

// The main central panel: outside the reading layout the docking workspace
// owns the area (it draws the document itself, as one of its panels).
CentralFill central_view(const CentralFacts& facts);

// The second central panel: the current document tab or nothing.
CentralFill document_only_view(const CentralFacts& facts);

enum class SidePanelLayout : std::uint8_t {
    Direct,             // the side panel host draws the content as it is
    RightAlignedChild,  // in a top-to-bottom child region, items aligned right
};

// The reading layout's side panel mirrors for a right-to-left interface.
SidePanelLayout reading_side_panel(bool right_to_left);

}  // namespace desktop_ui
