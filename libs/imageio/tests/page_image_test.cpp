#include "imageio/page_image.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <string>

namespace imageio {
namespace {

std::uint32_t pack(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    const std::uint8_t bytes[4] = {r, g, b, a};
    std::uint32_t v = 0;
    std::memcpy(&v, bytes, 4);
    return v;
}

TEST(PageImage, FormatFromExtensionIgnoresAsciiCase) {
    struct Case {
        const char* path;
        std::optional<ImageFormat> format;
    };
    const Case cases[] = {
        {"P.PNG", ImageFormat::Png},
        {"p.Jpeg", ImageFormat::Jpeg},
        {"dir.x/p.jpg", ImageFormat::Jpeg},
        {"p.TIF", ImageFormat::Tiff},
        {"p.tiff", ImageFormat::Tiff},
        {"p.pam", ImageFormat::Pam},
        {"p.jpe", std::nullopt},
        {"p.gif", std::nullopt},
        {"p", std::nullopt},
        {".png", std::nullopt},
        {"dir.png/p", std::nullopt},
        {"a.b.png", ImageFormat::Png},
    };
    for (const auto& c : cases) EXPECT_EQ(format_from_path(c.path), c.format) << c.path;
}

TEST(PageImage, AlphaConversions) {
    // Half-transparent red, premultiplied: 128 of 255.
    const std::uint8_t px[] = {64, 0, 10, 128, 200, 100, 50, 255, 0, 0, 0, 0};
    const auto straight = unpremultiply_rgba(px);
    EXPECT_EQ(straight[0], (64 * 255 + 64) / 128);
    EXPECT_EQ(straight[2], (10 * 255 + 64) / 128);
    EXPECT_EQ(straight[3], 128);
    EXPECT_EQ(straight[4], 200);  // opaque pixels untouched
    EXPECT_EQ(straight[8], 0);    // transparent pixels untouched
    const auto white = composite_on_white(px);
    ASSERT_EQ(white.size(), 9u);
    EXPECT_EQ(white[0], 64 + 127);
    EXPECT_EQ(white[3], 200);
    EXPECT_EQ(white[6], 255);
    EXPECT_EQ(white[8], 255);
}

TEST(PageImage, PamIsHeaderAndRawPixels) {
    const std::vector<std::uint32_t> pixels = {pack(1, 2, 3, 4),    pack(5, 6, 7, 8),
                                               pack(9, 10, 11, 12), pack(13, 14, 15, 16),
                                               pack(0, 0, 0, 0),    pack(255, 255, 255, 255)};
    auto pam = encode_page_image(pixels, 3, 2, ImageFormat::Pam);
    ASSERT_TRUE(pam);
    const std::string header =
        "P7\nWIDTH 3\nHEIGHT 2\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n";
    ASSERT_EQ(pam->size(), header.size() + 24);
    EXPECT_EQ(std::string(pam->begin(), pam->begin() + header.size()), header);
    EXPECT_EQ((*pam)[header.size()], 1);
    EXPECT_EQ(pam->back(), 255);
}

TEST(PageImage, EncodersWriteTheirSignatures) {
    std::vector<std::uint32_t> pixels(20 * 10, pack(100, 50, 25, 200));
    auto png = encode_page_image(pixels, 20, 10, ImageFormat::Png);
    ASSERT_TRUE(png) << png.error();
    EXPECT_EQ(std::string(png->begin() + 1, png->begin() + 4), "PNG");
    auto jpeg = encode_page_image(pixels, 20, 10, ImageFormat::Jpeg);
    ASSERT_TRUE(jpeg) << jpeg.error();
    EXPECT_EQ((*jpeg)[0], 0xFF);
    EXPECT_EQ((*jpeg)[1], 0xD8);
    auto tiff = encode_page_image(pixels, 20, 10, ImageFormat::Tiff);
    ASSERT_TRUE(tiff) << tiff.error();
    EXPECT_EQ(std::string(tiff->begin(), tiff->begin() + 2), "II");  // little-endian
    EXPECT_GE(tiff->size(), 20u * 10u * 3u);
}

// The PNG holds straight alpha, row by row, whether a row mixes opaque,
// clear and partly covered pixels or not.
TEST(PageImage, PngDecodesToStraightAlpha) {
    const std::uint32_t width = 3, height = 3;
    const std::vector<std::uint32_t> pixels{
        pack(255, 255, 255, 255), pack(0, 0, 0, 0),     pack(10, 20, 30, 255),
        pack(100, 50, 25, 200),   pack(0, 0, 0, 0),     pack(1, 2, 3, 4),
        pack(128, 0, 128, 128),   pack(255, 0, 0, 255), pack(40, 40, 40, 80)};
    auto png = encode_page_image(pixels, width, height, ImageFormat::Png);
    ASSERT_TRUE(png) << png.error();
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&image, png->data(), png->size()));
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> decoded(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, decoded.data(), 0, nullptr));
    EXPECT_EQ(image.width, width);
    EXPECT_EQ(image.height, height);
    const std::span<const std::uint8_t> rgba(reinterpret_cast<const std::uint8_t*>(pixels.data()),
                                             pixels.size() * 4);
    EXPECT_EQ(decoded, unpremultiply_rgba(rgba));
}

TEST(PageImage, MismatchedOrEmptyImagesFail) {
    std::vector<std::uint32_t> pixels(3);
    EXPECT_FALSE(encode_page_image(pixels, 2, 2, ImageFormat::Png));
    EXPECT_FALSE(encode_page_image({}, 0, 0, ImageFormat::Jpeg));
}

}  // namespace
}  // namespace imageio
