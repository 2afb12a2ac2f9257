#include "create/decoded_images.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <limits>
#include <new>
#include <string>

namespace kv::create {

namespace {

CreateError file_error(std::string_view name, std::string message) {
    return CreateError::file(std::string(name), std::move(message));
}

// Samples of one PNG decode; kept outside the function that calls setjmp so that a
// long jump out of the decoder skips no destructor.
struct PngRead {
    std::span<const std::uint8_t> input;
    std::size_t offset = 0;
    std::jmp_buf jump{};
    char message[256] = {};
};

void png_read_memory(png_structp png, png_bytep out, png_size_t length) {
    auto* state = static_cast<PngRead*>(png_get_io_ptr(png));
    if (length > state->input.size() - state->offset) png_error(png, "Read Error: file truncated");
    std::memcpy(out, state->input.data() + state->offset, length);
    state->offset += length;
}

void png_fail(png_structp png, png_const_charp text) {
    auto* state = static_cast<PngRead*>(png_get_error_ptr(png));
    std::snprintf(state->message, sizeof state->message, "%s", text);
    std::longjmp(state->jump, 1);
}

void png_warn(png_structp, png_const_charp) {}

struct PngHeader {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int channels = 0;
    int colour_type = 0;
    std::size_t row_bytes = 0;
    double x_dpi = 72;
    double y_dpi = 72;
    std::vector<std::uint8_t> icc;
};

// Reads the header with the transformations applied (stage 1) or the rows into `out`
// (stage 2). Returns false with `state.message` set on a decoder failure. No object with a
// destructor is created between setjmp and the end of the function.
bool png_run(png_structp png, png_infop info, PngRead& state, PngHeader& header,
             std::vector<png_bytep>* rows) {
    if (setjmp(state.jump)) return false;
    if (rows != nullptr) {
        png_read_image(png, rows->data());
        return true;
    }
    png_set_read_fn(png, &state, png_read_memory);
    png_read_info(png, info);
    png_set_expand(png);
    png_set_strip_16(png);
    png_read_update_info(png, info);
    header.width = png_get_image_width(png, info);
    header.height = png_get_image_height(png, info);
    header.channels = png_get_channels(png, info);
    header.colour_type = png_get_color_type(png, info);
    header.row_bytes = png_get_rowbytes(png, info);
    png_uint_32 xr = 0;
    png_uint_32 yr = 0;
    int unit = 0;
    if (png_get_pHYs(png, info, &xr, &yr, &unit) != 0 && unit == PNG_RESOLUTION_METER && xr != 0 &&
        yr != 0) {
        header.x_dpi = xr * 0.0254;
        header.y_dpi = yr * 0.0254;
    }
    png_charp icc_name = nullptr;
    int compression = 0;
    png_bytep profile = nullptr;
    png_uint_32 profile_length = 0;
    if (png_get_iCCP(png, info, &icc_name, &compression, &profile, &profile_length) != 0 &&
        profile != nullptr) {
        header.icc.assign(profile, profile + profile_length);
    }
    return true;
}

template <typename T>
bool try_resize(std::vector<T>& v, std::uint64_t n) {
    if (n > v.max_size()) return false;
    try {
        v.resize(static_cast<std::size_t>(n));
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool multiply(std::uint64_t a, std::uint64_t b, std::uint64_t& out) {
    if (a != 0 && b > std::numeric_limits<std::uint64_t>::max() / a) return false;
    out = a * b;
    return true;
}

cos::Dictionary sample_dictionary(std::string_view space, int bits) {
    cos::Dictionary d;
    d.set("ColorSpace", cos::Object::name(space));
    d.set("BitsPerComponent", cos::Object::integer(bits));
    return d;
}

}  // namespace

CreateError out_of_memory_error(std::string_view name) {
    return file_error(name, "not enough memory for this image");
}

SoftMask soft_mask_from_alpha(std::vector<std::uint8_t> alpha, std::uint32_t width,
                              std::uint32_t height) {
    SoftMask mask;
    mask.dictionary.set("Type", cos::Object::name("XObject"));
    mask.dictionary.set("Subtype", cos::Object::name("Image"));
    mask.dictionary.set("Width", cos::Object::integer(width));
    mask.dictionary.set("Height", cos::Object::integer(height));
    mask.dictionary.set("ColorSpace", cos::Object::name("DeviceGray"));
    mask.dictionary.set("BitsPerComponent", cos::Object::integer(8));
    mask.data = std::move(alpha);
    return mask;
}

PreparedImage image_from_rgba(std::span<const std::uint8_t> rgba, std::uint32_t width,
                              std::uint32_t height, double x_dpi, double y_dpi) {
    const std::size_t pixels = rgba.size() / 4;
    bool grey = true;
    for (std::size_t i = 0; i < pixels && grey; ++i) {
        const std::uint8_t* p = &rgba[i * 4];
        grey = p[0] == p[1] && p[1] == p[2];
    }
    bool translucent = false;
    for (std::size_t i = 0; i < pixels && !translucent; ++i) translucent = rgba[i * 4 + 3] < 255;

    PreparedImage image;
    image.data.reserve(pixels * (grey ? 1 : 3));
    for (std::size_t i = 0; i < pixels; ++i) {
        const std::uint8_t* p = &rgba[i * 4];
        image.data.push_back(p[0]);
        if (!grey) {
            image.data.push_back(p[1]);
            image.data.push_back(p[2]);
        }
    }
    if (translucent) {
        std::vector<std::uint8_t> alpha(pixels);
        for (std::size_t i = 0; i < pixels; ++i) alpha[i] = rgba[i * 4 + 3];
        image.soft_mask = soft_mask_from_alpha(std::move(alpha), width, height);
    }
    image.dictionary = sample_dictionary(grey ? "DeviceGray" : "DeviceRGB", 8);
    image.width = width;
    image.height = height;
    image.x_dpi = x_dpi;
    image.y_dpi = y_dpi;
    return image;
}

tl::expected<PreparedImage, CreateError> read_png_image(std::string_view name,
                                                        std::span<const std::uint8_t> bytes) {
    PngRead state;
    state.input = bytes;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, png_fail, png_warn);
    if (png == nullptr) return tl::unexpected(out_of_memory_error(name));
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return tl::unexpected(out_of_memory_error(name));
    }
    struct Cleanup {
        png_structp* png;
        png_infop* info;
        ~Cleanup() { png_destroy_read_struct(png, info, nullptr); }
    } cleanup{&png, &info};

