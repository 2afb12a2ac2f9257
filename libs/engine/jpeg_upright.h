#pragma once
// Turning a JPEG picture upright by its EXIF orientation.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace kv::engine {

// Pictures larger than this many pixels are embedded as they are, turned or not.
inline constexpr std::uint64_t kMaxUprightPixels = 64ull << 20;
// Quality of the re-encoded picture.
inline constexpr int kUprightJpegQuality = 92;

// The EXIF orientation (1 to 8) of a JPEG file's first Exif segment; none without one.
std::optional<int> jpeg_exif_orientation(std::span<const std::uint8_t> jpeg);

// The picture decoded, turned upright and encoded again as a baseline JPEG, keeping its
// JFIF density (exchanged across and down for quarter turns). None when the picture is
// already upright, too large, or cannot be decoded or encoded: the caller keeps its bytes.
std::optional<std::vector<std::uint8_t>> upright_jpeg(std::span<const std::uint8_t> jpeg);

}  // namespace kv::engine
