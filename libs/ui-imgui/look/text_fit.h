#pragma once
// Text layout decisions that need only a width measurer, never a window: fitting a
// label with "…", cutting one row, wrapping right-to-left text in logical order and
// showing each line in display order, the interface's simple bidirectional layout
// for short mixed labels, the right-to-left rewrap of already wrapped texts, and the
// text-field helpers (password mask, Arabic-Indic digit sections).

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ui_imgui::look {

// Width in points of a text laid out on one line, measured exactly as passed.
using Measure = std::function<float(std::string_view)>;

inline constexpr std::string_view kEllipsis = "\xE2\x80\xA6";  // U+2026
// Labels fitted by elide_label show at most this many characters.
inline constexpr size_t kElideCharLimit = 160;
// A truncated right-to-left label wraps at most this many characters.
inline constexpr size_t kTruncateCharLimit = 1024;
// Entries of the right-to-left wrap cache before it starts afresh.
inline constexpr size_t kRtlWrapCacheLimit = 256;

// Byte offsets where each Unicode scalar value starts (invalid bytes count as one).
std::vector<size_t> char_starts(std::string_view text);

// The label shown for `text` in `max_width`: the text, else its first characters
// with "…", else "…", else empty. A width that is not a positive finite number
// gives the empty label.
std::string elide_label(std::string_view text, float max_width, const Measure& measure);

// One row cut anywhere (inside words too) to fit max(max_width, 1) with "…" at the
// end; the flag tells whether it was cut. Line feeds end the row.
std::pair<std::string, bool> cut_to_row(std::string_view text, float max_width,
                                        const Measure& measure);

// Right-to-left wrapped layout ----------------------------------------------------

struct WrappedLine {
    std::string text;  // display order
    bool rtl = false;  // its paragraph runs right to left
    friend bool operator==(const WrappedLine&, const WrappedLine&) = default;
};

// Whether the text holds a right-to-left character (Hebrew and Arabic blocks,
// presentation forms, and the historic right-to-left planes).
bool has_rtl_char(std::string_view text);

// Wraps in logical order within `wrap_width` (at least 1), then puts each line into
// display order. With `truncate` only the first line stays and "…" marks the cut at
// the paragraph's start side.
std::vector<WrappedLine> rtl_wrap_lines(std::string_view text, float wrap_width, bool truncate,
                                        const Measure& measure);

enum class FamilyKind : std::uint8_t { Proportional = 0, Monospace = 1, Named = 2 };

struct RtlWrapKey {
    std::string_view text;
    float font_size = 13;
    FamilyKind family = FamilyKind::Proportional;
    std::string_view family_name;  // named families only
    float wrap_width = 1;
    float pixels_per_point = 1;
    bool truncate = false;
};
// The cache key: a 64-bit hash of the inputs (never of the colour).
std::uint64_t rtl_wrap_key(const RtlWrapKey& key);

// Bounded cache of wrapped results: storing into a full cache empties it first.
class RtlWrapCache {
  public:
    const std::vector<WrappedLine>* find(std::uint64_t key) const;
    const std::vector<WrappedLine>& store(std::uint64_t key, std::vector<WrappedLine> lines);
    size_t size() const { return entries_.size(); }

  private:
    std::vector<std::pair<std::uint64_t, std::vector<WrappedLine>>> entries_;
};

// Simple bidirectional layout of short labels ------------------------------------

struct BidiRun {
    std::string text;
    bool rtl = false;
    bool space = false;
    friend bool operator==(const BidiRun&, const BidiRun&) = default;
};

std::vector<BidiRun> split_runs(std::string_view text, bool rtl_base);
std::vector<size_t> visual_run_order(const std::vector<BidiRun>& runs, bool rtl_base);
std::string display_order(std::string_view text, bool rtl_base);
// Swaps ( ), < >, [ ], { }, « »; other characters stay.
char32_t mirror_char(char32_t c);

struct BidiItem {
    std::string text;        // handed to the shaper as is
    bool shape_rtl = false;  // shape right to left (Arabic script kept in logical order)
    float x = 0;
    float width = 0;
};
struct BidiLine {
    std::vector<BidiItem> items;
    float width = 0;
    float height = 0;
};
struct BidiLayout {
    std::vector<BidiLine> lines;
    float width = 0;
    float height = 0;
};
// `line_height` is the font's row height; each line gets it plus a 2-point gap.
BidiLayout layout_bidi_text(std::string_view text, bool rtl_base, float max_width,
                            float line_height, const Measure& measure);
// x of a line's start inside [left, right] for alignment 0 start, 1 centre, 2 end.
float aligned_line_x(float left, float right, float line_width, int alignment);

// Right-to-left rewrap of a text the toolkit wrapped (display-order input) --------

// Each paragraph rewrapped from its right-hand end; lines in the order they fill.
std::vector<std::string> rewrap_paragraphs(std::string_view text, float wrap_width,
                                           const Measure& measure);

// Text fields ------------------------------------------------------------------------

// One "•" per Unicode scalar value of the text.
std::string mask_password(std::string_view text);
// Byte ranges covering the text in order, each Arabic-Indic digit (U+0660..U+0669,
// U+06F0..U+06F9) in a range of its own, so the shaper cannot reorder digit runs.
std::vector<std::pair<size_t, size_t>> split_sections_at_arabic_digits(std::string_view text);

}  // namespace ui_imgui::look
