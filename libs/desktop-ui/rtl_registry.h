#pragma once
// Process-wide records of the texts that hold right-to-left characters, so
// that the wrapping layout can recognise them when they are drawn.

#include <string>
#include <string_view>

namespace desktop_ui {

// Adds the text to the unbounded set when it holds a right-to-left
// character; other texts are ignored. The set only grows.
void register_rtl_text(std::string_view text);

// As register_rtl_text, but into a bounded set for texts built at run time:
// a full set is emptied before a new text goes in.
void register_rtl_text_once(std::string_view text);

// Whether either set holds the text.
bool is_registered_rtl_text(std::string_view text);

// The right-to-left test of these sets (a slightly wider range than the
// strong right-to-left test of the display-order code).
bool holds_rtl_char_for_registry(std::string_view text);

// Bound of the run-time set; when reached the set starts afresh.
inline constexpr size_t kRtlRuntimeTextLimit = 4096;

}  // namespace desktop_ui
