#pragma once
// The fixed catalogue of tools behind the All tools panel, the home page's
// recommended cards and the tool search: each tool's id, label, icon, colour
// and state, what a row of the list shows, and opening a tool.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "desktop-ui/search/universal_search.h"

namespace desktop_ui {
struct AppState;
}

namespace desktop_ui {

enum class ToolStatus : std::uint8_t { Available, Planned, Optional };

struct ToolSpec {
    ToolStatus status = ToolStatus::Available;
    std::string_view milestone;  // planned tools: "M7"
    std::string_view id;
    std::string_view label;  // English
    std::string_view icon;
    std::string_view note;     // badge text; only the AI tool has one
    std::uint32_t colour = 0;  // 0xRRGGBB, shown opaque
    // The first entries of the tool's first section, for the home page's
    // recommended cards (only those tools carry them).
    std::array<std::string_view, 3> preview{};
};

inline constexpr std::size_t kShortToolList = 14;
inline constexpr std::array<std::string_view, 5> kRecommendedTools = {"organize", "comment", "form",
                                                                      "edit", "protect"};

std::span<const ToolSpec> tool_catalogue_list();
// The tool with the id, or null.
const ToolSpec* tool_catalogue(std::string_view id);

// The rows of the list: the first fourteen, or all when expanded.
std::span<const ToolSpec> all_tools_rows(bool expanded);
// "View more" or "View less" (translated).
std::string all_tools_link(bool expanded);

// "Planned · M7" (translated), shown while a planned tool's row is hovered.
std::string planned_label(const ToolSpec& tool);
// The row's hover text; a cut label puts the full label in front.
std::string tool_row_hover_text(const ToolSpec& tool, bool label_cut);

// The catalogue as the universal search and the palette take it.
std::vector<search::SearchTool> search_tools();

// A click on a row of the list opens the tool, whatever its state: the
// tools panel shows that tool's panel, and the active tab shows its page grid
// exactly when the tool is "organize".
void open_catalogue_tool(AppState& state, std::string_view id);

// The panel shows a tool's panel while it has a tool chosen; an id that names
// no catalogue tool is dropped and the list comes back.
const ToolSpec* chosen_catalogue_tool(AppState& state);

// The card's entry line: the preview entries (translated) joined by " · ".
std::string tool_card_entries(const ToolSpec& tool);

}  // namespace desktop_ui
