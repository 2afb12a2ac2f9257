#include "organize/page_boxes_writer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "cos/rectangle.h"
#include "organize/object_ids.h"
#include "organize/page_boxes.h"
#include "organize/pages.h"

namespace kv::organize {

using cos::Object;
using cos::Rect;

namespace {

// A box narrower or lower than this is refused.
constexpr double kMinBoxSide = 1.0;

Object reals(const Rect& r) {
    return Object::array(
        {Object::real(r[0]), Object::real(r[1]), Object::real(r[2]), Object::real(r[3])});
}

struct Plan {
    cos::ObjectId page;
    // The box to write; none removes the page's own key.
    std::optional<Rect> box;
};

}  // namespace

const char* page_box_key(PageBox box) {
    switch (box) {
        case PageBox::Media:
            return "MediaBox";
        case PageBox::Crop:
            return "CropBox";
        case PageBox::Bleed:
            return "BleedBox";
        case PageBox::Trim:
            return "TrimBox";
        case PageBox::Art:
            return "ArtBox";
    }
    return "MediaBox";
}

tl::expected<void, OrganizeError> set_page_boxes(cos::Document& document,
                                                 const std::vector<std::uint64_t>& pages,
                                                 PageBox box, const BoxChange& change) {
    auto list = collect_pages(document);
    if (!list) return tl::unexpected(list.error());
    for (std::uint64_t index : pages) {
        if (index >= list->size()) return tl::unexpected(OrganizeError::page_does_not_exist(index));
    }
    auto boxes = read_page_boxes(document);
    if (!boxes) return tl::unexpected(boxes.error());
    if (std::holds_alternative<BoxRemove>(change) && box == PageBox::Media) {
        return tl::unexpected(OrganizeError::invalid_input("the media box can't be removed"));
    }
    const char* key = page_box_key(box);
    std::vector<Plan> plans;
    for (std::uint64_t index : pages) {
        const PageItem& page = (*list)[static_cast<std::size_t>(index)];
        const Rect media = (*boxes)[static_cast<std::size_t>(index)].media;
        std::optional<Rect> wanted;
        if (const auto* r = std::get_if<BoxRect>(&change)) {
            if (!std::isfinite(r->x0) || !std::isfinite(r->y0) || !std::isfinite(r->x1) ||
                !std::isfinite(r->y1)) {
                return tl::unexpected(
                    OrganizeError::invalid_input("the rectangle is not a number"));
            }
            Rect rect{std::min(r->x0, r->x1), std::min(r->y0, r->y1), std::max(r->x0, r->x1),
                      std::max(r->y0, r->y1)};
            if (box != PageBox::Media) {
                rect = {std::max(rect[0], media[0]), std::max(rect[1], media[1]),
                        std::min(rect[2], media[2]), std::min(rect[3], media[3])};
            }
            wanted = rect;
        } else if (const auto* m = std::get_if<BoxMargins>(&change)) {
            for (double v : {m->left, m->bottom, m->right, m->top}) {
                if (!std::isfinite(v) || v < 0) {
                    return tl::unexpected(
                        OrganizeError::invalid_input("margins must be zero or more"));
                }
            }
            wanted = Rect{media[0] + m->left, media[1] + m->bottom, media[2] - m->right,
                          media[3] - m->top};
        }
        if (wanted) {
            if ((*wanted)[2] - (*wanted)[0] < kMinBoxSide ||
                (*wanted)[3] - (*wanted)[1] < kMinBoxSide) {
                return tl::unexpected(OrganizeError::invalid_input(
                    "page " + std::to_string(index + 1) + " would be smaller than a point"));
            }
            plans.push_back({page.id, wanted});
        } else if (page.inherited_value(key) != nullptr) {
            // An own or inherited box: the media box covers it so no inherited one shows.
            plans.push_back({page.id, media});
        } else {
            plans.push_back({page.id, std::nullopt});
        }
    }
    for (const Plan& plan : plans) {
        Object object = *document.get_object(plan.page.number);
        cos::Dictionary* dict = dict_of_mut(object);
        if (dict == nullptr) return tl::unexpected(OrganizeError::not_dictionary(plan.page));
        if (plan.box) {
            dict->set(key, reals(*plan.box));
        } else {
            dict->remove(key);
        }
        document.set_object(plan.page.number, plan.page.generation, std::move(object));
    }
    return {};
}

}  // namespace kv::organize
