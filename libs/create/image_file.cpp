#include "create/image_file.h"

#include <cstring>

#include "create/decoded_images.h"
#include "create/image_headers.h"

namespace kv::create {

namespace {

constexpr std::string_view kUnsupported = "use a PNG, JPEG, JPEG 2000, TIFF, GIF or BMP image";

bool begins(std::span<const std::uint8_t> bytes, std::initializer_list<std::uint8_t> lead) {
    return bytes.size() >= lead.size() && std::memcmp(bytes.data(), lead.begin(), lead.size()) == 0;
}

using Reader = tl::expected<PreparedImage, std::string> (*)(std::span<const std::uint8_t>);

tl::expected<std::vector<PreparedImage>, CreateError> one(std::string_view name,
                                                          std::span<const std::uint8_t> bytes,
                                                          Reader reader) {
    auto image = reader(bytes);
    if (!image) return tl::unexpected(CreateError::file(std::string(name), image.error()));
    std::vector<PreparedImage> list;
    list.push_back(std::move(*image));
    return list;
}

tl::expected<std::vector<PreparedImage>, CreateError> one(
    tl::expected<PreparedImage, CreateError> image) {
    if (!image) return tl::unexpected(image.error());
    std::vector<PreparedImage> list;
    list.push_back(std::move(*image));
    return list;
}

// Number of colour components of a device colour space name; 0 for anything else.
int component_count(const cos::Dictionary& dictionary) {
    const auto space = dictionary.get_name("ColorSpace");
    if (!space) return 0;
    if (*space == "DeviceGray") return 1;
    if (*space == "DeviceRGB") return 3;
    if (*space == "DeviceCMYK") return 4;
    return 0;
}

bool profile_fits(const std::vector<std::uint8_t>& profile, int components) {
    if (profile.size() < 128 || std::memcmp(profile.data() + 36, "acsp", 4) != 0) return false;
    const char* expected = components == 1 ? "GRAY" : components == 3 ? "RGB " : "CMYK";
    return std::memcmp(profile.data() + 16, expected, 4) == 0;
}

}  // namespace

tl::expected<std::vector<PreparedImage>, CreateError> read_image_file(
    std::string_view name, std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 2)
        return tl::unexpected(CreateError::file(std::string(name), std::string(kUnsupported)));
    if (begins(bytes, {0xFF, 0xD8})) return one(name, bytes, read_jpeg_header);
    if (begins(bytes, {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A}))
        return one(read_png_image(name, bytes));
    if (begins(bytes, {0x49, 0x49, 0x2A, 0x00}) || begins(bytes, {0x4D, 0x4D, 0x00, 0x2A}) ||
        begins(bytes, {0x49, 0x49, 0x2B, 0x00}) || begins(bytes, {0x4D, 0x4D, 0x00, 0x2B}))
        return read_tiff_images(name, bytes);
    if (begins(bytes, {0x42, 0x4D}))
        return one(read_with_image_codec(name, bytes, CodecFormat::Bmp));
    if (begins(bytes, {'G', 'I', 'F', '8', '7', 'a'}) ||
        begins(bytes, {'G', 'I', 'F', '8', '9', 'a'}))
        return one(read_with_image_codec(name, bytes, CodecFormat::Gif));
    if (begins(bytes, {0x00, 0x00, 0x00, 0x0C, 0x6A, 0x50, 0x20, 0x20, 0x0D, 0x0A, 0x87, 0x0A}))
        return one(name, bytes, read_jp2_file);
    if (begins(bytes, {0xFF, 0x4F, 0xFF, 0x51})) return one(name, bytes, read_jpeg2000_codestream);
    return tl::unexpected(CreateError::file(std::string(name), std::string(kUnsupported)));
}

cos::ObjectId add_image_xobject(cos::Document& document, PreparedImage image,
                                IccProfileCache& cache) {
    cos::Dictionary dict = std::move(image.dictionary);
    dict.set("Type", cos::Object::name("XObject"));
    dict.set("Subtype", cos::Object::name("Image"));
    dict.set("Width", cos::Object::integer(image.width));
    dict.set("Height", cos::Object::integer(image.height));

    const int components = component_count(dict);
    if (image.icc_profile && components != 0 && profile_fits(*image.icc_profile, components)) {
        std::optional<cos::ObjectId> profile_id;
        for (const auto& [bytes, id] : cache.entries) {
            if (bytes == *image.icc_profile) {
                profile_id = id;
                break;
            }
        }
        if (!profile_id) {
            cos::Dictionary profile_dict;
            profile_dict.set("N", cos::Object::integer(components));
            profile_dict.set("Alternate", dict.get("ColorSpace")->clone());
            profile_id = document.add_object(cos::Object::stream(
                cos::Stream::new_flate(std::move(profile_dict), *image.icc_profile)));
            cache.entries.emplace_back(std::move(*image.icc_profile), *profile_id);
        }
        cos::Array space;
        space.push_back(cos::Object::name("ICCBased"));
        space.push_back(cos::Object::reference(*profile_id));
        dict.set("ColorSpace", cos::Object::array(std::move(space)));
    }
    if (image.soft_mask) {
        const cos::ObjectId mask = document.add_object(cos::Object::stream(
            cos::Stream::new_flate(std::move(image.soft_mask->dictionary), image.soft_mask->data)));
        dict.set("SMask", cos::Object::reference(mask));
    }
    if (image.pre_encoded)
        return document.add_object(
            cos::Object::stream(cos::Stream::make(std::move(dict), std::move(image.data))));
    return document.add_object(
        cos::Object::stream(cos::Stream::new_flate(std::move(dict), image.data)));
}

tl::expected<ImagePlacement, CreateError> image_xobject_from_file(
    cos::Document& document, std::string_view name, std::span<const std::uint8_t> bytes) {
    auto images = read_image_file(name, bytes);
    if (!images) return tl::unexpected(images.error());
    if (images->empty())
        return tl::unexpected(CreateError::file(std::string(name), "the file has no image"));
    PreparedImage& first = images->front();
    const double width = first.width * 72.0 / first.x_dpi;
    const double height = first.height * 72.0 / first.y_dpi;
    IccProfileCache cache;
    const cos::ObjectId id = add_image_xobject(document, std::move(first), cache);
    return ImagePlacement{id, width, height};
}

}  // namespace kv::create
