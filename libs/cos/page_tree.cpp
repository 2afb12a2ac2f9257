#include "cos/page_tree.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <string_view>
#include <unordered_set>

#include "cos/document_internal.h"

namespace kv::cos {

namespace {

constexpr std::array<std::string_view, 4> kInheritable{"Resources", "MediaBox", "CropBox",
                                                       "Rotate"};

struct ObjectIdHash {
    std::size_t operator()(const ObjectId& id) const noexcept {
        return std::hash<std::uint64_t>{}((static_cast<std::uint64_t>(id.number) << 16) |
                                          id.generation);
    }
};

struct PendingNode {
    ObjectId id;
    // Shared between siblings: a /Kids array of a million entries must not
    // copy the inherited dictionary a million times.
    std::shared_ptr<const Dictionary> inherited;
};

enum class NodeRole { Inner, Page };

NodeRole role_of(const Dictionary& node) {
    const auto type = node.get_name("Type");
    if (type == "Pages") return NodeRole::Inner;
    if (node.contains_key("Kids") && type != "Page") return NodeRole::Inner;
    return NodeRole::Page;
}

// The value of `key`, with one level of indirection followed.
SharedObject value_of(const Dictionary& dict, std::string_view key, const Document& document) {
    const Object* value = dict.get(key);
    if (value == nullptr) return nullptr;
    return document.resolve(*value);
}

}  // namespace

std::vector<PageEntry> walk_page_tree(const Document& document) {
    std::vector<PageEntry> pages;
    const auto root = detail::Internals::trailer(document).get_reference("Root");
    if (!root) return pages;
    const SharedObject catalog = document.get_object(root->number);
    const Dictionary* catalog_dict = catalog->dict_of();
    if (catalog_dict == nullptr) return pages;
    const auto pages_ref = catalog_dict->get_reference("Pages");
    if (!pages_ref) return pages;

    std::vector<PendingNode> stack{{*pages_ref, std::make_shared<const Dictionary>()}};
    std::unordered_set<ObjectId, ObjectIdHash> visited;
    while (!stack.empty()) {
        PendingNode node = std::move(stack.back());
        stack.pop_back();
        if (!visited.insert(node.id).second) continue;
        if (visited.size() > kMaxPageTreeNodes) continue;

        const SharedObject object = document.get_object(node.id.number);
        const Dictionary* dict = object->dict_of();
        if (dict == nullptr) continue;

        auto handed_down = std::make_shared<Dictionary>(*node.inherited);
        for (std::string_view key : kInheritable) {
            if (const Object* own = dict->get(key)) handed_down->set(key, *own);
        }

        if (role_of(*dict) == NodeRole::Page) {
            PageEntry entry{*dict, node.id};
            for (std::string_view key : kInheritable) {
                if (entry.dictionary.contains_key(key)) continue;
                if (const Object* inherited = handed_down->get(key))
                    entry.dictionary.push_back(std::string(key), *inherited);
            }
            pages.push_back(std::move(entry));
            continue;
        }

        const SharedObject kids = value_of(*dict, "Kids", document);
        const Array* items = kids ? kids->as_array() : nullptr;
        if (items == nullptr) continue;
        // Children go on the stack last first so that they come off in order.
        // Kids already read, or repeated within this array, are not pushed again,
        // and the pending stack never grows past the node bound.
        std::vector<ObjectId> children;
        std::unordered_set<ObjectId, ObjectIdHash> in_this_array;
        for (const Object& kid : *items) {
            const auto ref = kid.as_reference();
            if (!ref || visited.contains(*ref) || !in_this_array.insert(*ref).second) continue;
            if (visited.size() + stack.size() + children.size() >= kMaxPageTreeNodes) break;
            children.push_back(*ref);
        }
        std::shared_ptr<const Dictionary> shared = std::move(handed_down);
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            stack.push_back({*it, shared});
    }
    return pages;
}

Rect page_crop_box(const Dictionary& page, const Document& document) {
    Rect box = read_rectangle(page.get("MediaBox"), document).value_or(kDefaultMediaBox);
    if (const auto crop = read_rectangle(page.get("CropBox"), document)) {
        const Rect cut{std::max(box[0], (*crop)[0]), std::max(box[1], (*crop)[1]),
                       std::min(box[2], (*crop)[2]), std::min(box[3], (*crop)[3])};
        if (cut[2] - cut[0] > 0 && cut[3] - cut[1] > 0) box = cut;
    }
    return box;
}

int page_rotation(const Dictionary& page, const Document& document) {
    const SharedObject value = value_of(page, "Rotate", document);
    std::int64_t degrees = 0;
    if (value) {
        if (const auto i = value->as_integer()) {
            degrees = *i;
        } else if (const auto r = value->as_real()) {
            degrees = integral_real(*r).value_or(0);
        }
    }
    const std::int64_t reduced = ((degrees % 360) + 360) % 360;
    return static_cast<int>(reduced / 90 * 90);
}

double page_user_unit(const Dictionary& page, const Document& document) {
    const SharedObject value = value_of(page, "UserUnit", document);
    const auto unit = value ? value->as_number() : std::nullopt;
    if (!unit || std::isnan(*unit) || *unit < 1) return 1;
    return std::min(*unit, kMaxUserUnit);
}

std::pair<double, double> page_display_size(const Dictionary& page, const Document& document) {
    const Rect box = page_crop_box(page, document);
    const double unit = page_user_unit(page, document);
    const double width = (box[2] - box[0]) * unit;
    const double height = (box[3] - box[1]) * unit;
    const int rotation = page_rotation(page, document);
    if (rotation == 90 || rotation == 270) return {height, width};
    return {width, height};
}

Matrix page_display_matrix(const Dictionary& page, const Document& document) {
    const Rect box = page_crop_box(page, document);
    const double unit = page_user_unit(page, document);
    Matrix m;
    switch (page_rotation(page, document)) {
        case 90:
            m = {0, 1, -1, 0, box[2], box[1]};
            break;
        case 180:
            m = {-1, 0, 0, -1, box[2], box[3]};
            break;
        case 270:
            m = {0, -1, 1, 0, box[0], box[3]};
            break;
        default:
            m = {1, 0, 0, 1, box[0], box[1]};
            break;
    }
    if (unit != 1) {
        m.a /= unit;
        m.b /= unit;
        m.c /= unit;
        m.d /= unit;
    }
    return m;
}

}  // namespace kv::cos
