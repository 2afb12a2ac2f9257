#pragma once
// The pieces every dialog card is made of: the card itself over the dimmed
// backdrop (with the backdrop click and Escape the toolkit's modal does not
// report), headings, wrapping notes, title rows with an icon, right-aligned
// button rows whose first button stands outermost, and number fields.

#include <imgui.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "desktop-ui/dialogs/dialog_host.h"
#include "ui-imgui/look/palette.h"

namespace ui_imgui::dialogs {

using desktop_ui::dialogs::ModalInput;

inline constexpr ImU32 kErrorRed = IM_COL32(209, 59, 59, 255);

// Draws `content` in the card of the modal layer `id`, `width` points wide;
// `label` names the card in the widget tree. What the user did to the layer
// itself comes back.
ModalInput draw_dialog_card(const char* id, std::string_view label, float width,
                            const std::function<void()>& content);

void space(float points);
// One label in the "semibold" family (already translated).
void heading(std::string_view text, float size = 18);
// A wrapping label; `colour` 0 keeps the text colour.
void note(std::string_view text, ImU32 colour = 0, float size = 0);
// An icon (the "square" icon when the set lacks it) at 22 x 22 and a title.
void title_row(std::string_view icon, std::string_view title, float size,
               look::Rgba tint = look::Rgba{0, 0, 0, 0});

struct RowButton {
    std::string label;  // already translated
    bool accent = false;
    bool enabled = true;
    float space_before = 0;  // points before this button, toward the inner side
};
// The buttons in a row that starts at the right edge (the left edge in a
// right-to-left interface), the first outermost; the clicked one, if any.
std::optional<std::size_t> button_row(std::span<const RowButton> buttons);

// A radio button checked while `choice` equals `value`, with the English
// text translated as its label; a click stores the value. With `wrap` a
// label wider than the space left wraps beside the button. True when the
// choice changed.
bool radio_choice(std::uint8_t& choice, std::uint8_t value, std::string_view english,
                  bool wrap = true);

// Theme colours the notes use.
ImU32 secondary_colour();
ImU32 hint_colour();

// Whole-number and decimal fields clamped to their range; true when changed.
bool number_field(const char* id, std::uint64_t& value, std::uint64_t low, std::uint64_t high,
                  float width = 90);
bool int_field(const char* id, std::int32_t& value, std::int32_t low, std::int32_t high,
               float width = 90);
bool decimal_field(const char* id, double& value, double low, double high, const char* format,
                   float width = 120);

bool interface_right_to_left();

}  // namespace ui_imgui::dialogs
