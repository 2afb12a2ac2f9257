// TIFF and BigTIFF files through libtiff, read from memory, one image per directory.

#include <fmt/format.h>
#include <tiffio.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "create/decoded_images.h"

namespace kv::create {

namespace {

struct TiffInput {
    std::span<const std::uint8_t> bytes;
    toff_t offset = 0;
    std::string error;
};

tmsize_t tiff_read(thandle_t handle, void* out, tmsize_t size) {
    auto* in = static_cast<TiffInput*>(handle);
    if (size <= 0 || in->offset >= in->bytes.size()) return 0;
    const std::size_t n =
        std::min<std::size_t>(static_cast<std::size_t>(size), in->bytes.size() - in->offset);
    std::memcpy(out, in->bytes.data() + in->offset, n);
    in->offset += n;
    return static_cast<tmsize_t>(n);
}

tmsize_t tiff_write(thandle_t, void*, tmsize_t) {
    return 0;
}

toff_t tiff_seek(thandle_t handle, toff_t offset, int whence) {
    auto* in = static_cast<TiffInput*>(handle);
    toff_t base = 0;
    if (whence == SEEK_CUR) base = in->offset;
    if (whence == SEEK_END) base = in->bytes.size();
    in->offset = base + offset;
    return in->offset;
}

int tiff_close(thandle_t) {
    return 0;
}
toff_t tiff_size(thandle_t handle) {
    return static_cast<TiffInput*>(handle)->bytes.size();
}
int tiff_map(thandle_t, void**, toff_t*) {
    return 0;
}
void tiff_unmap(thandle_t, void*, toff_t) {}

int tiff_error(TIFF*, void* user, const char* module, const char* format, va_list args) {
    auto* in = static_cast<TiffInput*>(user);
    char text[512];
    std::vsnprintf(text, sizeof text, format, args);
    // The first error is the cause; later ones follow from it.
    if (in->error.empty())
        in->error = module != nullptr && *module ? fmt::format("{}: {}", module, text) : text;
    return 1;
}

int tiff_warning(TIFF*, void*, const char*, const char*, va_list) {
    return 1;
}

double axis_resolution(TIFF* tiff, ttag_t tag, bool centimetres) {
    float value = 72;
    double result = TIFFGetField(tiff, tag, &value) == 1 ? value : 72.0;
    if (centimetres) result *= 2.54;
    if (!std::isfinite(result) || result < 1) result = 72;
    return result;
}

std::string colour_type(std::uint16_t photometric, std::uint16_t samples, std::uint16_t extra,
                        std::uint16_t bits) {
    const int colour = samples - extra;
    switch (photometric) {
        case PHOTOMETRIC_MINISBLACK:
        case PHOTOMETRIC_MINISWHITE:
            if (samples == 1) return fmt::format("Gray({})", bits);
            if (samples == 2 && extra == 1) return fmt::format("GrayA({})", bits);
            break;
        case PHOTOMETRIC_RGB:
            if (samples == 3) return fmt::format("RGB({})", bits);
            if (samples == 4 && extra == 1) return fmt::format("RGBA({})", bits);
            break;
        case PHOTOMETRIC_SEPARATED:
            if (samples == 4) return fmt::format("CMYK({})", bits);
            if (samples == 5 && extra == 1) return fmt::format("CMYKA({})", bits);
            break;
        case PHOTOMETRIC_PALETTE:
            return fmt::format("Palette({})", bits);
        case PHOTOMETRIC_YCBCR:
            return fmt::format("YCbCr({})", bits);
        case PHOTOMETRIC_CIELAB:
        case PHOTOMETRIC_ICCLAB:
        case PHOTOMETRIC_ITULAB:
            return fmt::format("Lab({})", bits);
        default:
            break;
    }
    (void)colour;
    return fmt::format("Multiband({} bits, {} samples)", bits, samples);
}

// Fills `raw` with `height` rows of `line` bytes of interleaved samples, from strips or
// tiles, interleaving separate colour planes.
bool read_rows(TIFF* tiff, std::uint32_t width, std::uint32_t height, std::uint16_t samples,
               std::uint16_t bits, std::uint16_t planar, std::uint64_t line,
               std::vector<std::uint8_t>& raw) {
    if (TIFFIsTiled(tiff)) {
        std::uint32_t tile_width = 0;
        std::uint32_t tile_height = 0;
        TIFFGetField(tiff, TIFFTAG_TILEWIDTH, &tile_width);
        TIFFGetField(tiff, TIFFTAG_TILELENGTH, &tile_height);
        const tmsize_t tile_size = TIFFTileSize(tiff);
        const tmsize_t tile_row = TIFFTileRowSize(tiff);
        if (tile_width == 0 || tile_height == 0 || tile_size <= 0 || tile_row <= 0) return false;
        std::vector<std::uint8_t> tile(static_cast<std::size_t>(tile_size));
        const std::uint64_t pixel_bits = static_cast<std::uint64_t>(samples) * bits;
        for (std::uint32_t ty = 0; ty < height; ty += tile_height) {
            for (std::uint32_t tx = 0; tx < width; tx += tile_width) {
                if (TIFFReadTile(tiff, tile.data(), tx, ty, 0, 0) < 0) return false;
                const std::uint32_t columns = std::min(tile_width, width - tx);
                // Tile widths are multiples of 16, so a tile starts on a byte boundary.
                const std::uint64_t offset = tx * pixel_bits / 8;
                const std::uint64_t bytes =
                    std::min<std::uint64_t>((columns * pixel_bits + 7) / 8, line - offset);
                for (std::uint32_t r = 0; r < tile_height && ty + r < height; ++r) {
                    std::memcpy(raw.data() + (ty + r) * line + offset,
                                tile.data() + static_cast<std::size_t>(r) * tile_row, bytes);
                }
            }
        }
        return true;
    }
    if (planar == PLANARCONFIG_CONTIG || samples == 1) {
        const tmsize_t scanline = TIFFScanlineSize(tiff);
        if (scanline <= 0) return false;
        std::vector<std::uint8_t> row(static_cast<std::size_t>(scanline));
        for (std::uint32_t y = 0; y < height; ++y) {
            if (TIFFReadScanline(tiff, row.data(), y, 0) < 0) return false;
            std::memcpy(raw.data() + y * line, row.data(),
                        std::min<std::uint64_t>(line, row.size()));
        }
        return true;
    }
    // Separate planes: whole bytes per sample (8 or 16 bits).
    const std::size_t sample_bytes = bits / 8;
    const tmsize_t scanline = TIFFScanlineSize(tiff);
    if (sample_bytes == 0 || scanline <= 0 ||
        static_cast<std::uint64_t>(scanline) < static_cast<std::uint64_t>(width) * sample_bytes)
        return false;
    std::vector<std::uint8_t> row(static_cast<std::size_t>(scanline));
    for (std::uint16_t sample = 0; sample < samples; ++sample) {
        for (std::uint32_t y = 0; y < height; ++y) {
            if (TIFFReadScanline(tiff, row.data(), y, sample) < 0) return false;
            std::uint8_t* out = raw.data() + y * line + sample * sample_bytes;
            for (std::uint32_t x = 0; x < width; ++x)
                std::memcpy(out + static_cast<std::size_t>(x) * samples * sample_bytes,
                            row.data() + static_cast<std::size_t>(x) * sample_bytes, sample_bytes);
        }
    }
    return true;
}

tl::expected<PreparedImage, CreateError> read_directory(std::string_view name, TIFF* tiff,
                                                        TiffInput& input) {
    const auto fail = [&](std::string text) {
        return tl::unexpected(CreateError::file(std::string(name), std::move(text)));
    };
    const auto decoder_fail = [&](const char* fallback) {
        return fail(input.error.empty() ? std::string(fallback) : input.error);
    };
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    if (TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width) != 1 ||
        TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height) != 1)
        return decoder_fail("the image has no size");
    std::uint16_t bits = 1;
    std::uint16_t samples = 1;
    std::uint16_t photometric = 0;
    std::uint16_t sample_format = SAMPLEFORMAT_UINT;
    std::uint16_t planar = PLANARCONFIG_CONTIG;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLEFORMAT, &sample_format);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planar);
    if (TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric) != 1)
        return decoder_fail("the image has no colour interpretation");
    std::uint16_t extra = 0;
    std::uint16_t* extra_kinds = nullptr;
    TIFFGetField(tiff, TIFFTAG_EXTRASAMPLES, &extra, &extra_kinds);

    std::uint16_t unit = RESUNIT_INCH;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_RESOLUTIONUNIT, &unit);
    const bool centimetres = unit == RESUNIT_CENTIMETER;
    const double x_dpi = axis_resolution(tiff, TIFFTAG_XRESOLUTION, centimetres);
    const double y_dpi = axis_resolution(tiff, TIFFTAG_YRESOLUTION, centimetres);

    if (sample_format != SAMPLEFORMAT_UINT || (bits != 1 && bits != 8 && bits != 16) ||
        (bits == 1 && !(samples == 1 && (photometric == PHOTOMETRIC_MINISBLACK ||
                                         photometric == PHOTOMETRIC_MINISWHITE ||
                                         photometric == PHOTOMETRIC_PALETTE)))) {
        if (bits != 1 && bits != 8 && bits != 16 && sample_format == SAMPLEFORMAT_UINT)
            return fail(fmt::format("{} TIFF images aren't supported yet",
                                    colour_type(photometric, samples, extra, bits)));
        return fail("this TIFF sample format isn't supported");
    }
    const std::string type = colour_type(photometric, samples, extra, bits);
    enum class Kind { Bilevel, Grey, Rgb, GreyAlpha, Rgba, Cmyk } kind;
    if (type == "Gray(1)") {
        kind = Kind::Bilevel;
    } else if (type.starts_with("Gray(")) {
        kind = Kind::Grey;
    } else if (type.starts_with("RGB(")) {
        kind = Kind::Rgb;
    } else if (type.starts_with("GrayA(")) {
        kind = Kind::GreyAlpha;
    } else if (type.starts_with("RGBA(")) {
        kind = Kind::Rgba;
    } else if (type.starts_with("CMYK(")) {
        kind = Kind::Cmyk;
    } else {
        return fail(fmt::format("{} TIFF images aren't supported yet", type));
    }
    if (TIFFIsTiled(tiff) && planar != PLANARCONFIG_CONTIG && samples > 1)
        return fail("tiled TIFF images with separate colour planes aren't supported");

    // Rows of interleaved samples, each starting on a byte boundary.
    const std::uint64_t line = (static_cast<std::uint64_t>(width) * samples * bits + 7) / 8;
    if (line == 0 || height == 0) return decoder_fail("the image has no size");
    if (height > kMaxTiffImageBytes / line) return fail("image too large");
    std::vector<std::uint8_t> raw;
    try {
        raw.resize(static_cast<std::size_t>(line * height));
    } catch (const std::bad_alloc&) {
        return tl::unexpected(out_of_memory_error(name));
    }
    if (!read_rows(tiff, width, height, samples, bits, planar, line, raw))
        return decoder_fail("the image data is damaged");
    const bool white_is_zero = photometric == PHOTOMETRIC_MINISWHITE;
    PreparedImage image;
    if (kind == Kind::Bilevel) {
        if (white_is_zero)
            for (std::uint8_t& b : raw) b = static_cast<std::uint8_t>(~b);
        image.dictionary.set("ColorSpace", cos::Object::name("DeviceGray"));
        image.dictionary.set("BitsPerComponent", cos::Object::integer(1));
        image.data = std::move(raw);
    } else {
        // Whole samples at 8 bits: 16-bit samples keep their most significant byte.
        const std::uint64_t count = static_cast<std::uint64_t>(width) * height * samples;
        std::vector<std::uint8_t> eight;
        try {
            eight.resize(static_cast<std::size_t>(count));
        } catch (const std::bad_alloc&) {
            return tl::unexpected(out_of_memory_error(name));
        }
        const std::size_t row_samples = static_cast<std::size_t>(width) * samples;
        for (std::uint32_t y = 0; y < height; ++y) {
            const std::uint8_t* row = raw.data() + y * line;
            for (std::size_t i = 0; i < row_samples; ++i) {
                std::uint8_t v = row[i];
                if (bits == 16) {
                    std::uint16_t wide = 0;
                    std::memcpy(&wide, row + i * 2, 2);
                    v = static_cast<std::uint8_t>(wide >> 8);
                }
                eight[y * row_samples + i] = v;
            }
        }
        if (white_is_zero) {
            for (std::size_t i = 0; i < eight.size(); i += samples) eight[i] = 255 - eight[i];
        }
        if (kind == Kind::GreyAlpha || kind == Kind::Rgba) {
            std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
            const std::size_t pixels = static_cast<std::size_t>(width) * height;
            for (std::size_t p = 0; p < pixels; ++p) {
                const std::uint8_t* s = &eight[p * samples];
                std::uint8_t* d = &rgba[p * 4];
                if (kind == Kind::GreyAlpha) {
                    d[0] = d[1] = d[2] = s[0];
                    d[3] = s[1];
                } else {
                    std::memcpy(d, s, 4);
                }
            }
            return image_from_rgba(rgba, width, height, x_dpi, y_dpi);
        }
        const char* space = kind == Kind::Grey  ? "DeviceGray"
                            : kind == Kind::Rgb ? "DeviceRGB"
                                                : "DeviceCMYK";
        image.dictionary.set("ColorSpace", cos::Object::name(space));
        image.dictionary.set("BitsPerComponent", cos::Object::integer(8));
        image.data = std::move(eight);
    }
    image.width = width;
    image.height = height;
    image.x_dpi = x_dpi;
    image.y_dpi = y_dpi;
    return image;
}

}  // namespace

