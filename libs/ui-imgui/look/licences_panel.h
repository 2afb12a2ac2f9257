#pragma once
// The about window's open-source licences: title, a hint with a "Copy all" button,
// and a scrolling list of selectable licence texts. English or Arabic.

#include <span>

#include "ui-imgui/look/licences.h"

namespace ui_imgui::look {

// Draws the panel; true in the frame in which "Copy all" put the texts on the clipboard.
bool licences_panel(std::span<const LicenceEntry> entries, bool english);

}  // namespace ui_imgui::look
