#pragma once
// Small image files written in memory with the codec libraries, for tests.

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

// jpeglib.h needs FILE declared before it.
#include <jpeglib.h>
#include <png.h>

namespace kv::create::test {

using ByteVector = std::vector<std::uint8_t>;

struct PngSpec {
    std::uint32_t width = 1;
    std::uint32_t height = 1;
    int colour_type = PNG_COLOR_TYPE_RGB;
    int bit_depth = 8;
    // Rows as libpng takes them, packed, top to bottom.
    ByteVector samples;
    std::vector<png_color> palette;
    ByteVector transparency;                            // tRNS alphas for palette entries
    std::optional<std::pair<std::uint32_t, int>> phys;  // pixels per unit, unit
};

inline void png_append(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<ByteVector*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

inline ByteVector make_png(const PngSpec& spec) {
    ByteVector out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, png_append, nullptr);
    png_set_IHDR(png, info, spec.width, spec.height, spec.bit_depth, spec.colour_type,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!spec.palette.empty())
        png_set_PLTE(png, info, spec.palette.data(), static_cast<int>(spec.palette.size()));
    if (!spec.transparency.empty())
        png_set_tRNS(png, info, spec.transparency.data(),
                     static_cast<int>(spec.transparency.size()), nullptr);
    if (spec.phys) png_set_pHYs(png, info, spec.phys->first, spec.phys->first, spec.phys->second);
    png_write_info(png, info);
    if (spec.bit_depth == 16) png_set_swap(png);  // samples given little-endian
    const std::size_t row = spec.samples.size() / spec.height;
    for (std::uint32_t y = 0; y < spec.height; ++y)
        png_write_row(png, const_cast<png_bytep>(spec.samples.data() + y * row));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

// An RGBA PNG of one colour with one pixel's alpha changed.
inline ByteVector rgba_png(std::uint32_t w, std::uint32_t h, std::uint8_t alpha_of_first) {
    PngSpec spec;
    spec.width = w;
    spec.height = h;
    spec.colour_type = PNG_COLOR_TYPE_RGBA;
    spec.samples.assign(static_cast<std::size_t>(w) * h * 4, 0);
    for (std::size_t i = 0; i < spec.samples.size(); i += 4) {
        spec.samples[i] = 200;
        spec.samples[i + 1] = 30;
        spec.samples[i + 2] = 30;
        spec.samples[i + 3] = 255;
    }
    spec.samples[3] = alpha_of_first;
    return make_png(spec);
}

struct JpegSpec {
    std::uint32_t width = 8;
    std::uint32_t height = 8;
    int components = 3;
    ByteVector pixels;  // width * height * components
    std::optional<int> exif_orientation;
    std::uint8_t density_unit = 0;
    std::uint16_t x_density = 1;
    std::uint16_t y_density = 1;
};

// Big-endian Exif payload whose IFD0 holds only the orientation.
inline ByteVector exif_with_orientation(int orientation) {
    ByteVector e = {
        'E', 'x', 'i', 'f',  0,    0, 'M', 'M', 0, 42, 0, 0, 0,
        8,   0,   1,   0x01, 0x12, 0, 3,   0,   0, 0,  1, 0, static_cast<std::uint8_t>(orientation),
        0,   0,   0,   0,    0,    0};
    return e;
}

inline ByteVector make_jpeg(const JpegSpec& spec) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = spec.width;
    info.image_height = spec.height;
    info.input_components = spec.components;
    info.in_color_space = spec.components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    info.density_unit = spec.density_unit;
    info.X_density = spec.x_density;
    info.Y_density = spec.y_density;
    jpeg_start_compress(&info, TRUE);
    if (spec.exif_orientation) {
        const ByteVector exif = exif_with_orientation(*spec.exif_orientation);
        jpeg_write_marker(&info, JPEG_APP0 + 1, exif.data(), static_cast<unsigned>(exif.size()));
    }
    const std::size_t row = static_cast<std::size_t>(spec.width) * spec.components;
    while (info.next_scanline < info.image_height) {
        JSAMPROW line = const_cast<std::uint8_t*>(spec.pixels.data()) + row * info.next_scanline;
        jpeg_write_scanlines(&info, &line, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    ByteVector out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

// A picture whose left half is red and right half blue, as stored (before any turn).
inline JpegSpec half_red_half_blue(std::uint32_t w, std::uint32_t h) {
    JpegSpec spec;
    spec.width = w;
    spec.height = h;
    spec.pixels.resize(static_cast<std::size_t>(w) * h * 3);
    for (std::uint32_t y = 0; y < h; ++y) {
        for (std::uint32_t x = 0; x < w; ++x) {
            std::uint8_t* p = &spec.pixels[(static_cast<std::size_t>(y) * w + x) * 3];
            const bool left = x < w / 2;
            p[0] = left ? 255 : 0;
            p[1] = 0;
            p[2] = left ? 0 : 255;
        }
    }
    return spec;
}

}  // namespace kv::create::test
