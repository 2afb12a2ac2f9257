#pragma once
// Page subsets of the page views (even, odd, landscape, portrait pages),
// the page count of a file being combined, and render workers that follow
// the layers panel.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/session.h"
#include "inspect/inspect_structure.h"

namespace kv::engine {

enum class PageParity : std::uint8_t {
  All = 0,
  Even = 1,  // page numbers 2, 4, 6 ... (odd zero-based indices)
  Odd = 2,   // page numbers 1, 3, 5 ...
};

enum class PageOrientation : std::uint8_t {
  Any = 0,
  Landscape = 1,  // wider than tall
  Portrait = 2,   // at least as tall as wide; square pages are portrait
};

// The given indices that name a page of the subset, in the given order with
// duplicates kept; indices past the last page are dropped.
std::vector<std::uint64_t> filter_page_selection(const render::DocumentStructure& inspection,
                                                 const std::vector<std::uint64_t>& pages, PageParity parity,
                                                 PageOrientation orientation);

// Counting a file never decodes more than this for one stream.
inline constexpr std::uint64_t kPageCountDecodeLimit = 1'073'741'824;

// None when the bytes do not load (not a PDF, beyond repair, password
// needed or wrong) or have no usable page tree.
std::optional<std::uint64_t> count_pages_in_bytes(SharedBytes bytes, std::optional<std::string> password);

// Hands the layers' current on and off states to new render workers: a new
// shared layer list replaces the old one and a new pool replaces the old
// pool (started first, so the document always has one).
void apply_layer_visibility(OpenDocument& document);

}  // namespace kv::engine
