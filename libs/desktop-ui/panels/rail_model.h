#pragma once
// The side-panel rail and the inspector's switching rules: which buttons the
// rail shows, what each panel's header title and count are, which panels mark
// that the document has content for them, and how a click, the header's
// Close or a newly opened document change the active side panel.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "desktop-ui/workspace_mode.h"

namespace desktop_ui {

// The counts and content marks of the document in the active tab, read from
// its structure record each frame.
struct PanelContent {
    std::uint64_t top_level_comments = 0;
    std::uint64_t bookmarks = 0;  // top-level bookmarks
    std::uint64_t pages = 0;
    std::uint64_t fields = 0;
    std::uint64_t layers = 0;
    std::uint64_t attachments = 0;
    std::uint64_t signed_signatures = 0;
    // Differences of a comparison loaded for this document.
    std::optional<std::uint64_t> compare_differences;
};

struct RailButtonSpec {
    SidePanel kind = SidePanel::Comments;
    std::string_view icon;
    std::string_view hover;  // English, translated when drawn
};

// The rail's buttons, top to bottom. Accessibility only once the checker has
// a result for this document; Search and Compare never have a button.
std::vector<RailButtonSpec> rail_buttons(bool accessibility_result);

std::string_view panel_icon(SidePanel kind);
// The header title (English).
std::string_view panel_title(SidePanel kind);
// The count the header shows after the title, when the kind has one.
std::optional<std::uint64_t> panel_count(SidePanel kind, const PanelContent& content);
// Whether the rail marks the kind's button with a content dot.
bool panel_has_content(SidePanel kind, const PanelContent& content);

// A panel counts as open when it is the active kind and the inspector is
// visible (read mode, or shown by the docking layout).
bool rail_panel_open(const WorkspaceModeState& state, SidePanel kind, bool inspector_visible);

// A click on a rail button: closes the kind when it is open, else shows it.
void rail_click(WorkspaceModeState& state, SidePanel kind, bool inspector_visible);

// The header's Close button, applied after the inspector was drawn.
void close_side_panel(WorkspaceModeState& state);

// The page mode a document's catalogue asks for.
enum class PageModeRequest : std::uint8_t {
    None,
    UseOutlines,
    UseThumbs,
    UseOC,
    UseAttachments,
    Other
};

// Opening rule for a newly opened document that became the active tab. The
// page mode wins over both closed flags; otherwise Comments when it has
// comments, else Bookmarks when it has bookmarks, unless the user closed the
// side panel, a panel is already open or the new tab shows the read mode.
void open_panel_for_new_document(WorkspaceModeState& state, const PanelContent& content,
                                 PageModeRequest page_mode);

// The kind's name in messages and the interface option `panel`.
std::string_view side_panel_name(SidePanel kind);

// The header's selection note for Pages: "{n} pages selected" when more than
// one page is selected.
std::optional<std::string> pages_selected_note(std::size_t selected);

}  // namespace desktop_ui
