#pragma once
// The formats decoded to samples before embedding: PNG, TIFF, GIF and BMP.

#include <cstdint>
#include <span>
#include <string_view>
#include <tl/expected.hpp>
#include <vector>

#include "create/create_error.h"
#include "create/prepared_image.h"

namespace kv::create {

enum class CodecFormat : std::uint8_t { Gif, Bmp };

// The decoded PNG output may be at most this large (exactly 2 GiB is accepted).
inline constexpr std::uint64_t kMaxPngOutputBytes = 2ull << 30;
// Decoded TIFF image buffers.
inline constexpr std::uint64_t kMaxTiffImageBytes = 2ull << 30;
// One TIFF tag value.
inline constexpr std::uint64_t kMaxTiffTagBytes = 1ull << 20;
// Intermediate TIFF buffers (strips, tiles).
inline constexpr std::uint64_t kMaxTiffBufferBytes = 128ull << 20;
// Pixels of a GIF or BMP picture, as 8-bit RGBA.
inline constexpr std::uint64_t kMaxCodecBytes = 512ull << 20;

tl::expected<PreparedImage, CreateError> read_png_image(std::string_view name,
                                                        std::span<const std::uint8_t> bytes);
tl::expected<std::vector<PreparedImage>, CreateError> read_tiff_images(
    std::string_view name, std::span<const std::uint8_t> bytes);
tl::expected<PreparedImage, CreateError> read_with_image_codec(std::string_view name,
                                                               std::span<const std::uint8_t> bytes,
                                                               CodecFormat format);

// 8-bit RGBA (whole pixels only) as grey or RGB samples with a soft mask when some pixel
// is not opaque.
PreparedImage image_from_rgba(std::span<const std::uint8_t> rgba, std::uint32_t width,
                              std::uint32_t height, double x_dpi, double y_dpi);
SoftMask soft_mask_from_alpha(std::vector<std::uint8_t> alpha, std::uint32_t width,
                              std::uint32_t height);
CreateError out_of_memory_error(std::string_view name);

}  // namespace kv::create
