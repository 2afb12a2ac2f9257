#pragma once
// Creating the comment summary of the active document as a new document.

#include <cstdint>

namespace desktop_ui {
struct AppState;
}

namespace desktop_ui::comments {

// Builds the summary of the active document's comments in the order (page,
// author, date, type) and opens it in a new tab; the status line tells how it
// went.
void run_comment_summary(AppState& state, std::uint8_t order);

}  // namespace desktop_ui::comments