    PngHeader header;
    if (!png_run(png, info, state, header, nullptr))
        return tl::unexpected(file_error(name, state.message));

    std::uint64_t total = 0;
    if (!multiply(header.row_bytes, header.height, total) || total > kMaxPngOutputBytes)
        return tl::unexpected(file_error(name, "image too large"));
    std::vector<std::uint8_t> out;
    std::vector<png_bytep> rows;
    if (!try_resize(out, total) || !try_resize(rows, header.height))
        return tl::unexpected(out_of_memory_error(name));
    for (std::uint32_t y = 0; y < header.height; ++y) rows[y] = out.data() + y * header.row_bytes;
    if (!png_run(png, info, state, header, &rows))
        return tl::unexpected(file_error(name, state.message));

    int colour = 0;
    bool alpha = false;
    switch (header.colour_type) {
        case PNG_COLOR_TYPE_GRAY:
            colour = 1;
            break;
        case PNG_COLOR_TYPE_GRAY_ALPHA:
            colour = 1;
            alpha = true;
            break;
        case PNG_COLOR_TYPE_RGB:
            colour = 3;
            break;
        case PNG_COLOR_TYPE_RGB_ALPHA:
            colour = 3;
            alpha = true;
            break;
        default:
            return tl::unexpected(file_error(name, "unexpected palette output"));
    }
    const std::uint64_t pixels = static_cast<std::uint64_t>(header.width) * header.height;
    const int per_pixel = colour + (alpha ? 1 : 0);
    PreparedImage image;
    std::vector<std::uint8_t> alpha_bytes;
    if (!try_resize(image.data, pixels * colour) || (alpha && !try_resize(alpha_bytes, pixels)))
        return tl::unexpected(out_of_memory_error(name));
    bool translucent = false;
    std::uint64_t i = 0;
    for (std::uint32_t y = 0; y < header.height; ++y) {
        const std::uint8_t* row = rows[y];
        for (std::uint32_t x = 0; x < header.width; ++x, ++i) {
            const std::uint8_t* p = row + static_cast<std::size_t>(x) * per_pixel;
            std::memcpy(&image.data[i * colour], p, colour);
            if (alpha) {
                alpha_bytes[i] = p[colour];
                translucent = translucent || p[colour] < 255;
            }
        }
    }
    image.dictionary = sample_dictionary(colour == 1 ? "DeviceGray" : "DeviceRGB", 8);
    if (translucent)
        image.soft_mask = soft_mask_from_alpha(std::move(alpha_bytes), header.width, header.height);
    if (!header.icc.empty()) image.icc_profile = std::move(header.icc);
    image.width = header.width;
    image.height = header.height;
    image.x_dpi = header.x_dpi;
    image.y_dpi = header.y_dpi;
    return image;
}

}  // namespace kv::create
