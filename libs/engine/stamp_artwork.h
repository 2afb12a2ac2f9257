#pragma once
// Artwork for stamps, watermarks and backgrounds: a page of a PDF as a Form XObject, or a
// picture as an image XObject, added to the working document.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <tl/expected.hpp>
#include <vector>

#include "cos/document.h"
#include "engine/engine_error.h"

namespace kv::engine {

// A PDF is recognised by "%PDF-" starting no later than this offset.
inline constexpr std::size_t kLastPdfMarkerOffset = 1019;
// Decode limit for a PDF given as artwork.
inline constexpr std::uint64_t kArtworkDecodeLimit = 1ull << 30;

struct ArtworkSource {
    std::string display_name;
    std::shared_ptr<const std::vector<std::uint8_t>> bytes;
    // The page to take when the bytes are a PDF, counted from 0.
    std::uint64_t page = 0;
};

struct Artwork {
    cos::ObjectId id;
    // Natural size in points.
    double width = 0;
    double height = 0;
    bool from_picture = false;
};

struct EmbeddedPicture {
    cos::ObjectId id;
    // Natural size at the picture's own resolution (pixels at 72 dpi).
    double width = 0;
    double height = 0;
};

// True when "%PDF-" begins at an offset from 0 to kLastPdfMarkerOffset.
bool looks_like_pdf(std::span<const std::uint8_t> bytes);

// The picture as a new image XObject; failures name the picture.
tl::expected<EmbeddedPicture, EngineError> embed_image_bytes(cos::Document& document,
                                                             std::string_view display_name,
                                                             std::span<const std::uint8_t> bytes);

// As embed_image_bytes, with a JPEG first turned upright by its EXIF orientation.
tl::expected<EmbeddedPicture, EngineError> embed_picture(cos::Document& document,
                                                         std::string_view display_name,
                                                         std::span<const std::uint8_t> bytes);

tl::expected<Artwork, EngineError> make_stamp_artwork(cos::Document& document,
                                                      const ArtworkSource& source);

}  // namespace kv::engine
