#pragma once
// New documents made of pictures, one page per image, and the two steps every builder of a
// new document shares: adding a page to its page tree and giving it a title.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tl/expected.hpp>
#include <vector>

#include "cos/document.h"
#include "create/create_error.h"

namespace kv::create {

// The accepted range of a requested resolution, in pixels per inch.
inline constexpr double kMinImageDpi = 1.0;
inline constexpr double kMaxImageDpi = 1200.0;
// No page grows past this many points on its longer side (200 inches).
inline constexpr double kMaxPageSide = 14400.0;
inline constexpr std::string_view kProducer = "Kelvora PDF";

struct ImageInput {
    // Shown in errors; the first input's name, without its extension, titles the document.
    std::string name;
    std::vector<std::uint8_t> bytes;
};

// One page per image (every page of a TIFF), each exactly the image's size at `dpi`, or at
// the image's own resolution when none is given, shrunk to fit kMaxPageSide.
tl::expected<cos::Document, CreateError> images_to_pdf(std::span<const ImageInput> inputs,
                                                       std::optional<double> dpi);

// Adds a page of `width` by `height` points below the root page node of a document being
// built; `content`, when given, becomes its Flate-compressed content stream.
tl::expected<cos::ObjectId, CreateError> append_page(
    cos::Document& document, double width, double height, cos::Dictionary resources,
    std::optional<std::span<const std::uint8_t>> content);

// Gives the document an Info dictionary with `title` and the producer.
void add_info_dictionary(cos::Document& document, std::string_view title);

}  // namespace kv::create
