#include "cos/page_tree.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "cos/document_internal.h"

namespace kv::cos {

namespace {

constexpr std::array<std::string_view, 4> kInheritable{"Resources", "MediaBox", "CropBox",
                                                       "Rotate"};

// An inner node whose kids are being walked.
struct Frame {
    // The node's number, or none for a node written directly in its parent's
    // /Kids (such a node cannot be its own ancestor).
    std::optional<std::uint32_t> number;
    // Shared between siblings: a /Kids array of a million entries must not
    // copy the inherited dictionary a million times.
    std::shared_ptr<const Dictionary> handed_down;
    // Keeps the node (and so a direct /Kids array) or the resolved /Kids alive.
    SharedObject holder;
    const Array* kids = nullptr;
    std::size_t next = 0;
    // The node (or one above it) was walked before: its pages are repeats.
    bool repeat = false;
};

// What copying a dictionary costs, in bytes: a fixed amount per object at any
// depth plus the bytes of its strings.
std::uint64_t copy_cost(const Dictionary& dict) {
    constexpr std::uint64_t kBytesPerObject = 48;
    std::uint64_t total = 0;
    std::vector<const Object*> pending;
    for (const auto& [key, value] : dict) pending.push_back(&value);
    while (!pending.empty()) {
        const Object* object = pending.back();
        pending.pop_back();
        total += kBytesPerObject;
        if (const auto* text = object->as_string()) total += text->bytes.size();
        if (const auto* items = object->as_array()) {
            for (const Object& item : *items) pending.push_back(&item);
        } else if (const auto* entries = object->as_dictionary()) {
            for (const auto& [key, value] : *entries) pending.push_back(&value);
        }
    }
    return total;
}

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

    // Depth first with an explicit stack, so a deep tree cannot exhaust the call
    // stack. Only the inner nodes on the current path are remembered: a node
    // that is its own ancestor (a cycle) is refused, while a node reached again
    // through another path is read again, so a page listed twice is two pages.
    // Every /Kids entry examined counts towards one bound, which keeps the
    // work linear even when shared subtrees are reached many times over.
    std::vector<Frame> frames;
    std::unordered_set<std::uint32_t> on_path;
    std::size_t examined = 1;
    // Nodes already walked, to tell repeats; and what repeats have copied.
    std::unordered_set<std::uint32_t> walked;
    std::uint64_t repeated_bytes = 0;
    bool exhausted = false;

    const auto enter = [&](const SharedObject& holder, const Dictionary& dict, ObjectId id,
                           bool direct, const std::shared_ptr<const Dictionary>& inherited,
                           bool under_repeat) {
        const bool repeat = under_repeat || (!direct && !walked.insert(id.number).second);
        auto handed_down = std::make_shared<Dictionary>(*inherited);
        for (std::string_view key : kInheritable) {
            if (const Object* own = dict.get(key)) handed_down->set(key, *own);
        }
        if (role_of(dict) == NodeRole::Page) {
            if (repeat) {
                repeated_bytes += copy_cost(dict);
                if (repeated_bytes > kMaxRepeatedPageBytes) {
                    exhausted = true;
                    return;
                }
            }
            PageEntry entry{dict, id};
            for (std::string_view key : kInheritable) {
                if (entry.dictionary.contains_key(key)) continue;
                if (const Object* value = handed_down->get(key))
                    entry.dictionary.push_back(std::string(key), *value);
            }
            pages.push_back(std::move(entry));
            return;
        }
        Frame frame;
        if (!direct) frame.number = id.number;
        frame.repeat = repeat;
        frame.handed_down = std::move(handed_down);
        const Object* kids = dict.get("Kids");
        if (kids == nullptr) return;
        if (kids->as_reference()) {
            frame.holder = document.resolve(*kids);
            frame.kids = frame.holder->as_array();
        } else {
            // A direct array is walked in place, never copied.
            frame.holder = holder;
            frame.kids = kids->as_array();
        }
        if (frame.kids == nullptr) return;
        if (frame.number) on_path.insert(*frame.number);
        frames.push_back(std::move(frame));
    };

    {
        const SharedObject object = document.get_object(pages_ref->number);
        if (const Dictionary* dict = object->dict_of())
            enter(object, *dict, *pages_ref, false, std::make_shared<const Dictionary>(), false);
    }
    while (!frames.empty()) {
        Frame& frame = frames.back();
        if (frame.next >= frame.kids->size() || examined >= kMaxPageTreeNodes || exhausted) {
            if (frame.number) on_path.erase(*frame.number);
            frames.pop_back();
            continue;
        }
        const Object& kid = (*frame.kids)[frame.next++];
        ++examined;
        const std::shared_ptr<const Dictionary> inherited = frame.handed_down;
        const bool under_repeat = frame.repeat;
        if (const auto ref = kid.as_reference()) {
            if (on_path.contains(ref->number)) continue;
            const SharedObject object = document.get_object(ref->number);
            if (const Dictionary* dict = object->dict_of())
                enter(object, *dict, *ref, false, inherited, under_repeat);
        } else if (const Dictionary* dict = kid.dict_of()) {
            // A node written directly in /Kids; its holder is the parent's.
            const SharedObject holder = frame.holder;
            enter(holder, *dict, ObjectId{0, 0}, true, inherited, under_repeat);
        }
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
