#pragma once
// An image read from a file and ready to become an image XObject, and what writing one gives.

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "cos/object.h"

namespace kv::create {

struct SoftMask {
    // Type, Subtype, Width, Height, ColorSpace /DeviceGray, BitsPerComponent 8.
    cos::Dictionary dictionary;
    // One alpha byte per pixel, in pixel order.
    std::vector<std::uint8_t> data;
};

struct PreparedImage {
    // Entries known before writing, in order: [Decode], ColorSpace, BitsPerComponent, [Filter].
    cos::Dictionary dictionary;
    // The whole file when `pre_encoded`; otherwise samples, rows top to bottom, components
    // interleaved, one byte each (1-bit grey: packed rows starting on byte boundaries).
    std::vector<std::uint8_t> data;
    std::optional<SoftMask> soft_mask;
    std::optional<std::vector<std::uint8_t>> icc_profile;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // Pixels per inch; 72 when the file says nothing usable.
    double x_dpi = 72;
    double y_dpi = 72;
    // JPEG and JPEG 2000 data, stored byte for byte.
    bool pre_encoded = false;
};

// Profiles already written to one document, so identical ones are shared.
struct IccProfileCache {
    std::vector<std::pair<std::vector<std::uint8_t>, cos::ObjectId>> entries;
};

// An image XObject and its natural size in points.
struct ImagePlacement {
    cos::ObjectId id;
    double width = 0;
    double height = 0;
};

}  // namespace kv::create
