#include "engine/edit_objects.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

#include "cos/page_tree.h"
#include "edit/flatten.h"
#include "edit/move_objects.h"
#include "edit/page_objects.h"
#include "edit/placement_edit.h"
#include "engine/stamp_artwork.h"

namespace kv::engine {

namespace {

EngineError edit_error(const edit::EditError& error) {
    return EngineError::wrapped(EngineError::Kind::Edit, error.message());
}

EngineError edit_message(std::string text) {
    return EngineError::wrapped(EngineError::Kind::Edit, std::move(text));
}

std::vector<std::uint64_t> every_page(const cos::Document& document) {
    std::vector<std::uint64_t> pages(cos::walk_page_tree(document).size());
    std::iota(pages.begin(), pages.end(), std::uint64_t{0});
    return pages;
}

tl::expected<void, EngineError> flatten_pages(cos::Document& document, edit::CommentScope scope,
                                              bool fields) {
    const std::vector<std::uint64_t> pages = every_page(document);
    auto drawn = edit::flatten_page_items(document, pages, scope, fields);
    if (!drawn) return tl::unexpected(edit_error(drawn.error()));
    return {};
}

}  // namespace

edit::MatrixValues rotation_about_centre(const edit::RectValues& box, double degrees) {
    const double radians = degrees * std::numbers::pi / 180.0;
    // Whole quarter turns come out exact.
    double c = std::cos(radians), s = std::sin(radians);
    if (std::fmod(degrees, 90.0) == 0) {
        c = std::round(c);
        s = std::round(s);
    }
    const double cx = (box[0] + box[2]) * 0.5, cy = (box[1] + box[3]) * 0.5;
    return {c, s, -s, c, cx - c * cx + s * cy, cy - s * cx - c * cy};
}

tl::expected<void, EngineError> edit_image(cos::Document& document, const DocumentEdit& edit) {
    const std::uint64_t page = edit.pages.empty() ? 0 : edit.pages.front();
    const std::uint64_t index = edit.objects.empty() ? 0 : edit.objects.front();
    auto objects = edit::page_objects(document, page);
    if (!objects) return tl::unexpected(edit_error(objects.error()));
    if (index >= objects->size())
        return tl::unexpected(
            edit_message(fmt::format("page {} has no image {}", page + 1, index + 1)));
    const edit::PageObject& object = (*objects)[index];
    const edit::RectValues& box = object.bounds;
    // Turning and flipping keep the part the user sees in place.
    const edit::RectValues& seen = object.visible ? *object.visible : box;
    const double cx = (seen[0] + seen[2]) * 0.5, cy = (seen[1] + seen[3]) * 0.5;

    edit::PlacementEdit action = edit::DeletePlacement{};
    switch (edit.image_change) {
        case ImageChange::Move: {
            const auto& r = edit.rect;
            const double x0 = std::min(r[0], r[2]), y0 = std::min(r[1], r[3]);
            const double x1 = std::max(r[0], r[2]), y1 = std::max(r[1], r[3]);
            const double sx = (x1 - x0) / std::max(box[2] - box[0], 0.000001);
            const double sy = (y1 - y0) / std::max(box[3] - box[1], 0.000001);
            action = edit::TransformPlacement{{sx, 0, 0, sy, x0 - box[0] * sx, y0 - box[1] * sy}};
            break;
        }
        case ImageChange::Rotate:
            action = edit::TransformPlacement{rotation_about_centre(seen, edit.degrees)};
            break;
        case ImageChange::Flip:
            action =
                edit::TransformPlacement{edit.flag ? edit::MatrixValues{1, 0, 0, -1, 0, 2 * cy}
                                                   : edit::MatrixValues{-1, 0, 0, 1, 2 * cx, 0}};
            break;
        case ImageChange::Replace:
            if (object.is_form)
                return tl::unexpected(
                    edit_message("grouped Form artwork cannot be replaced with a bitmap"));
            {
                static const std::vector<std::uint8_t> kNoPicture;
                const auto& picture = edit.other_bytes ? *edit.other_bytes : kNoPicture;
                auto embedded = embed_picture(document, edit.name, picture);
                if (!embedded) return tl::unexpected(embedded.error());
                action = edit::ReplacePlacement{embedded->id};
            }
            break;
        case ImageChange::Delete:
            break;
    }
    if (auto done = edit::edit_placement(document, page, index, action); !done)
        return tl::unexpected(edit_error(done.error()));
    return {};
}

tl::expected<void, EngineError> move_page_objects(cos::Document& document,
                                                  const DocumentEdit& edit) {
    std::vector<edit::ItemRef> selection;
    for (std::size_t k = 0; k < edit.objects.size(); ++k) {
        const std::uint8_t kind = k < edit.object_kinds.size()
                                      ? edit.object_kinds[k]
                                      : static_cast<std::uint8_t>(edit::ItemKind::Placement);
        selection.push_back({kind, edit.objects[k]});
    }
    const std::uint64_t page = edit.pages.empty() ? 0 : edit.pages.front();
    if (auto done = edit::move_objects(document, page, selection, edit.offset[0], edit.offset[1]);
        !done)
        return tl::unexpected(edit_error(done.error()));
    return {};
}

tl::expected<void, EngineError> flatten_document(cos::Document& document,
                                                 const DocumentEdit& edit) {
    return flatten_pages(
        document,
        edit.flatten_comments ? edit::CommentScope::AllComments : edit::CommentScope::NoComments,
        edit.flatten_fields);
}

tl::expected<void, EngineError> flatten_fill_and_sign(cos::Document& document,
                                                      const DocumentEdit& edit) {
    return flatten_pages(document, edit::CommentScope::FillAndSignOnly, edit.flatten_fields);
}

}  // namespace kv::engine
