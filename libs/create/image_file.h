#pragma once
// Image files (JPEG, JPEG 2000, PNG, TIFF, GIF, BMP) as image XObjects of a document. The
// kind of file is recognised from its leading bytes only. JPEG and JPEG 2000 data are
// embedded as they are after a header check; the other formats are decoded to samples.

#include <cstdint>
#include <span>
#include <string_view>
#include <tl/expected.hpp>
#include <vector>

#include "cos/document.h"
#include "create/create_error.h"
#include "create/prepared_image.h"

namespace kv::create {

// One image per format, one per page for TIFF, in file order. `name` is used in errors only.
tl::expected<std::vector<PreparedImage>, CreateError> read_image_file(
    std::string_view name, std::span<const std::uint8_t> bytes);

// Writes the image, with its ICC profile (shared through `cache`) and soft mask, as new
// objects; gives the image's id.
cos::ObjectId add_image_xobject(cos::Document& document, PreparedImage image,
                                IccProfileCache& cache);

// The file's first image as a new image XObject, and its natural size at its resolution.
tl::expected<ImagePlacement, CreateError> image_xobject_from_file(
    cos::Document& document, std::string_view name, std::span<const std::uint8_t> bytes);

}  // namespace kv::create
