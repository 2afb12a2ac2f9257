#include "create/images_to_pdf.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "create/image_file.h"

namespace kv::create {
namespace {

constexpr std::string_view kBadDpi = "image DPI must be finite and between 1 and 1200";
constexpr std::string_view kNoImages = "no images";
constexpr std::string_view kNoPageTree = "the new document has no page tree";

// The root page node named by the catalog.
std::optional<cos::ObjectId> root_pages(const cos::Document& document) {
    const cos::Object* root = document.trailer().get("Root");
    if (root == nullptr) return std::nullopt;
    const auto root_id = root->as_reference();
    if (!root_id) return std::nullopt;
    const auto catalog = document.get_object(root_id->number);
    const cos::Dictionary* dict = catalog->as_dictionary();
    if (dict == nullptr) {
        if (const cos::Stream* stream = catalog->as_stream()) dict = &stream->dict;
    }
    if (dict == nullptr) return std::nullopt;
    const cos::Object* pages = dict->get("Pages");
    if (pages == nullptr) return std::nullopt;
    return pages->as_reference();
}

// The first input's name up to its last full stop.
std::string title_of(std::string_view name) {
    const auto dot = name.rfind('.');
    return std::string(dot == std::string_view::npos ? name : name.substr(0, dot));
}

}  // namespace

tl::expected<cos::ObjectId, CreateError> append_page(
    cos::Document& document, double width, double height, cos::Dictionary resources,
    std::optional<std::span<const std::uint8_t>> content) {
    const auto pages_id = root_pages(document);
    if (!pages_id) return tl::unexpected(CreateError::plain(std::string(kNoPageTree)));

    cos::Dictionary page;
    page.set("Type", cos::Object::name("Page"));
    page.set("Parent", cos::Object::reference(*pages_id));
    page.set("MediaBox", cos::Object::array({cos::Object::integer(0), cos::Object::integer(0),
                                             cos::Object::real(width), cos::Object::real(height)}));
    page.set("Resources", cos::Object::dictionary(std::move(resources)));
    if (content) {
        const cos::ObjectId contents = document.add_object(
            cos::Object::stream(cos::Stream::new_flate(cos::Dictionary{}, *content)));
        page.set("Contents", cos::Object::reference(contents));
    }
    const cos::ObjectId page_id = document.add_object(std::move(page));

    const auto node = document.get_object(pages_id->number);
    cos::Dictionary copy;
    if (const cos::Dictionary* dict = node->as_dictionary()) copy = *dict;
    cos::Array kids;
    if (const cos::Object* old = copy.get("Kids"); old != nullptr && old->as_array() != nullptr)
        for (const auto& kid : *old->as_array()) kids.push_back(kid.clone());
    kids.push_back(cos::Object::reference(page_id));
    copy.set("Count", cos::Object::integer(static_cast<std::int64_t>(kids.size())));
    copy.set("Kids", cos::Object::array(std::move(kids)));
    // Storing under the node's own number also keeps the next free number above it.
    document.set_object(pages_id->number, pages_id->generation,
                        cos::Object::dictionary(std::move(copy)));
    return page_id;
}

void add_info_dictionary(cos::Document& document, std::string_view title) {
    cos::Dictionary info;
    info.set("Title", cos::Object::string(cos::encode_text_string(title)));
    info.set("Producer", cos::Object::string(cos::encode_text_string(kProducer)));
    const cos::ObjectId id = document.add_object(std::move(info));
    document.set_trailer_entry("Info", cos::Object::reference(id));
}

tl::expected<cos::Document, CreateError> images_to_pdf(std::span<const ImageInput> inputs,
                                                       std::optional<double> dpi) {
    if (dpi && !(std::isfinite(*dpi) && *dpi >= kMinImageDpi && *dpi <= kMaxImageDpi))
        return tl::unexpected(CreateError::plain(std::string(kBadDpi)));
    if (inputs.empty()) return tl::unexpected(CreateError::plain(std::string(kNoImages)));

    cos::Document document = cos::Document::create();
    // Every file is read before the first page, so a bad one leaves nothing half built.
    std::vector<std::vector<PreparedImage>> images;
    images.reserve(inputs.size());
    for (const auto& input : inputs) {
        auto read = read_image_file(input.name, input.bytes);
        if (!read) return tl::unexpected(std::move(read.error()));
        images.push_back(std::move(*read));
    }

    IccProfileCache cache;
    for (auto& file : images) {
        for (auto& image : file) {
            const double x_dpi = dpi ? *dpi : image.x_dpi;
            const double y_dpi = dpi ? *dpi : image.y_dpi;
            const double natural_w = image.width * 72.0 / x_dpi;
            const double natural_h = image.height * 72.0 / y_dpi;
            const double k = std::min(1.0, kMaxPageSide / std::max(natural_w, natural_h));
            const double w = natural_w * k;
            const double h = natural_h * k;

            const cos::ObjectId image_id = add_image_xobject(document, std::move(image), cache);
            cos::Dictionary xobjects;
            xobjects.set("Im0", cos::Object::reference(image_id));
            cos::Dictionary resources;
            resources.set("XObject", cos::Object::dictionary(std::move(xobjects)));
            const std::string content = fmt::format("q {:.3f} 0 0 {:.3f} 0 0 cm /Im0 Do Q\n", w, h);
            const auto bytes =
                std::span(reinterpret_cast<const std::uint8_t*>(content.data()), content.size());
            auto page = append_page(document, w, h, std::move(resources), bytes);
            if (!page) return tl::unexpected(std::move(page.error()));
        }
    }
    add_info_dictionary(document, title_of(inputs.front().name));
    return document;
}

}  // namespace kv::create
