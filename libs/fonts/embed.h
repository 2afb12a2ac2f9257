#pragma once
// Embedding a whole TrueType/OpenType program as a Type0 font with its ToUnicode and
// glyph CMaps, and the screen every font program passes before it is embedded.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tl/expected.hpp>
#include <vector>

#include "cos/document.h"
#include "cos/object.h"

namespace fonts {

namespace cos = kv::cos;

// Largest program we embed: beyond it the document balloons and readers choke.
inline constexpr std::size_t kMaxEmbeddedFontBytes = 16u << 20;
// Two-byte codes, code 0 unused.
inline constexpr std::size_t kMaxGlyphMappings = 65534;
inline constexpr std::size_t kMaxMappingTextBytes = 4096;
// Whole-font streams are looked for among this many objects only.
inline constexpr std::size_t kFullFontSearchObjects = 8192;

struct GlyphMapping {
    std::string text;  // UTF-8
    std::uint32_t glyph = 0;
};

// Success, or the refusal text.
tl::expected<void, std::string> validate_font_for_embedding(std::span<const std::uint8_t> file);

// Writes the Type0 font for `mappings` (mapping i gets code i + 1) and registers it in
// `font_resources` under the first free name "OVFull<n>". On error nothing is changed.
tl::expected<std::string, std::string> write_cmap(cos::Document& document,
                                                  cos::Dictionary& font_resources,
                                                  std::span<const std::uint8_t> file,
                                                  std::string_view family,
                                                  const std::vector<GlyphMapping>& mappings);

cos::Object add_stream_object(cos::Document& document, std::vector<std::uint8_t> bytes);
std::optional<cos::Object> find_full_font_stream(const cos::Document& document,
                                                 std::span<const std::uint8_t> file);
cos::Object add_font_file_stream(std::span<const std::uint8_t> file, bool cff,
                                 cos::Document& document);

}  // namespace fonts