tl::expected<std::vector<PreparedImage>, CreateError> read_tiff_images(
    std::string_view name, std::span<const std::uint8_t> bytes) {
    TiffInput input{bytes, 0, {}};
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (options == nullptr) return tl::unexpected(out_of_memory_error(name));
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, static_cast<tmsize_t>(kMaxTiffBufferBytes));
    TIFFOpenOptionsSetErrorHandlerExtR(options, tiff_error, &input);
    TIFFOpenOptionsSetWarningHandlerExtR(options, tiff_warning, &input);
    TIFF* tiff = TIFFClientOpenExt("image", "rm", &input, tiff_read, tiff_write, tiff_seek,
                                   tiff_close, tiff_size, tiff_map, tiff_unmap, options);
    TIFFOpenOptionsFree(options);
    if (tiff == nullptr)
        return tl::unexpected(CreateError::file(
            std::string(name), input.error.empty() ? "not a readable TIFF file" : input.error));
    struct Close {
        TIFF* tiff;
        ~Close() { TIFFClose(tiff); }
    } close{tiff};
    std::vector<PreparedImage> images;
    try {
        do {
            input.error.clear();
            auto image = read_directory(name, tiff, input);
            if (!image) return tl::unexpected(image.error());
            images.push_back(std::move(*image));
            input.error.clear();
            if (TIFFReadDirectory(tiff) != 1) {
                if (!input.error.empty())
                    return tl::unexpected(CreateError::file(std::string(name), input.error));
                break;
            }
        } while (true);
    } catch (const std::bad_alloc&) {
        return tl::unexpected(out_of_memory_error(name));
    }
    return images;
}

}  // namespace kv::create
