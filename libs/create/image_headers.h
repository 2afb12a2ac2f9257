#pragma once
// The header readers of the formats embedded without decoding (JPEG, JPEG 2000).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <tl/expected.hpp>
#include <vector>

#include "create/prepared_image.h"

namespace kv::create {

// One APP2 ICC_PROFILE chunk of a JPEG file.
struct IccChunk {
    std::uint8_t sequence = 0;
    std::uint8_t count = 0;
    std::span<const std::uint8_t> data;
};

// The profile the chunks make together, or none when any is missing or out of place.
std::optional<std::vector<std::uint8_t>> assemble_icc_profile(std::vector<IccChunk> chunks);

struct Jp2Box {
    std::string type;  // four bytes
    std::span<const std::uint8_t> payload;
};

std::vector<Jp2Box> parse_jp2_boxes(std::span<const std::uint8_t> bytes);

// The readers give the failure message alone; the caller adds the file's name.
tl::expected<PreparedImage, std::string> read_jpeg_header(std::span<const std::uint8_t> bytes);
tl::expected<PreparedImage, std::string> read_jp2_file(std::span<const std::uint8_t> bytes);
tl::expected<PreparedImage, std::string> read_jpeg2000_codestream(
    std::span<const std::uint8_t> bytes);

}  // namespace kv::create
