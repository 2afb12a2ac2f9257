#pragma once
// The interface's own widgets, drawn from the palette with the shared hover/press
// animation, recording themselves into the widget tree: text buttons (plain and
// accent), icon-and-text buttons, chips, pills, section headings, fitted labels,
// right-to-left wrapped labels, bidirectional labels and buttons, segmented choices,
// themed check boxes and radio buttons, option lists, text fields, the status toast
// and the application mark. Ids come from the label, as with the toolkit's widgets
// (push an id scope around repeated labels).

#include <imgui.h>
#include <imgui_internal.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "ui-imgui/look/text_draw.h"

namespace ui_imgui::look {

bool accent_button(std::string_view label, bool accent);
// `icon_size` is the icon's square in points; the label follows it.
bool icon_text_button(std::string_view icon, std::string_view label, float height = 30,
                      float icon_size = 18);
bool selectable_chip(std::string_view label, bool selected);
bool icon_text_selectable(std::string_view icon, std::string_view label, bool selected);
// Translates its English text through the current catalogue.
void section_heading(std::string_view english);

// Draws the label fitted with "…" (left end at x, or mirrored in a right-to-left
// interface), vertically centred on y; returns the rectangle of the drawn text.
ImRect elide_to_width(ImDrawList* list, float x, float y, std::string_view text, TextStyle style,
                      ImU32 colour, float max_width);
// One row cut with "…" by the layout; true when it was cut.
bool font_row_height(ImDrawList* list, std::string_view text, TextStyle style, ImU32 colour,
                     float x, float y, float max_width);

// A label that wraps right-to-left text in logical order and shows each line in
// display order (plain text goes through ordinary wrapping). True when hovered.
bool rtl_wrap_layout(std::string_view text, TextStyle style, ImU32 colour, bool truncate);

enum class ColourRole : std::uint8_t { Text = 0, Strong = 1, Weak = 2 };
bool rtl_label(std::string_view text, bool rtl_base, TextStyle style, ColourRole role,
               int alignment);
enum class ButtonKind : std::uint8_t { Toggle = 0, SelectedToggle = 1, Normal = 2, Accent = 3 };
bool rtl_button(std::string_view text, bool rtl_base, ButtonKind kind, float min_width,
                float min_height);

struct SegmentOption {
    std::uint8_t value;
    std::string_view label;  // translated
};
// True when a click changed `current`.
bool segmented_choice(std::span<const SegmentOption> options, std::uint8_t& current,
                      bool report = true);

bool themed_checkbox(std::string_view label, bool& checked,
                     std::optional<std::uint8_t> corner = std::nullopt);
bool themed_radio_button(std::string_view label, bool selected,
                         std::optional<std::uint8_t> corner = std::nullopt);

template <typename T>
struct OptionEntry {
    T value;
    std::string_view label;
};
// True when a click chose an entry other than the current one.
bool option_list(std::span<const OptionEntry<std::uint8_t>> entries, std::uint8_t& current);
bool option_list(std::span<const OptionEntry<std::uint64_t>> entries, std::uint64_t& current);

struct TextFieldOptions {
    bool password = false;
    bool multiline = false;
    float width = -1;  // -1: the available width
};
// True when the text changed this frame.
bool text_field(const char* id, std::string& text, const TextFieldOptions& options);

struct StatusToast {
    std::optional<std::string> message;
    double first_shown = 0;  // seconds of the toolkit clock; 0 until first drawn
};
inline constexpr double kToastSeconds = 3.5;
// Shows the message near the bottom of the main viewport, above a progress notice
// of the given height (0: none); clears it after 3.5 s.
void toast(StatusToast& status, float progress_notice_height);

// The application mark as a square image of `size` points.
void app_mark(float size);
std::string_view app_mark_svg();

}  // namespace ui_imgui::look
