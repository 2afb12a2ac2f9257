#include "edit/move_objects.h"

#include <cmath>
#include <map>
#include <set>

#include "edit/added_items.h"
#include "edit/move_placements.h"
#include "edit/page_objects.h"

namespace kv::edit {

namespace {

using Key = std::pair<std::uint8_t, std::uint64_t>;

// Page text cannot be picked for a group move yet: nothing lists it, so a
// text id never reaches here. An empty list succeeds at once.
tl::expected<void, EditError> move_text_lines(std::span<const std::uint64_t> ids) {
    if (ids.empty()) return {};
    return tl::unexpected(EditError::message("a selected text line no longer exists"));
}

}  // namespace

tl::expected<std::vector<SelectableItem>, EditError> describe_selection(
    const cos::Document& document, std::uint64_t page_index) {
    auto page = page_at(document, page_index);
    if (!page) return tl::unexpected(page.error());
    auto added = locate_added_items(document, page_index);
    if (!added) return tl::unexpected(added.error());
    auto objects = page_objects(document, page_index);
    if (!objects) return tl::unexpected(objects.error());

    std::vector<SelectableItem> items;
    for (std::size_t k = 0; k < added->items.size(); ++k) {
        const PlacedAddedItem& item = added->items[k];
        const auto kind = item.parameters.get_name("Kind");
        items.push_back({ItemKind::AddedItem, k,
                         kind && *kind == "Image" ? "image box" : "text box", item.bounds});
    }
    for (std::size_t k = 0; k < objects->size(); ++k) {
        const PageObject& object = (*objects)[k];
        items.push_back({ItemKind::Placement, k, object.is_form ? "form" : "image", object.bounds});
    }
    return items;
}

tl::expected<void, EditError> move_objects(cos::Document& document, std::uint64_t page_index,
                                           std::span<const ItemRef> selection, double dx,
                                           double dy) {
    if (selection.empty() || selection.size() > kMaxMovedItems)
        return tl::unexpected(EditError::message("select between 1 and 1000 objects to move"));
    const auto offset_ok = [](double v) {
        return std::isfinite(v) && std::fabs(v) <= kMaxPageCoordinate;
    };
    if (!offset_ok(dx) || !offset_ok(dy) || (dx == 0 && dy == 0))
        return tl::unexpected(EditError::message("the move must be finite and non-zero"));

    auto listed = describe_selection(document, page_index);
    if (!listed) return tl::unexpected(listed.error());
    std::map<Key, SelectableItem> by_key;
    for (const SelectableItem& item : *listed)
        by_key[{static_cast<std::uint8_t>(item.kind), item.id}] = item;

    std::set<Key> seen;
    std::vector<std::uint64_t> text, placements, added;
    for (const ItemRef& ref : selection) {
        const Key key{ref.kind, ref.id};
        if (!seen.insert(key).second)
            return tl::unexpected(EditError::message("an object was selected more than once"));
        const auto found = by_key.find(key);
        if (found == by_key.end())
            return tl::unexpected(
                EditError::message("a selected object no longer exists; select the objects again"));
        const RectValues& b = found->second.bounds;
        const RectValues moved{b[0] + dx, b[1] + dy, b[2] + dx, b[3] + dy};
        if (!all_within(moved, kMaxPageCoordinate) || !(moved[0] < moved[2]) ||
            !(moved[1] < moved[3]))
            return tl::unexpected(EditError::message("the object move is too large"));
        switch (static_cast<ItemKind>(ref.kind)) {
            case ItemKind::Text:
                text.push_back(ref.id);
                break;
            case ItemKind::Placement:
                placements.push_back(ref.id);
                break;
            case ItemKind::AddedItem:
                added.push_back(ref.id);
                break;
        }
    }

    cos::Document copy = document;
    if (auto ok = move_text_lines(text); !ok) return ok;
    if (auto ok = move_placements(copy, page_index, placements, dx, dy); !ok) return ok;
    if (auto ok = move_added_items(copy, page_index, added, dx, dy); !ok) return ok;
    if (auto relisted = describe_selection(copy, page_index); !relisted)
        return tl::unexpected(relisted.error());
    document = std::move(copy);
    return {};
}

MatrixValues quarter_turn_matrix(const RectValues& rect, std::uint32_t quarter_turns,
                                 std::uint32_t mirror_horizontal, std::uint32_t mirror_vertical) {
    static constexpr double kTurns[4][4] = {
        {1, 0, 0, 1}, {0, -1, 1, 0}, {-1, 0, 0, -1}, {0, 1, -1, 0}};
    const double* r = kTurns[quarter_turns & 3];
    const double sx = (mirror_horizontal & 1) ? -1 : 1;
    const double sy = (mirror_vertical & 1) ? -1 : 1;
    const double a = r[0] * sx, c = r[2] * sx, b = r[1] * sy, d = r[3] * sy;
    const double cx = (rect[0] + rect[2]) * 0.5, cy = (rect[1] + rect[3]) * 0.5;
    return {a, b, c, d, cx - a * cx - c * cy, cy - b * cx - d * cy};
}

}  // namespace kv::edit
