#include "organize/page_xobject.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "cos/page_tree.h"
#include "cos/rectangle.h"
#include "organize/copy_objects.h"
#include "organize/pages.h"
#include "organize/registration.h"

namespace kv::organize {

using cos::Object;

namespace {

int rotation_of(const cos::Document& source, const Object* value) {
    if (value == nullptr) return 0;
    const cos::SharedObject rotate = source.resolve(*value);
    std::int64_t degrees = 0;
    if (auto i = rotate->as_integer()) {
        degrees = *i;
    } else if (auto r = rotate->as_real()) {
        degrees = cos::integral_real(*r).value_or(0);
    }
    const std::int64_t reduced = ((degrees % 360) + 360) % 360;
    return reduced == 90 || reduced == 180 || reduced == 270 ? static_cast<int>(reduced) : 0;
}

Object reals(std::initializer_list<double> values) {
    cos::Array items;
    for (double v : values) items.push_back(Object::real(v));
    return Object::array(std::move(items));
}

}  // namespace

tl::expected<PageXObject, OrganizeError> page_to_form_xobject(cos::Document& target,
                                                              const cos::Document& source,
                                                              std::uint64_t page_index) {
    auto pages = collect_pages(source);
    if (!pages) return tl::unexpected(pages.error());
    if (page_index >= pages->size()) {
        return tl::unexpected(OrganizeError::page_does_not_exist(page_index));
    }
    const PageItem& page = (*pages)[static_cast<std::size_t>(page_index)];
    const cos::SharedObject page_object = source.get_object(page.id.number);
    const cos::Dictionary own =
        page_object->dict_of() ? *page_object->dict_of() : cos::Dictionary();

    cos::Rect box = cos::kDefaultMediaBox;
    if (auto crop = cos::read_rectangle(page.inherited_value("CropBox"), source)) {
        box = *crop;
    } else if (auto media = cos::read_rectangle(page.inherited_value("MediaBox"), source)) {
        box = *media;
    }
    const int rotation = rotation_of(source, page.inherited_value("Rotate"));

    cos::Bytes content;
    if (const Object* contents_value = own.get("Contents")) {
        const cos::SharedObject contents = source.resolve(*contents_value);
        std::vector<Object> parts;
        if (const cos::Array* items = contents->as_array()) {
            parts = *items;
        } else {
            parts.push_back(*contents);
        }
        for (const Object& part : parts) {
            const cos::SharedObject stream = source.resolve(part);
            const cos::Stream* s = stream->as_stream();
            if (s == nullptr) continue;
            // The limit holds for the page's content as a whole: an array naming one large
            // stream many times must not multiply it.
            auto data =
                s->decoded_data(cos::kMaxDecodeLimit -
                                std::min<std::uint64_t>(content.size(), cos::kMaxDecodeLimit));
            if (!data) {
                return tl::unexpected(
                    OrganizeError::operation_failed("page " + std::to_string(page_index + 1) +
                                                    " content: " + data.error().message()));
            }
            content.insert(content.end(), data->begin(), data->end());
            content.push_back('\n');
        }
    }

    ImportContext context(std::make_shared<const cos::Document>(source));
    Object resources = Object::dictionary({});
    if (const Object* value = page.inherited_value("Resources")) {
        resources = copy_object(context, target, *value);
    }
    if (auto registered = register_copied_ocgs(target, source, context.ocgs); !registered) {
        return tl::unexpected(registered.error());
    }

    const auto [llx, lly, urx, ury] = box;
    Object matrix;
    switch (rotation) {
        case 90:
            matrix = reals({0, -1, 1, 0, -lly, urx});
            break;
        case 180:
            matrix = reals({-1, 0, 0, -1, urx, ury});
            break;
        case 270:
            matrix = reals({0, 1, -1, 0, ury, -llx});
            break;
        default:
            matrix = reals({1, 0, 0, 1, -llx, -lly});
            break;
    }
    cos::Dictionary dict;
    dict.set("Type", Object::name("XObject"));
    dict.set("Subtype", Object::name("Form"));
    dict.set("BBox", reals({llx, lly, urx, ury}));
    dict.set("Matrix", std::move(matrix));
    dict.set("Resources", std::move(resources));
    const cos::ObjectId id =
        target.add_object(Object::stream(cos::Stream::new_flate(std::move(dict), content)));
    const double w = urx - llx;
    const double h = ury - lly;
    if (rotation == 90 || rotation == 270) return PageXObject{id, h, w};
    return PageXObject{id, w, h};
}

}  // namespace kv::organize
