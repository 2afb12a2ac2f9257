#pragma once
// The universal search box of the main window and its drop-down: the field
// (arrow keys, Enter, Escape), the grouped results under it (tools,
// commands, panels, settings, recent choices, hits in the active document)
// and what choosing one asks of the application.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "desktop-ui/control/widget_tree.h"
#include "desktop-ui/search/universal_search.h"

namespace desktop_ui {
class Translator;
}

namespace ui_imgui {

struct UniversalSearchMemory {
    std::string query;
    size_t selected = 0;
    std::optional<desktop_ui::search::Rect> field_rect;
    bool active = false;
    bool focus_request = false;
    bool submit = false;
    bool scroll_to_selected = false;
    std::optional<std::uint64_t> document;
    std::vector<std::string> recents;
    std::vector<desktop_ui::search::SearchEntry> entries;
    std::shared_ptr<const desktop_ui::search::SearchIndex> index;
    std::uint64_t signature = 0;
};

// The search has the keyboard: the frame, the view and the shortcuts leave keys alone.
inline bool universal_search_focused(const UniversalSearchMemory& m) {
    return m.active;
}

// Opens the search from the keyboard (Ctrl+Shift+K).
void request_universal_search(UniversalSearchMemory& m);

// The field, 100 to 260 points wide, in the window's top area.
void draw_search_field(UniversalSearchMemory& m, const desktop_ui::Translator& tr,
                       bool modal_pending, desktop_ui::WidgetTreeBuilder* tree);

struct SearchFrame {
    bool modal_pending = false;
    std::optional<std::uint64_t> active_document;
    bool right_to_left = false;
    const desktop_ui::search::SearchSources* sources = nullptr;
    std::string language;
    std::vector<std::string> tool_keys;
    std::vector<std::string> document_hits;          // titles of the active document's hits
    std::optional<std::pair<size_t, size_t>> pages;  // searched s of p pages, while incomplete
};

struct SearchOutcome {
    std::optional<desktop_ui::search::SearchChoice> choice;
    std::optional<size_t> document_hit;
    bool wants_text = false;  // the active tab should extract its page text
};

SearchOutcome show_universal_search(UniversalSearchMemory& m, const SearchFrame& frame,
                                    const desktop_ui::Translator& tr,
                                    desktop_ui::WidgetTreeBuilder* tree);

}  // namespace ui_imgui
