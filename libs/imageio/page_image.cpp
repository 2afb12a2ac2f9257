#include "imageio/page_image.h"

#include <fmt/format.h>
#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>

namespace imageio {
namespace {

constexpr char kLower[] = "abcdefghijklmnopqrstuvwxyz";

std::string ascii_lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = kLower[c - 'A'];
    }
    return out;
}

// ---- PNG ----

constexpr int kPngRowFilter = PNG_FILTER_UP;
constexpr int kPngDeflateLevel = 3;

struct PngSink {
    std::vector<std::uint8_t>* out;
    std::string error;
};

void png_write_bytes(png_structp png, png_bytep data, png_size_t length) {
    auto* sink = static_cast<PngSink*>(png_get_io_ptr(png));
    sink->out->insert(sink->out->end(), data, data + length);
}
void png_flush_nothing(png_structp) {}
void png_error_text(png_structp png, png_const_charp message) {
    auto* sink = static_cast<PngSink*>(png_get_error_ptr(png));
    sink->error = message != nullptr ? message : "PNG encoding failed";
    png_longjmp(png, 1);
}
void png_warning_ignored(png_structp, png_const_charp) {}

// Straight alpha from premultiplied: `out` gets `rgba` with each colour
// divided by its alpha; `out` may be `rgba` itself.
void unpremultiply_into(const std::uint8_t* rgba, std::size_t size, std::uint8_t* out) {
    for (std::size_t i = 0; i + 3 < size; i += 4) {
        const unsigned a = rgba[i + 3];
        if (a == 0 || a == 255) {
            if (out != rgba) std::memcpy(out + i, rgba + i, 4);
            continue;
        }
        for (std::size_t c = 0; c < 3; ++c) {
            out[i + c] =
                static_cast<std::uint8_t>(std::min(255u, (rgba[i + c] * 255u + a / 2) / a));
        }
        out[i + 3] = static_cast<std::uint8_t>(a);
    }
}

// Whether every pixel of the row has alpha 0 or 255, so straight and
// premultiplied colour agree.
bool row_is_straight(const std::uint8_t* rgba, std::size_t size) {
    for (std::size_t i = 3; i < size; i += 4) {
        if (rgba[i] != 0 && rgba[i] != 255) return false;
    }
    return true;
}

