#pragma once
// Right-to-left display order. The interface draws every text strictly left
// to right, so right-to-left text (stored in logical, typing order) is put
// into display order first: runs are arranged as they appear on screen while
// the letters inside each run of right-to-left characters stay in logical
// order for the shaper. Built on ICU's implementation of the Unicode
// bidirectional algorithm.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace desktop_ui {

enum class BaseDirection { LeftToRight, RightToLeft, FromText };

// A text analysed by the bidirectional algorithm: its paragraphs and the
// resolved embedding levels of its characters.
class BidiAnalysis {
  public:
    BidiAnalysis(std::string_view text, BaseDirection direction);
    ~BidiAnalysis();
    BidiAnalysis(const BidiAnalysis&) = delete;
    BidiAnalysis& operator=(const BidiAnalysis&) = delete;

    std::string_view text() const;
    size_t paragraph_count() const;
    // Byte range [first, second) of a paragraph, its separator included.
    std::pair<size_t, size_t> paragraph_range(size_t index) const;

    struct Impl;
    const Impl& impl() const { return *impl_; }

  private:
    std::unique_ptr<Impl> impl_;
};

// The bracket or quotation mark that mirrors `c` when it is shown right to
// left, or `c` itself.
char32_t mirrored_bracket(char32_t c);

// Whether the text holds a strong right-to-left character.
bool holds_rtl(std::string_view text);

// Byte ranges of the words (maximal runs of non-white-space characters)
// between two byte offsets; none for an invalid range.
std::vector<std::pair<size_t, size_t>> word_ranges(std::string_view text, size_t start, size_t end);

// Appends the display order of one line (a byte range within one paragraph).
void reorder_line_visual(std::string& out, const BidiAnalysis& analysis, size_t start, size_t end);

// Appends the display order of every paragraph, all with the given base
// direction.
void reorder_paragraphs(std::string& out, std::string_view text, BaseDirection base);

// Display order for a right-to-left base direction, line by line, keeping
// placeholders, shortcut tokens, edge spaces and a short label's colon in
// place. A text without right-to-left characters comes back unchanged.
std::string display_rtl(std::string_view text);

// Each paragraph in display order with its own direction, trimmed, joined by
// line feeds; unchanged when the text has no right-to-left character.
std::string display_rtl_paragraphs(std::string_view text);

// Display order for a left-to-right base direction; unchanged when the text
// has no right-to-left character.
std::string reorder_if_rtl(std::string_view text);

}  // namespace desktop_ui
