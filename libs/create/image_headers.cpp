#include "create/image_headers.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace kv::create {

namespace {

// JPEG 2000 images beyond this many pixels on a side are refused as implausible.
constexpr std::uint32_t kMaxJpeg2000Side = 100'000;

std::uint16_t be16(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint16_t>((b[at] << 8) | b[at + 1]);
}

std::uint32_t be32(std::span<const std::uint8_t> b, std::size_t at) {
    return (static_cast<std::uint32_t>(b[at]) << 24) |
           (static_cast<std::uint32_t>(b[at + 1]) << 16) |
           (static_cast<std::uint32_t>(b[at + 2]) << 8) | b[at + 3];
}

bool starts_with(std::span<const std::uint8_t> b, std::string_view text) {
    return b.size() >= text.size() && std::memcmp(b.data(), text.data(), text.size()) == 0;
}

cos::Dictionary jpx_dictionary() {
    cos::Dictionary d;
    d.set("Filter", cos::Object::name("JPXDecode"));
    return d;
}

tl::expected<PreparedImage, std::string> jpeg2000_image(std::span<const std::uint8_t> bytes,
                                                        std::uint64_t width, std::uint64_t height,
                                                        double x_dpi, double y_dpi) {
    if (width < 1 || width > kMaxJpeg2000Side || height < 1 || height > kMaxJpeg2000Side)
        return tl::unexpected(std::string("unusual JPEG 2000 image size"));
    PreparedImage image;
    image.dictionary = jpx_dictionary();
    image.data.assign(bytes.begin(), bytes.end());
    image.width = static_cast<std::uint32_t>(width);
    image.height = static_cast<std::uint32_t>(height);
    image.x_dpi = x_dpi;
    image.y_dpi = y_dpi;
    image.pre_encoded = true;
    return image;
}

const Jp2Box* first_box(const std::vector<Jp2Box>& boxes, std::string_view type) {
    for (const Jp2Box& box : boxes)
        if (box.type == type) return &box;
    return nullptr;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> assemble_icc_profile(std::vector<IccChunk> chunks) {
    if (chunks.empty()) return std::nullopt;
    const std::size_t n = chunks.front().count;
    std::stable_sort(chunks.begin(), chunks.end(),
                     [](const IccChunk& a, const IccChunk& b) { return a.sequence < b.sequence; });
    if (chunks.size() != n) return std::nullopt;
    std::vector<std::uint8_t> profile;
    for (std::size_t i = 0; i < n; ++i) {
        if (chunks[i].sequence != i + 1 || chunks[i].count != n) return std::nullopt;
        profile.insert(profile.end(), chunks[i].data.begin(), chunks[i].data.end());
    }
    return profile;
}

std::vector<Jp2Box> parse_jp2_boxes(std::span<const std::uint8_t> bytes) {
    std::vector<Jp2Box> boxes;
    std::size_t pos = 0;
    while (bytes.size() - pos >= 8) {
        std::uint64_t length = be32(bytes, pos);
        std::string type(reinterpret_cast<const char*>(bytes.data() + pos + 4), 4);
        std::uint64_t header = 8;
        const std::uint64_t left = bytes.size() - pos;
        if (length == 0) {
            length = left;
        } else if (length == 1) {
            if (left < 16) break;
            length =
                (static_cast<std::uint64_t>(be32(bytes, pos + 8)) << 32) | be32(bytes, pos + 12);
            header = 16;
        }
        if (length < header) break;
        length = std::min(length, left);
        boxes.push_back(Jp2Box{std::move(type), bytes.subspan(pos + header, length - header)});
        pos += length;
    }
    return boxes;
}

tl::expected<PreparedImage, std::string> read_jpeg_header(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 4) return tl::unexpected(std::string("not a JPEG file"));
    bool frame = false;
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::uint8_t components = 0;
    bool adobe = false;
    double x_dpi = 72;
    double y_dpi = 72;
    std::vector<IccChunk> chunks;

    std::size_t pos = 2;
    const std::size_t size = bytes.size();
    while (true) {
        while (pos < size && bytes[pos] != 0xFF) ++pos;
        if (pos >= size) break;
        while (pos < size && bytes[pos] == 0xFF) ++pos;
        if (pos >= size) return tl::unexpected(std::string("truncated JPEG marker"));
        const std::uint8_t marker = bytes[pos++];
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) continue;
        if (marker == 0xD9 || marker == 0xDA) break;
        if (size - pos < 2) return tl::unexpected(std::string("truncated JPEG segment length"));
        const std::size_t length = be16(bytes, pos);
        if (length < 2) return tl::unexpected(std::string("invalid JPEG segment length"));
        if (length > size - pos) return tl::unexpected(std::string("truncated JPEG segment"));
        const auto payload = bytes.subspan(pos + 2, length - 2);
        pos += length;

        if (marker == 0xE0 && payload.size() >= 12 &&
            starts_with(payload, std::string_view("JFIF\0", 5))) {
            const std::uint16_t xd = be16(payload, 8);
            const std::uint16_t yd = be16(payload, 10);
            if (xd == 0 || yd == 0) continue;
            switch (payload[7]) {
                case 1:
                    x_dpi = xd;
                    y_dpi = yd;
                    break;
                case 2:
                    x_dpi = xd * 2.54;
                    y_dpi = yd * 2.54;
                    break;
                default:
                    x_dpi = 72;
                    y_dpi = 72;
                    break;
            }
        } else if (marker == 0xE2 && payload.size() >= 14 &&
                   starts_with(payload, std::string_view("ICC_PROFILE\0", 12))) {
            chunks.push_back(IccChunk{payload[12], payload[13], payload.subspan(14)});
        } else if (marker == 0xEE && payload.size() >= 5 && starts_with(payload, "Adobe")) {
            adobe = true;
        } else if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
                   marker != 0xCC) {
            if (frame) continue;
            if (payload.size() < 6) return tl::unexpected(std::string("bad frame header"));
            frame = true;
            height = be16(payload, 1);
            width = be16(payload, 3);
            components = payload[5];
        }
    }
    if (!frame || width == 0 || height == 0) return tl::unexpected(std::string("no image size"));

    PreparedImage image;
    const char* space = nullptr;
    switch (components) {
        case 1:
            space = "DeviceGray";
            break;
        case 3:
            space = "DeviceRGB";
            break;
        case 4:
            space = "DeviceCMYK";
            break;
        default:
            return tl::unexpected(
                fmt::format("{} colour components are not supported", components));
    }
    if (components == 4 && adobe) {
        cos::Array decode;
        for (int i = 0; i < 8; ++i) decode.push_back(cos::Object::integer(i % 2 == 0 ? 1 : 0));
        image.dictionary.set("Decode", cos::Object::array(std::move(decode)));
    }
    image.dictionary.set("ColorSpace", cos::Object::name(space));
    image.dictionary.set("BitsPerComponent", cos::Object::integer(8));
    image.dictionary.set("Filter", cos::Object::name("DCTDecode"));
    image.data.assign(bytes.begin(), bytes.end());
    image.icc_profile = assemble_icc_profile(std::move(chunks));
    image.width = width;
    image.height = height;
    image.x_dpi = x_dpi;
    image.y_dpi = y_dpi;
    image.pre_encoded = true;
    return image;
}

