#pragma once
// Subsetting a TrueType program for embedding while keeping its glyph numbering, and the
// glyphs a simple TrueType font uses for text in one of the standard encodings.

#include <cstdint>
#include <set>
#include <span>
#include <string_view>
#include <tl/expected.hpp>
#include <vector>

#include "fonts/truetype_tables.h"

namespace fonts {

// A component list longer than this is no real glyph; it bounds the composite walk.
inline constexpr std::size_t kMaxCompositeComponents = 1024;

// The subset program: every glyph keeps its id, glyphs outside the set (and their
// composite closure, and glyph 0) get empty outlines.
tl::expected<std::vector<std::uint8_t>, FontError> subset_truetype(
    std::span<const std::uint8_t> font, const std::set<std::uint16_t>& glyphs);

// One glyph per text byte; `encoding` is "StandardEncoding", "MacRomanEncoding" or
// "WinAnsiEncoding".
tl::expected<std::vector<std::uint16_t>, FontError> glyphs_for_simple_encoding(
    std::span<const std::uint8_t> font, std::string_view encoding,
    std::span<const std::uint8_t> text);

}  // namespace fonts
