#pragma once
// Right-to-left repair of extracted text: a line assembled left to right by
// its boxes is put into logical order, and a page's text has its Arabic
// presentation forms folded and its brackets mirrored where the line reads
// right to left.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "render/text/text_types.h"

namespace kv::render {

// Whether a line holding this text needs `repair_rtl_line` (a code point of a
// right-to-left block).
bool line_needs_rtl_repair(std::string_view text);

// Rewrites `order` (indices into `chars`, left to right) into logical order
// and recomputes `space_before` for it. Marks stay behind their base letter.
// Lines without right-to-left letters or Arabic-Indic digits are left alone,
// and so are calls whose two lists differ in length. A line holding letters
// of both directions reads in `paragraph_rtl`'s direction when that is given
// (the direction of the paragraph around it), else in the direction most of
// its letters have.
void repair_rtl_line(const std::vector<const TextChar*>& chars, std::vector<std::uint64_t>& order,
                     std::vector<std::uint8_t>& space_before, std::optional<bool> paragraph_rtl = std::nullopt);

struct LineAssembly;
// The line assembly's call: the last `line.size()` entries of `out` are one
// line whose characters are kept[line[i]] (input index kept_index[line[i]]);
// when the line holds right-to-left text they are put into logical order,
// a line of mixed direction in its paragraph's direction.
void repair_rtl_tail(const std::vector<const TextChar*>& kept, const std::vector<std::uint64_t>& kept_index,
                     const std::vector<std::uint64_t>& line, LineAssembly& out, std::optional<bool> paragraph_rtl);

// Folds Arabic presentation forms in every character and mirrors brackets in
// right-to-left lines whose brackets balance only when read mirrored.
void repair_rtl_page_text(PageText& page);

}  // namespace kv::render
