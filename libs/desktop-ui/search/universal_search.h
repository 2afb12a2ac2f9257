#pragma once
// The data side of the universal search box: its searchable entries (tools,
// commands, side panels, preference settings), the query chosen for them
// (with the wrong-keyboard-layout rescue), the recent list, the drop-down's
// geometry and what choosing an entry means. Drawing lives in the drawing
// library; nothing here touches the toolkit.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "desktop-ui/search/search_index.h"

namespace desktop_ui {
class Translator;
}

namespace desktop_ui::search {

// Result groups, in drop-down order.
enum class SearchGroup : std::uint8_t {
    Tools = 0,
    Commands = 1,
    Panels = 2,
    Preferences = 4,
    Recent = 6
};

struct TextPair {
    std::string english;
    std::string translated;
};

struct SearchEntry {
    std::string id;  // "tool:"+key, "panel:"+key, "setting:"+label, or a command id
    TextPair label;
    TextPair detail;
    std::vector<std::string> aliases;
    std::string shortcut;
    bool enabled = true;
    SearchGroup group = SearchGroup::Tools;
};

// The pair (English, translated): the catalogue's command-id entry for `id`,
// else the translation of the text, else the text.
TextPair search_label_pair(const Translator& tr, std::string_view id, std::string_view english);

SearchEntry make_search_entry(const Translator& tr, std::string_view id, std::string_view label,
                              std::string_view detail, SearchGroup group, bool enabled);

// What the entry builder needs to know of the program, this frame.
struct SearchTool {
    std::string key;    // "combine", "export", ...
    std::string label;  // English
};
struct SearchCommand {
    std::string id;
    std::string label;  // English menu label (undo and redo carry their newest entry)
    std::optional<std::string> menu_title;  // the top-level menu that lists it
    std::optional<std::string> table_menu;  // the command table's own menu name
    std::string shortcut;                   // shown text, empty without one
    bool enabled = false;
};
struct SearchTask {  // a tool item that is not a command of the table
    std::string command_id;
    std::string label;
    std::string tool_label;
    bool available = false;
};
struct SearchSources {
    std::vector<SearchTool> tools;
    std::vector<SearchCommand> commands;
    std::vector<SearchTask> tasks;
    bool document_active = false;
    bool menu_bar_visible = true;
};

struct PanelEntry {
    std::string_view key;
    std::string_view label;
    std::uint8_t side_panel;  // 9 runs the advanced search instead
};
struct PreferenceEntry {
    std::string_view label;
    std::uint8_t section;
};
extern const PanelEntry kSearchPanels[11];
extern const PreferenceEntry kSearchPreferences[11];

// Entries in index order: tools, commands (but the palette's own command),
// tasks, panels, preferences.
std::vector<SearchEntry> build_search_entries(const SearchSources& sources, const Translator& tr);

// The index items of the entries (aliases as keywords, detail as category,
// group as kind).
std::vector<SearchItem> search_items(const std::vector<SearchEntry>& entries);

// The text to search: the typed query, or its other-layout reading when
// only that one names an entry exactly.
std::string choose_query_text(std::string_view query, const SearchIndex& index);

// Groups in drop-down order, flattened to entry positions.
std::vector<size_t> flatten_results(std::vector<ResultGroup> groups);

// Most recently chosen first, no duplicates, at most this many.
inline constexpr size_t kMaxSearchRecents = 16;
void push_recent(std::vector<std::string>& recents, std::string_view id);

// The row count the selection may point into.
size_t clamp_selected(size_t selected, size_t rows);

struct Rect {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float width() const { return x1 - x0; }
    float height() const { return y1 - y0; }
    bool operator==(const Rect&) const = default;
};

// Where the drop-down goes under the field.
Rect dropdown_rect(const Rect& available, const Rect& field, bool right_to_left, size_t rows,
                   size_t headers);

// What choosing an entry id asks for.
struct SearchChoice {
    enum class Kind : std::uint8_t {
        Nothing,
        RunCommand,       // through command availability (also tasks and the combine tool)
        OpenTool,         // a tool of the catalogue
        ChooseSidePanel,  // payload: side panel number
        Preferences,      // payload: section; `ocr_page` or the label as target
    };
    Kind kind = Kind::Nothing;
    std::string command;
    std::string tool;
    std::uint8_t number = 0;
    bool ocr_page = false;
    std::string preference;
};

SearchChoice classify_choice(std::string_view id, const std::vector<std::string>& tool_keys,
                             bool document_active);

// The drop-down title of a document hit: "Page {label} · snippet".
std::string document_hit_title(const Translator& tr, size_t page_index, std::string_view snippet);
// Every run of white space as one blank.
std::string collapse_white_space(std::string_view text);

class Signature;
// The signature of what the index is built from: the interface language,
// each command's enabled state and menu label, and the active document.
std::uint64_t search_index_signature(std::string_view language, const SearchSources& sources,
                                     std::optional<std::uint64_t> document);

// A stable 64-bit hash that signatures of cached work are built from.
class Signature {
  public:
    void add(std::string_view bytes);
    void add_byte(std::uint8_t b);
    void add_u64(std::uint64_t v);
    std::uint64_t value() const { return h_; }

  private:
    std::uint64_t h_ = 0xcbf29ce484222325ULL;
};

}  // namespace desktop_ui::search