// Takes premultiplied pixels and converts them a row at a time, so the page
// is never copied whole. Everything the encoder touches lives outside the
// setjmp frame, so the long jump leaves no destructor skipped.
tl::expected<std::vector<std::uint8_t>, std::string> encode_png(std::span<const std::uint8_t> rgba,
                                                                std::uint32_t width,
                                                                std::uint32_t height) {
    std::vector<std::uint8_t> out;
    // Rendered pages mostly compress to well under a byte per pixel.
    out.reserve(std::size_t{width} * height);
    PngSink sink{&out, {}};
    const std::size_t stride = std::size_t{width} * 4;
    std::vector<std::uint8_t> row(stride);
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, png_error_text, png_warning_ignored);
    if (png == nullptr) return tl::unexpected(std::string("PNG encoder could not be created"));
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return tl::unexpected(std::string("PNG encoder could not be created"));
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return tl::unexpected(sink.error.empty() ? std::string("PNG encoding failed") : sink.error);
    }
    png_set_write_fn(png, &sink, png_write_bytes, png_flush_nothing);
    // One filter and a moderate level: trying every filter on every row at
    // the default level costs several times as much for nearly the same size
    // on rendered pages.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, kPngRowFilter);
    png_set_compression_level(png, kPngDeflateLevel);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (std::uint32_t y = 0; y < height; ++y) {
        const std::uint8_t* source = rgba.data() + std::size_t{y} * stride;
        if (row_is_straight(source, stride)) {
            png_write_row(png, source);
        } else {
            unpremultiply_into(source, stride, row.data());
            png_write_row(png, row.data());
        }
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// ---- JPEG ----

struct JpegError {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char text[JMSG_LENGTH_MAX];
};

void jpeg_error_exit(j_common_ptr info) {
    auto* error = reinterpret_cast<JpegError*>(info->err);
    (*info->err->format_message)(info, error->text);
    std::longjmp(error->jump, 1);
}
void jpeg_no_output(j_common_ptr) {}

tl::expected<std::vector<std::uint8_t>, std::string> encode_jpeg(
    const std::vector<std::uint8_t>& rgb, std::uint32_t width, std::uint32_t height, int quality) {
    jpeg_compress_struct info{};
    JpegError error{};
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    info.err = jpeg_std_error(&error.base);
    error.base.error_exit = jpeg_error_exit;
    error.base.output_message = jpeg_no_output;
    if (setjmp(error.jump)) {
        jpeg_destroy_compress(&info);
        std::free(buffer);
        return tl::unexpected(std::string(error.text));
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = width;
    info.image_height = height;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row =
            const_cast<JSAMPROW>(rgb.data() + std::size_t{info.next_scanline} * width * 3);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    std::vector<std::uint8_t> out(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return out;
}

// ---- TIFF (written into memory through libtiff's client procedures) ----

struct TiffMemory {
    std::vector<std::uint8_t> bytes;
    std::uint64_t pos = 0;
};

tmsize_t tiff_read(thandle_t handle, void* data, tmsize_t size) {
    auto* m = static_cast<TiffMemory*>(handle);
    if (m->pos >= m->bytes.size()) return 0;
    const auto n =
        std::min<std::uint64_t>(static_cast<std::uint64_t>(size), m->bytes.size() - m->pos);
    std::memcpy(data, m->bytes.data() + m->pos, n);
    m->pos += n;
    return static_cast<tmsize_t>(n);
}
tmsize_t tiff_write(thandle_t handle, void* data, tmsize_t size) {
    auto* m = static_cast<TiffMemory*>(handle);
    const auto end = m->pos + static_cast<std::uint64_t>(size);
    if (end > m->bytes.size()) m->bytes.resize(end);
    std::memcpy(m->bytes.data() + m->pos, data, static_cast<std::size_t>(size));
    m->pos = end;
    return size;
}
toff_t tiff_seek(thandle_t handle, toff_t offset, int whence) {
    auto* m = static_cast<TiffMemory*>(handle);
    std::uint64_t base = 0;
    if (whence == SEEK_CUR) base = m->pos;
    if (whence == SEEK_END) base = m->bytes.size();
    m->pos = base + offset;
    return m->pos;
}
int tiff_close(thandle_t) {
    return 0;
}
toff_t tiff_size(thandle_t handle) {
    return static_cast<TiffMemory*>(handle)->bytes.size();
}
int tiff_map(thandle_t, void**, toff_t*) {
    return 0;
}
void tiff_unmap(thandle_t, void*, toff_t) {}

thread_local std::string tiff_last_error;
void tiff_error_handler(const char* module, const char* format, va_list args) {
    char text[512];
    std::vsnprintf(text, sizeof text, format, args);
    tiff_last_error = module != nullptr ? fmt::format("{}: {}", module, text) : std::string(text);
}

tl::expected<std::vector<std::uint8_t>, std::string> encode_tiff(
    const std::vector<std::uint8_t>& rgb, std::uint32_t width, std::uint32_t height) {
    TiffMemory memory;
    tiff_last_error.clear();
    TIFFErrorHandler previous_error = TIFFSetErrorHandler(tiff_error_handler);
    TIFFErrorHandler previous_warning = TIFFSetWarningHandler(nullptr);
    auto restore = [&] {
        TIFFSetErrorHandler(previous_error);
        TIFFSetWarningHandler(previous_warning);
    };
    auto fail = [&](const char* fallback) {
        restore();
        return tl::unexpected(tiff_last_error.empty() ? std::string(fallback) : tiff_last_error);
    };
    // "l": little-endian byte order.
    TIFF* tiff = TIFFClientOpen("page.tif", "wl", &memory, tiff_read, tiff_write, tiff_seek,
                                tiff_close, tiff_size, tiff_map, tiff_unmap);
    if (tiff == nullptr) return fail("TIFF encoder could not be created");
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    TIFFSetField(tiff, TIFFTAG_XRESOLUTION, 1.0);
    TIFFSetField(tiff, TIFFTAG_YRESOLUTION, 1.0);
    TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_NONE);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tiff, 0));
    for (std::uint32_t y = 0; y < height; ++y) {
        auto* row = const_cast<std::uint8_t*>(rgb.data() + std::size_t{y} * width * 3);
        if (TIFFWriteScanline(tiff, row, y, 0) < 0) {
            TIFFClose(tiff);
            return fail("TIFF encoding failed");
        }
    }
    TIFFClose(tiff);
    restore();
    return std::move(memory.bytes);
}

}  // namespace

