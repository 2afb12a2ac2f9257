#include "organize/page_boxes.h"

#include <algorithm>

#include "cos/page_tree.h"
#include "organize/pages.h"

namespace kv::organize {
namespace {

cos::Rect clipped(const cos::Rect& box, const cos::Rect& media) {
    return {std::max(box[0], media[0]), std::max(box[1], media[1]), std::min(box[2], media[2]),
            std::min(box[3], media[3])};
}

}  // namespace

std::optional<cos::Rect> rectangle_entry(const cos::Document& document,
                                         const cos::Dictionary& entries, std::string_view key) {
    const cos::Object* value = entries.get(key);
    if (value == nullptr) return std::nullopt;
    return cos::read_rectangle(value, document);
}

tl::expected<std::vector<PageBoxes>, OrganizeError> read_page_boxes(const cos::Document& document) {
    auto pages = collect_pages(document);
    if (!pages) return tl::unexpected(pages.error());
    std::vector<PageBoxes> boxes;
    boxes.reserve(pages->size());
    for (const PageItem& item : *pages) {
        const cos::SharedObject page = document.get_object(item.id.number);
        const cos::Dictionary empty;
        const cos::Dictionary& own = page->dict_of() ? *page->dict_of() : empty;
        const auto value = [&](std::string_view key) -> const cos::Object* {
            if (const cos::Object* v = own.get(key)) return v;
            return item.inherited_value(key);
        };
        PageBoxes box;
        box.media =
            cos::read_rectangle(value("MediaBox"), document).value_or(cos::kDefaultMediaBox);
        const auto crop = cos::read_rectangle(value("CropBox"), document);
        box.crop = crop ? clipped(*crop, box.media) : box.media;
        const auto own_box = [&](std::string_view key) {
            const auto r = cos::read_rectangle(own.get(key), document);
            return r ? clipped(*r, box.media) : box.crop;
        };
        box.bleed = own_box("BleedBox");
        box.trim = own_box("TrimBox");
        box.art = own_box("ArtBox");
        boxes.push_back(box);
    }
    return boxes;
}

}  // namespace kv::organize
