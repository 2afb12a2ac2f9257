#pragma once
// Turning a shaped appearance row into PDF: a subset composite font per face used,
// registered in the appearance's font resources, and one text-matrix and show operator
// per glyph inside a marked-content span whose actual text is the row.

#include <cstdint>
#include <optional>
#include <string>
#include <tl/expected.hpp>
#include <utility>

#include "cos/document.h"
#include "cos/object.h"
#include "fonts/shaping_appearance.h"

namespace fonts {

namespace cos = kv::cos;

struct CombLayout {
    double cell_width = 0;  // points
    std::uint64_t cell_count = 0;
};

// Comb fields have fewer cells than this: each cell's code must fit 16 bits.
inline constexpr std::uint64_t kMaxCombCells = 65535;
// Decoding a program we have just written never needs more.
inline constexpr std::uint64_t kEmbeddedProgramDecodeLimit = 1ull << 30;

tl::expected<void, std::string> embed_appearance_font(
    const ShapedText& row, cos::Document& document, cos::Dictionary& font_resources,
    std::string& content, double x, double y, double font_size,
    const std::optional<CombLayout>& comb = std::nullopt);

// (ascent, descent) of the row's faces in em, at least (0.8, -0.2).
std::pair<double, double> row_vertical_metrics(const ShapedText& row);

// Six upper-case letters from an object number, least significant base-26 digit first.
std::string subset_tag(std::uint32_t object_number);

}  // namespace fonts