std::optional<ImageFormat> format_from_path(std::string_view path) {
    const auto slash = path.find_last_of('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const auto dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return std::nullopt;
    const std::string ext = ascii_lower(name.substr(dot + 1));
    if (ext == "png") return ImageFormat::Png;
    if (ext == "jpg" || ext == "jpeg") return ImageFormat::Jpeg;
    if (ext == "tif" || ext == "tiff") return ImageFormat::Tiff;
    if (ext == "pam") return ImageFormat::Pam;
    return std::nullopt;
}

std::vector<std::uint8_t> unpremultiply_rgba(std::span<const std::uint8_t> rgba) {
    std::vector<std::uint8_t> out(rgba.begin(), rgba.end());
    unpremultiply_into(out.data(), out.size(), out.data());
    return out;
}

std::vector<std::uint8_t> composite_on_white(std::span<const std::uint8_t> rgba) {
    std::vector<std::uint8_t> out;
    out.reserve(rgba.size() / 4 * 3);
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
        const unsigned white = 255u - rgba[i + 3];
        for (std::size_t c = 0; c < 3; ++c)
            out.push_back(static_cast<std::uint8_t>(std::min(255u, rgba[i + c] + white)));
    }
    return out;
}

tl::expected<std::vector<std::uint8_t>, std::string> encode_page_image(
    std::span<const std::uint32_t> pixels, std::uint32_t width, std::uint32_t height,
    ImageFormat format, int jpeg_quality) {
    const std::size_t count = std::size_t{width} * height;
    if (pixels.size() != count) {
        return tl::unexpected(
            fmt::format("the image holds {} pixels, not {}×{}", pixels.size(), width, height));
    }
    const std::span<const std::uint8_t> rgba(reinterpret_cast<const std::uint8_t*>(pixels.data()),
                                             count * 4);
    switch (format) {
        case ImageFormat::Png:
            if (width == 0 || height == 0)
                return tl::unexpected(std::string("PNG images need at least one pixel"));
            return encode_png(rgba, width, height);
        case ImageFormat::Jpeg:
            if (width == 0 || height == 0)
                return tl::unexpected(std::string("JPEG images need at least one pixel"));
            return encode_jpeg(composite_on_white(rgba), width, height, jpeg_quality);
        case ImageFormat::Tiff:
            if (width == 0 || height == 0)
                return tl::unexpected(std::string("TIFF images need at least one pixel"));
            return encode_tiff(composite_on_white(rgba), width, height);
        case ImageFormat::Pam: {
            const std::string header = fmt::format(
                "P7\nWIDTH {}\nHEIGHT {}\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n", width,
                height);
            std::vector<std::uint8_t> out(header.begin(), header.end());
            out.insert(out.end(), rgba.begin(), rgba.end());
            return out;
        }
    }
    return tl::unexpected(std::string("unknown image format"));
}

}  // namespace imageio
