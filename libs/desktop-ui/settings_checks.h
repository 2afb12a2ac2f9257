#pragma once
// The checks and normalisations stored settings values pass on their way
// back into the record.

#include <optional>
#include <string>
#include <string_view>

#include "desktop-ui/settings_record.h"

namespace desktop_ui {

// Trimmed, ASCII case ignored: "single", "continuous", "two-page" or
// "two-up-single", "two-up"; none for anything else.
std::optional<PageLayout> parse_page_layout(std::string_view text);

// Surrounding blanks ignored: "fit-page", "fit-width" (ASCII case ignored),
// or a percentage from 8 to 6400 with an optional trailing "%".
std::optional<ZoomChoice> parse_default_zoom(std::string_view text);

// The zoom range a fixed factor may take, in percent: beyond it pages are
// either unreadable dots or larger than any texture the renderer can make.
inline constexpr double kMinZoomPercent = 8;
inline constexpr double kMaxZoomPercent = 6400;

// A date pattern for Fill & Sign dates, checked by the engine's date
// pattern check. Stores the trimmed pattern (none when it is the default
// "m/d/yyyy") or gives the problem text and leaves the options unchanged.
std::optional<std::string> validate_date_format(EngineOptions& options, std::string_view pattern);

// With a text: one of the 22 date-language codes (trimmed, ASCII case
// ignored) is stored in the table's spelling; an unknown code gives a
// message listing the accepted ones and changes nothing. Without a text:
// clears the choice.
std::optional<std::string> ui_language_for_locale(EngineOptions& options,
                                                  std::optional<std::string_view> code);

// A pinned folder: trimmed; refused when empty, longer than
// kMaxPinnedFolderChars characters, holding a NUL or not absolute; trailing
// separators removed except one that is the whole root or follows a colon.
std::optional<std::string> normalize_pinned_folder(std::string_view text);

// Longer folder paths are not real folders and would only bloat the record.
inline constexpr std::size_t kMaxPinnedFolderChars = 4096;

// The number of Unicode characters of UTF-8 text.
std::size_t utf8_length(std::string_view text);

// The first `count` characters of UTF-8 text.
std::string utf8_prefix(std::string_view text, std::size_t count);

// Without leading and trailing white space.
std::string_view trim_blanks(std::string_view text);

}  // namespace desktop_ui
