#pragma once
// A user's own font file: its names, the font asset policy screen, text coverage and
// whole-font embedding; plus the SHA-256 digest font packs pin their files with.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <tl/expected.hpp>
#include <utility>

#include "fonts/embed.h"

namespace fonts {

struct FontNames {
    std::string family;
    std::string postscript;
};

tl::expected<FontNames, std::string> font_family_name(std::span<const std::uint8_t> file);
tl::expected<void, std::string> check_font_file(std::span<const std::uint8_t> file);
bool font_covers_text(std::span<const std::uint8_t> file, std::string_view text);
tl::expected<std::string, std::string> embed_font_file(cos::Document& document,
                                                       cos::Dictionary& font_resources,
                                                       std::span<const std::uint8_t> file,
                                                       std::string_view family);
std::string sha256_hex(std::span<const std::uint8_t> bytes);

}  // namespace fonts
