#include "engine/jpeg_upright.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// jpeglib.h needs FILE declared before it.
#include <jpeglib.h>

namespace kv::engine {

namespace {

struct JpegErrors {
    jpeg_error_mgr manager{};
    std::jmp_buf jump{};
};

void jpeg_fail(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1);
}
void jpeg_quiet(j_common_ptr) {}

std::uint16_t read16(const std::uint8_t* p, bool little) {
    return little ? static_cast<std::uint16_t>(p[0] | (p[1] << 8))
                  : static_cast<std::uint16_t>((p[0] << 8) | p[1]);
}

std::uint32_t read32(const std::uint8_t* p, bool little) {
    return little ? (static_cast<std::uint32_t>(read16(p + 2, true)) << 16) | read16(p, true)
                  : (static_cast<std::uint32_t>(read16(p, false)) << 16) | read16(p + 2, false);
}

// The orientation entry of IFD0 in an Exif segment's payload.
std::optional<int> exif_orientation(std::span<const std::uint8_t> payload) {
    if (payload.size() < 14 || std::memcmp(payload.data(), "Exif\0\0", 6) != 0) return std::nullopt;
    const auto tiff = payload.subspan(6);
    bool little = false;
    if (std::memcmp(tiff.data(), "II*\0", 4) == 0) {
        little = true;
    } else if (std::memcmp(tiff.data(), "MM\0*", 4) != 0) {
        return std::nullopt;
    }
    const std::uint64_t ifd = read32(tiff.data() + 4, little);
    if (ifd + 2 > tiff.size()) return std::nullopt;
    const std::uint16_t count = read16(tiff.data() + ifd, little);
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint64_t at = ifd + 2 + i * 12;
        if (at + 12 > tiff.size()) break;
        if (read16(tiff.data() + at, little) != 0x0112) continue;
        if (read16(tiff.data() + at + 2, little) != 3) return std::nullopt;  // SHORT
        return read16(tiff.data() + at + 8, little);
    }
    return std::nullopt;
}

struct Picture {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int components = 0;
    J_COLOR_SPACE space = JCS_UNKNOWN;
    int orientation = 1;
    bool density = false;
    std::uint8_t unit = 0;
    std::uint16_t x_density = 1;
    std::uint16_t y_density = 1;
    std::vector<std::uint8_t> pixels;
};

// Stage 1 reads the header (and stops when nothing needs doing), stage 2 the pixels. The
// decoder's failures jump back here; nothing with a destructor is created in this frame.
bool decode(jpeg_decompress_struct& info, std::span<const std::uint8_t> bytes, Picture& picture,
            bool& worth_turning) {
    JpegErrors& errors = *reinterpret_cast<JpegErrors*>(info.err);
    if (setjmp(errors.jump)) return false;
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_save_markers(&info, JPEG_APP0 + 1, 0xFFFF);
    jpeg_read_header(&info, TRUE);
    for (jpeg_saved_marker_ptr m = info.marker_list; m != nullptr; m = m->next) {
        if (m->marker != JPEG_APP0 + 1) continue;
        const auto found = exif_orientation(std::span<const std::uint8_t>(m->data, m->data_length));
        if (found) {
            picture.orientation = *found;
            break;
        }
    }
    picture.width = info.image_width;
    picture.height = info.image_height;
    const std::uint64_t pixels = static_cast<std::uint64_t>(picture.width) * picture.height;
    worth_turning =
        picture.orientation >= 2 && picture.orientation <= 8 && pixels <= kMaxUprightPixels;
    if (!worth_turning) return true;
    picture.density = info.saw_JFIF_marker && (info.density_unit == 1 || info.density_unit == 2);
    picture.unit = info.density_unit;
    picture.x_density = info.X_density;
    picture.y_density = info.Y_density;
    jpeg_start_decompress(&info);
    picture.components = info.output_components;
    picture.space = info.out_color_space;
    const std::size_t row = static_cast<std::size_t>(picture.width) * picture.components;
    picture.pixels.resize(row * picture.height);
    while (info.output_scanline < info.output_height) {
        JSAMPROW line = picture.pixels.data() + row * info.output_scanline;
        jpeg_read_scanlines(&info, &line, 1);
    }
    jpeg_finish_decompress(&info);
    return true;
}

