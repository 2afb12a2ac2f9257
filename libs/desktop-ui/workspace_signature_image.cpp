#include "desktop-ui/workspace_signature_image.h"

#include <array>
#include <cstdlib>
#include <nlohmann/json.hpp>

// The image decoder is compiled into this file alone, limited to the formats
// a signature image may come in.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_BMP
#define STBI_ONLY_GIF
#include <stb/stb_image.h>

namespace desktop_ui {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

std::string base64_encode(const std::vector<std::uint8_t>& bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::uint32_t n = (std::uint32_t{bytes[i]} << 16) |
                                (i + 1 < bytes.size() ? std::uint32_t{bytes[i + 1]} << 8 : 0) |
                                (i + 2 < bytes.size() ? std::uint32_t{bytes[i + 2]} : 0);
        out.push_back(kAlphabet[(n >> 18) & 63]);
        out.push_back(kAlphabet[(n >> 12) & 63]);
        out.push_back(i + 1 < bytes.size() ? kAlphabet[(n >> 6) & 63] : '=');
        out.push_back(i + 2 < bytes.size() ? kAlphabet[n & 63] : '=');
    }
    return out;
}

tl::expected<std::vector<std::uint8_t>, std::string> base64_decode(const std::string& text) {
    const auto bad = [] {
        return tl::unexpected(std::string("signature image is not Base64 text"));
    };
    if (text.size() % 4 != 0) return bad();
    std::vector<std::uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        std::array<int, 4> v{};
        int padding = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            const char c = text[i + k];
            if (c == '=' && last && k >= 2) {
                ++padding;
                v[k] = 0;
                continue;
            }
            if (padding > 0) return bad();  // data after padding
            v[k] = sextet(c);
            if (v[k] < 0) return bad();
        }
        const std::uint32_t n = (std::uint32_t(v[0]) << 18) | (std::uint32_t(v[1]) << 12) |
                                (std::uint32_t(v[2]) << 6) | std::uint32_t(v[3]);
        out.push_back(static_cast<std::uint8_t>(n >> 16));
        if (padding < 2) out.push_back(static_cast<std::uint8_t>(n >> 8));
        if (padding < 1) out.push_back(static_cast<std::uint8_t>(n));
    }
    return out;
}

std::string encode_signature_image(const SignatureImage& image) {
    return base64_encode(image.bytes);
}

tl::expected<SignatureImage, std::string> decode_signature_image(const nlohmann::json& value) {
    if (!value.is_string())
        return tl::unexpected(std::string("signature image must be Base64 text"));
    const auto& text = value.get_ref<const std::string&>();
    if (text.size() > kMaxSignatureImageText)
        return tl::unexpected(std::string("signature image exceeds 4 MiB"));
    auto bytes = base64_decode(text);
    if (!bytes) return tl::unexpected(bytes.error());
    const auto not_image = [] {
        return tl::unexpected(std::string("signature image is not a readable image"));
    };
    if (bytes->empty()) return not_image();
    const int length = static_cast<int>(bytes->size());
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(bytes->data(), length, &w, &h, &channels) || w <= 0 || h <= 0)
        return not_image();
    if (std::uint64_t(w) * std::uint64_t(h) > kMaxSignatureImagePixels)
        return tl::unexpected(std::string("signature image has too many pixels"));
    stbi_uc* pixels = stbi_load_from_memory(bytes->data(), length, &w, &h, &channels, 4);
    if (!pixels) return not_image();
    stbi_image_free(pixels);
    return SignatureImage{std::move(*bytes), static_cast<std::uint32_t>(w),
                          static_cast<std::uint32_t>(h)};
}

}  // namespace desktop_ui
