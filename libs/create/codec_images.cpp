// GIF through giflib, BMP through stb_image (private to this file).

#include <gif_lib.h>

#include <cstring>
#include <new>
#include <string>

#include "create/decoded_images.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_BMP
#define STBI_NO_STDIO
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#endif
#include <stb/stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace kv::create {

namespace {

struct GifInput {
    std::span<const std::uint8_t> bytes;
    std::size_t offset = 0;
};

int gif_read(GifFileType* gif, GifByteType* out, int length) {
    auto* input = static_cast<GifInput*>(gif->UserData);
    const std::size_t left = input->bytes.size() - input->offset;
    const std::size_t n =
        std::min<std::size_t>(left, static_cast<std::size_t>(std::max(length, 0)));
    std::memcpy(out, input->bytes.data() + input->offset, n);
    input->offset += n;
    return static_cast<int>(n);
}

tl::expected<PreparedImage, CreateError> read_gif(std::string_view name,
                                                  std::span<const std::uint8_t> bytes) {
    GifInput input{bytes, 0};
    int error = 0;
    GifFileType* gif = DGifOpen(&input, gif_read, &error);
    if (gif == nullptr)
        return tl::unexpected(CreateError::file(std::string(name), GifErrorString(error)));
    struct Close {
        GifFileType* gif;
        ~Close() {
            int ignored = 0;
            DGifCloseFile(gif, &ignored);
        }
    } close{gif};
    if (DGifSlurp(gif) != GIF_OK && gif->ImageCount == 0)
        return tl::unexpected(CreateError::file(std::string(name), GifErrorString(gif->Error)));
    if (gif->ImageCount < 1)
        return tl::unexpected(CreateError::file(std::string(name), "the file has no image"));
    const SavedImage& frame = gif->SavedImages[0];
    const GifImageDesc& desc = frame.ImageDesc;
    const ColorMapObject* map = desc.ColorMap != nullptr ? desc.ColorMap : gif->SColorMap;
    if (map == nullptr)
        return tl::unexpected(
            CreateError::file(std::string(name), "the image has no colour table"));
    // The picture is the logical screen with the first frame drawn at its place.
    std::uint32_t width = gif->SWidth > 0 ? gif->SWidth : desc.Width;
    std::uint32_t height = gif->SHeight > 0 ? gif->SHeight : desc.Height;
    if (width == 0 || height == 0 || desc.Width <= 0 || desc.Height <= 0 ||
        frame.RasterBits == nullptr)
        return tl::unexpected(CreateError::file(std::string(name), "the image has no size"));
    if (static_cast<std::uint64_t>(width) * height * 4 > kMaxCodecBytes)
        return tl::unexpected(CreateError::file(std::string(name), "image too large"));
    int transparent = NO_TRANSPARENT_COLOR;
    GraphicsControlBlock gcb;
    if (DGifSavedExtensionToGCB(gif, 0, &gcb) == GIF_OK) transparent = gcb.TransparentColor;

    std::vector<std::uint8_t> rgba;
    try {
        rgba.assign(static_cast<std::size_t>(width) * height * 4, 0);
    } catch (const std::bad_alloc&) {
        return tl::unexpected(out_of_memory_error(name));
    }
    for (int y = 0; y < desc.Height; ++y) {
        const std::int64_t ty = static_cast<std::int64_t>(desc.Top) + y;
        if (ty < 0 || ty >= height) continue;
        for (int x = 0; x < desc.Width; ++x) {
            const std::int64_t tx = static_cast<std::int64_t>(desc.Left) + x;
            if (tx < 0 || tx >= width) continue;
            const int index = frame.RasterBits[static_cast<std::size_t>(y) * desc.Width + x];
            if (index == transparent) continue;
            std::uint8_t* p = &rgba[(static_cast<std::size_t>(ty) * width + tx) * 4];
            if (index < map->ColorCount) {
                p[0] = map->Colors[index].Red;
                p[1] = map->Colors[index].Green;
                p[2] = map->Colors[index].Blue;
            }
            p[3] = 255;
        }
    }
    return image_from_rgba(rgba, width, height, 72, 72);
}

tl::expected<PreparedImage, CreateError> read_bmp(std::string_view name,
                                                  std::span<const std::uint8_t> bytes) {
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return tl::unexpected(CreateError::file(std::string(name), "image too large"));
    int x = 0;
    int y = 0;
    int channels = 0;
    if (stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &x, &y, &channels) == 0)
        return tl::unexpected(CreateError::file(std::string(name), stbi_failure_reason()));
    if (static_cast<std::uint64_t>(x) * static_cast<std::uint64_t>(y) * 4 > kMaxCodecBytes)
        return tl::unexpected(CreateError::file(std::string(name), "image too large"));
    stbi_uc* pixels =
        stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &x, &y, &channels, 4);
    if (pixels == nullptr)
        return tl::unexpected(CreateError::file(std::string(name), stbi_failure_reason()));
    const std::span<const std::uint8_t> rgba(pixels, static_cast<std::size_t>(x) * y * 4);
    PreparedImage image =
        image_from_rgba(rgba, static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), 72, 72);
    stbi_image_free(pixels);
    return image;
}

}  // namespace

tl::expected<PreparedImage, CreateError> read_with_image_codec(std::string_view name,
                                                               std::span<const std::uint8_t> bytes,
                                                               CodecFormat format) {
    try {
        return format == CodecFormat::Gif ? read_gif(name, bytes) : read_bmp(name, bytes);
    } catch (const std::bad_alloc&) {
        return tl::unexpected(out_of_memory_error(name));
    }
}

}  // namespace kv::create
