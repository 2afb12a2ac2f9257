#pragma once
// A saved signature image travels in the settings as the Base64 text of its
// file bytes.

#include <cstddef>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <tl/expected.hpp>
#include <vector>

namespace desktop_ui {

struct SignatureImage {
    std::vector<std::uint8_t> bytes;  // the image file as it was chosen
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool operator==(const SignatureImage&) const = default;
};

// Signature images are at most 4 MiB; this is the Base64 length of that.
inline constexpr std::size_t kMaxSignatureImageText = 5'592'408;
// Decoding is checked in full; this bounds the pixels a settings value can
// make us allocate (a signature is far smaller).
inline constexpr std::uint64_t kMaxSignatureImagePixels = 16'777'216;

std::string encode_signature_image(const SignatureImage& image);

// Accepts only a string of Base64 text whose bytes decode as an image.
tl::expected<SignatureImage, std::string> decode_signature_image(const nlohmann::json& value);

std::string base64_encode(const std::vector<std::uint8_t>& bytes);
tl::expected<std::vector<std::uint8_t>, std::string> base64_decode(const std::string& text);

}  // namespace desktop_ui