tl::expected<PreparedImage, std::string> read_jpeg2000_codestream(
    std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 24) return tl::unexpected(std::string("a damaged JPEG 2000 codestream"));
    const std::uint32_t xsiz = be32(bytes, 8);
    const std::uint32_t ysiz = be32(bytes, 12);
    const std::uint32_t xosiz = be32(bytes, 16);
    const std::uint32_t yosiz = be32(bytes, 20);
    if (xsiz <= xosiz || ysiz <= yosiz)
        return tl::unexpected(std::string("a damaged JPEG 2000 codestream"));
    return jpeg2000_image(bytes, xsiz - xosiz, ysiz - yosiz, 72, 72);
}

tl::expected<PreparedImage, std::string> read_jp2_file(std::span<const std::uint8_t> bytes) {
    const std::vector<Jp2Box> boxes = parse_jp2_boxes(bytes);
    const Jp2Box* jp2h = first_box(boxes, "jp2h");
    if (jp2h == nullptr) return tl::unexpected(std::string("a JPEG 2000 file without a header"));
    const std::vector<Jp2Box> header = parse_jp2_boxes(jp2h->payload);
    const Jp2Box* ihdr = first_box(header, "ihdr");
    if (ihdr == nullptr) return tl::unexpected(std::string("a JPEG 2000 file without image size"));

    double x_dpi = 72;
    double y_dpi = 72;
    if (const Jp2Box* res = first_box(header, "res ")) {
        for (const Jp2Box& box : parse_jp2_boxes(res->payload)) {
            if (box.type != "resd" && box.type != "resc") continue;
            if (box.payload.size() >= 10) {
                const auto axis = [&](std::size_t n, std::size_t d, std::size_t e) {
                    const double den = be16(box.payload, d);
                    if (den == 0) return 0.0;
                    const auto exponent = static_cast<std::int8_t>(box.payload[e]);
                    return be16(box.payload, n) / den * std::pow(10.0, exponent) * 0.0254;
                };
                const double vertical = axis(0, 2, 8);
                const double horizontal = axis(4, 6, 9);
                if (vertical > 1 && horizontal > 1) {
                    x_dpi = horizontal;
                    y_dpi = vertical;
                }
            }
            break;
        }
    }
    if (ihdr->payload.size() < 8) return tl::unexpected(std::string("bad image header"));
    return jpeg2000_image(bytes, be32(ihdr->payload, 4), be32(ihdr->payload, 0), x_dpi, y_dpi);
}

}  // namespace kv::create
