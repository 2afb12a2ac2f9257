#pragma once
// Shaping one row of appearance text over the appearance faces: bidirectional runs, a
// face per character (with a Latin fallback and a final "?"), groups of one face shaped
// by the shaping engine, and positioned glyphs in drawing order. All lengths in em.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tl/expected.hpp>
#include <vector>

namespace fonts {

struct AppearanceGlyph {
    std::string text;  // the cluster's text on its first glyph in the group, else empty
    std::size_t face_index = 0;
    double x = 0;
    double y = 0;
    std::size_t cluster_index = 0;
    std::uint32_t glyph_id = 0;  // never 0
};

struct AppearanceCluster {
    double x = 0;
    double advance = 0;
    std::size_t char_count = 1;  // comb cells the cluster takes
};

struct ShapedText {
    std::string text;  // the row with TAB replaced by a space
    std::vector<AppearanceGlyph> glyphs;
    std::vector<AppearanceCluster> clusters;
    double advance = 0;
    std::optional<char32_t> undrawn;
    bool right_to_left = false;
};

// A row holds fewer glyphs than this: codes of one embedded font are 16-bit.
inline constexpr std::size_t kMaxShapedGlyphs = 65535;

// `family` is the family the appearance asks for; it steers the Latin face only.
tl::expected<ShapedText, std::string> shape_text(std::string_view row, std::string_view family);

// Whether the character only steers the bidirectional algorithm and is never drawn.
bool is_directional_format_char(char32_t ch);
// Whether the first strong character outside isolates is right to left.
bool base_direction_is_rtl(const std::u32string& chars);

}  // namespace fonts
