#pragma once
// The history rows of the document properties dialog: which earlier saved
// states get a "View revision" button.

#include <cstdint>
#include <string>
#include <vector>

namespace desktop_ui {

// The most earlier revisions offered as buttons.
inline constexpr std::uint32_t kMaxRevisionButtons = 12;

// The revisions offered, newest first: count - 1 down to 1, at most twelve.
// The current state (the last revision) never gets a button.
std::vector<std::uint32_t> revision_buttons_shown(std::uint32_t revision_count);

// "View revision {n}", translated and filled.
std::string view_revision_label(std::uint32_t revision);

}  // namespace desktop_ui
