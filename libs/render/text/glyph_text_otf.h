#pragma once
// The OpenType reading that glyph-text repair needs beyond the fonts
// library: the character map subtable a PDF font's glyphs are named by, and
// the GSUB lookup list with coverage tables. Every read is bounds-checked.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "fonts/sfnt.h"

namespace kv::render::otf {

using fonts::ByteSpan;

inline std::uint16_t u16(ByteSpan d, std::size_t at) { return at + 2 <= d.size() ? fonts::read_u16(d, at) : 0; }
inline std::uint32_t u32(ByteSpan d, std::size_t at) { return at + 4 <= d.size() ? fonts::read_u32(d, at) : 0; }
// The bytes from `at` to the end, or none when `at` lies outside.
std::optional<ByteSpan> from(ByteSpan d, std::size_t at);

// Most cmap pairs read from one font; a format 12 map can claim millions.
inline constexpr std::size_t kMaxCmapPairs = 131072;

// (code point, glyph) pairs of the preferred format 4 or 12 subtable, in the
// subtable's order, glyph 0 left out, at most `limit` of them.
std::vector<std::pair<char32_t, std::uint32_t>> cmap_pairs(const fonts::SfntFile& font, std::size_t limit);

// Coverage glyphs in coverage index order; `visit` returns false to stop.
void for_each_coverage(ByteSpan coverage, const std::function<bool(std::uint32_t glyph)>& visit);

// Lookup `index` of a lookup list: its effective type (an Extension lookup
// takes the type it wraps) and its subtables (read through extension
// offsets). None when the lookup cannot be read or has no usable type.
struct Lookup {
  std::uint16_t type = 0;
  std::vector<ByteSpan> subtables;
};
std::optional<Lookup> read_lookup(ByteSpan lookup_list, std::size_t index);

// (input, output) pairs of a single substitution subtable, at most `limit`.
std::vector<std::pair<std::uint16_t, std::uint16_t>> single_subst_pairs(ByteSpan subtable, std::size_t limit);

bool is_arabic_char(char32_t c);
bool is_arabic_presentation_form(char32_t c);
bool is_private_use(char32_t c);

}  // namespace kv::render::otf
