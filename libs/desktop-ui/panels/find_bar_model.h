#pragma once
// The floating find bar's decisions: the counter text, the options button's
// selected look, stepping between matches with wrap-around, and applying the
// bar's per-frame requests to the view's find state.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "desktop-ui/view/doc_view.h"
#include "desktop-ui/workspace_mode.h"

namespace desktop_ui {

enum class FindNavigate : std::uint8_t { None, Previous, Next };

// What the bar asks for in one frame; a later request replaces an earlier one.
struct FindBarRequests {
    FindNavigate navigate = FindNavigate::None;
    bool close = false;
};

// The match after or before `current` among `count` hits, wrapping at both
// ends; none when there are no hits.
std::optional<std::size_t> find_step(std::optional<std::size_t> current, std::size_t count,
                                     FindNavigate direction);

// "{c} of {n}{more}", "No matches", "Searching… {s}/{p}", or nothing while the
// trimmed query is empty. Translated and filled.
std::string find_counter_text(const std::string& query, std::size_t hits,
                              std::optional<std::size_t> current, std::uint64_t searched_pages,
                              std::uint64_t page_count);

// The options button shows selected while any option is on.
bool find_options_active(const DocView& view);

// Opens the view's find state (keeping an open one) and asks for the focus.
void open_find(DocView& view, bool in_side_panel);
// "Advanced search…": the find state (kept when open) shown in the Search
// side panel, which opens, with the focus on its field.
void open_advanced_search(WorkspaceModeState& workspace, DocView& view);
// Each frame before the view draws: once Search is no longer the active
// side panel, the floating bar shows the find state again.
void sync_search_panel_flag(const WorkspaceModeState& workspace, DocView& view);

// Drops the find state: query, matches and options.
void close_find(DocView& view);

// After the bar was drawn: a close drops the state; otherwise a changed query
// is searched (`search` runs the view's search) and a navigation request
// moves the current match with wrap-around and scrolls to it (`scroll_to`).
// Returns whether the state is still open.
bool apply_find_bar_requests(DocView& view, const FindBarRequests& requests,
                             const std::function<void(DocView&)>& search,
                             const std::function<void(DocView&, std::size_t)>& scroll_to);

// The same with the view's own search and scroll.
bool apply_find_bar_requests(DocView& view, const FindBarRequests& requests);

// Options changed this frame: the next frame searches again.
void find_options_changed(DocView& view);

}  // namespace desktop_ui