// The upright picture: each target pixel taken from its source position.
Picture turned(const Picture& in) {
    Picture out = in;
    const bool quarter = in.orientation >= 5;
    out.width = quarter ? in.height : in.width;
    out.height = quarter ? in.width : in.height;
    if (quarter) std::swap(out.x_density, out.y_density);
    const std::size_t n = static_cast<std::size_t>(in.components);
    const std::uint32_t w = in.width;
    const std::uint32_t h = in.height;
    for (std::uint32_t y = 0; y < out.height; ++y) {
        for (std::uint32_t x = 0; x < out.width; ++x) {
            std::uint32_t sx = x;
            std::uint32_t sy = y;
            switch (in.orientation) {
                case 2:
                    sx = w - 1 - x;
                    break;
                case 3:
                    sx = w - 1 - x;
                    sy = h - 1 - y;
                    break;
                case 4:
                    sy = h - 1 - y;
                    break;
                case 5:
                    sx = y;
                    sy = x;
                    break;
                case 6:
                    sx = y;
                    sy = h - 1 - x;
                    break;
                case 7:
                    sx = w - 1 - y;
                    sy = h - 1 - x;
                    break;
                case 8:
                    sx = w - 1 - y;
                    sy = x;
                    break;
                default:
                    break;
            }
            std::memcpy(&out.pixels[(static_cast<std::size_t>(y) * out.width + x) * n],
                        &in.pixels[(static_cast<std::size_t>(sy) * w + sx) * n], n);
        }
    }
    return out;
}

bool encode(jpeg_compress_struct& info, const Picture& picture, unsigned char*& out,
            unsigned long& size) {
    JpegErrors& errors = *reinterpret_cast<JpegErrors*>(info.err);
    if (setjmp(errors.jump)) return false;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = picture.width;
    info.image_height = picture.height;
    info.input_components = picture.components;
    info.in_color_space = picture.space;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, kUprightJpegQuality, TRUE);
    if (picture.density) {
        info.density_unit = picture.unit;
        info.X_density = picture.x_density;
        info.Y_density = picture.y_density;
    }
    jpeg_start_compress(&info, TRUE);
    const std::size_t row = static_cast<std::size_t>(picture.width) * picture.components;
    while (info.next_scanline < info.image_height) {
        JSAMPROW line = const_cast<std::uint8_t*>(picture.pixels.data()) + row * info.next_scanline;
        jpeg_write_scanlines(&info, &line, 1);
    }
    jpeg_finish_compress(&info);
    return true;
}

}  // namespace

std::optional<int> jpeg_exif_orientation(std::span<const std::uint8_t> jpeg) {
    JpegErrors errors;
    jpeg_decompress_struct info{};
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = jpeg_fail;
    errors.manager.output_message = jpeg_quiet;
    jpeg_create_decompress(&info);
    Picture picture;
    picture.orientation = 0;
    bool worth = false;
    const bool read = decode(info, jpeg, picture, worth);
    jpeg_destroy_decompress(&info);
    if (!read || picture.orientation == 0) return std::nullopt;
    return picture.orientation;
}

std::optional<std::vector<std::uint8_t>> upright_jpeg(std::span<const std::uint8_t> jpeg) {
    if (jpeg.size() < 2 || jpeg[0] != 0xFF || jpeg[1] != 0xD8) return std::nullopt;
    Picture picture;
    bool worth = false;
    {
        JpegErrors errors;
        jpeg_decompress_struct info{};
        info.err = jpeg_std_error(&errors.manager);
        errors.manager.error_exit = jpeg_fail;
        errors.manager.output_message = jpeg_quiet;
        jpeg_create_decompress(&info);
        const bool read = decode(info, jpeg, picture, worth);
        jpeg_destroy_decompress(&info);
        if (!read || !worth) return std::nullopt;
    }
    const Picture upright = turned(picture);
    picture.pixels.clear();
    picture.pixels.shrink_to_fit();

    JpegErrors errors;
    jpeg_compress_struct info{};
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = jpeg_fail;
    errors.manager.output_message = jpeg_quiet;
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    const bool written = encode(info, upright, out, size);
    jpeg_destroy_compress(&info);
    std::optional<std::vector<std::uint8_t>> result;
    if (written && out != nullptr) result.emplace(out, out + size);
    std::free(out);
    return result;
}

}  // namespace kv::engine
