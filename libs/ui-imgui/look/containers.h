#pragma once
// Themed containers for hosts that draw their content inside: the framed tool
// catalogue, the dialog body style of the preferences window and a scroll area that
// always takes the whole space offered.

namespace ui_imgui::look {

// A frame filled with the panel colour, a 1-point divider border, square corners and
// inner margins of 14 (left), 10 (right), 12 (top) and 10 (bottom) points.
bool begin_framed_panel(const char* id);
void end_framed_panel();

// Dialog bodies: bordered fields, the hover fill in check boxes and radio buttons,
// corner radius 4, a 1.5-point accent selection outline and 30-point-high widgets.
void push_dialog_body_style();
void pop_dialog_body_style();

// A vertical scroll area as large as the space offered, whatever its content.
bool begin_full_scroll_area(const char* id);
void end_full_scroll_area();

}  // namespace ui_imgui::look
