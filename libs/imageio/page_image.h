#pragma once
// Encoding of rendered page pixels (RGBA, colour premultiplied by alpha, rows
// top to bottom) into the image file formats that pages are exported to.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tl/expected.hpp>
#include <vector>

namespace imageio {

enum class ImageFormat { Png, Jpeg, Tiff, Pam };

// Quality used for JPEG page images.
inline constexpr int kJpegQuality = 90;

// The format named by a file name's extension (ASCII case ignored): png,
// jpg/jpeg, tif/tiff, pam. None for any other or no extension.
std::optional<ImageFormat> format_from_path(std::string_view path);

// `pixels` holds width x height packed R, G, B, A bytes (one uint32 each, in
// memory order). PNG gets straight alpha; JPEG and TIFF the colour over
// white; PAM the bytes unchanged. The error is the encoder's own text.
tl::expected<std::vector<std::uint8_t>, std::string> encode_page_image(
    std::span<const std::uint32_t> pixels, std::uint32_t width, std::uint32_t height,
    ImageFormat format, int jpeg_quality = kJpegQuality);

// Conversions used by the encoders, exposed for their tests.
std::vector<std::uint8_t> unpremultiply_rgba(std::span<const std::uint8_t> rgba);
std::vector<std::uint8_t> composite_on_white(std::span<const std::uint8_t> rgba);

}  // namespace imageio
