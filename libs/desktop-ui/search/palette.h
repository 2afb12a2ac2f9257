#pragma once
// The command palette's ranking: every command of the table, every tool of
// the catalogue and every catalogue-only task matched against the typed
// query, best twelve kept; and the selection that survives frames only while
// the query stays the same.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace desktop_ui::search {

// Found flag and score (lower is better) of a trimmed, lower-cased query in
// a text.
struct TextFind {
    bool found = false;
    std::uint32_t score = 0;
};
TextFind find_in_text(std::string_view text, std::string_view query, bool right_to_left);

// Trimmed and lower-cased, once per frame.
std::string palette_query(std::string_view typed);

struct PaletteEntry {
    std::uint32_t score = 0;
    std::string label;
    std::string detail;
    std::string icon;
    std::optional<std::string> tool_id;
    std::optional<std::string> command_id;
    bool available = false;
};

struct PaletteCommand {
    std::string id;
    std::string label;          // translated (operation label of the menu label)
    std::string english_label;  // menu label
    std::string detail;         // translated shortcut, menu title, or "Command"
    std::string icon;
    bool enabled = false;
};
struct PaletteTask {
    std::string label;  // translated
    std::string english_label;
    std::string icon;
    std::string command_id;
    bool available = false;
};
struct PaletteTool {
    std::string id;
    std::string label;  // translated
    std::string english_label;
    std::string icon;
    bool available = false;
    std::vector<PaletteTask> tasks;  // only tasks whose command is no table row
};
struct PaletteSources {
    std::vector<PaletteCommand> commands;
    std::vector<PaletteTool> tools;
    std::string tool_detail;  // translated "Tool"
};

inline constexpr size_t kPaletteRows = 12;

std::vector<PaletteEntry> rank_palette(const PaletteSources& sources, std::string_view typed_query,
                                       bool right_to_left);

// The selection of this frame: the stored one while the stored query is the
// current one, else 0; limited to the list; moved by one arrow press.
size_t palette_selection(std::optional<size_t> stored, std::string_view stored_query,
                         std::string_view query, size_t entries, bool down, bool up);

}  // namespace desktop_ui::search
