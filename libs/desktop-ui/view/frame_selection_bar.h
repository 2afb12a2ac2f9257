#pragma once
// The text-selection action bar: when it shows (the default or column tool,
// the view taking input, no drag running, a non-empty selection whose end is
// on a drawn page inside the view), where it stands next to the selection's
// end, its buttons, and the copy action. The comment actions (comment,
// highlight, underline, strikethrough, replace) report their code for the
// comment composer and markup edits to carry out.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "desktop-ui/view/doc_view.h"
#include "desktop-ui/view/view_geometry.h"

namespace desktop_ui::view {

enum class SelectionAction : std::uint8_t {
    Highlight = 2,
    Underline = 3,
    Strikethrough = 4,
    AddComment = 19,
    ReplaceText = 21,
    Copy = 22,
};

struct SelectionBarButton {
    SelectionAction action = SelectionAction::Copy;
    const char* label = "";  // English; translated when drawn
    bool enabled = false;
};

// "Add comment", "Highlight", "Underline", "Strikethrough", "Replace text",
// "Copy"; the comment actions are enabled when comments are allowed and the
// comment actions are available in this build.
std::vector<SelectionBarButton> selection_bar_buttons(bool comments_allowed,
                                                      bool comment_actions_available);

struct SelectionBarInputs {
    std::uint8_t tool = 0;
    bool accepts_input = true;
    // A pointer drag is under way.
    bool pointer_busy = false;
    ScreenRect available;
};

// The bar's gap from the right edge, and below and above the selection.
inline constexpr float kSelectionBarReserve = 520;
inline constexpr float kSelectionBarEdge = 8;

struct SelectionBarPlacement {
    Point position;
    ScreenRect selection_end;  // on screen
};

// Where the bar stands this frame, or none when it does not show.
std::optional<SelectionBarPlacement> selection_bar_placement(const DocView& view,
                                                             const SelectionBarInputs& in);

// The text the Copy button places on the clipboard; the selection stays.
std::optional<std::string> selection_bar_copy(const DocView& view);

}  // namespace desktop_ui::view
