#include "organize/named_destinations.h"

#include <utility>
#include <vector>

namespace kv::organize {
namespace {

const cos::Dictionary* catalog_of(const cos::Document& document, cos::SharedObject& holder) {
    const auto root = document.trailer().get_reference("Root");
    if (!root) return nullptr;
    holder = document.get_object(root->number);
    return holder->dict_of();
}

std::unordered_map<std::string, cos::Object> read_name_tree(const cos::Document& document) {
    std::unordered_map<std::string, cos::Object> map;
    cos::SharedObject catalog_holder;
    const cos::Dictionary* catalog = catalog_of(document, catalog_holder);
    if (catalog == nullptr) return map;
    const cos::Object* names_value = catalog->get("Names");
    if (names_value == nullptr) return map;
    const cos::SharedObject names = document.resolve(*names_value);
    const cos::Dictionary* names_dict = names->dict_of();
    const cos::Object* dests = names_dict ? names_dict->get("Dests") : nullptr;
    if (dests == nullptr) return map;

    std::vector<std::pair<cos::Object, std::size_t>> stack{{*dests, 0}};
    ObjectIdSet visited;
    while (!stack.empty()) {
        auto [value, depth] = std::move(stack.back());
        stack.pop_back();
        if (depth > kMaxNameTreeDepth) continue;
        cos::SharedObject node;
        if (const auto ref = value.as_reference()) {
            if (!visited.insert(*ref).second) continue;
            node = document.get_object(ref->number);
        } else {
            node = std::make_shared<const cos::Object>(std::move(value));
        }
        const cos::Dictionary* dict = node->dict_of();
        if (dict == nullptr) continue;
        if (const cos::Object* pairs_value = dict->get("Names")) {
            const cos::SharedObject pairs = document.resolve(*pairs_value);
            if (const cos::Array* items = pairs->as_array()) {
                for (std::size_t i = 0; i + 1 < items->size(); i += 2) {
                    const cos::SharedObject key = document.resolve((*items)[i]);
                    std::string bytes;
                    if (const cos::PdfString* s = key->as_string()) {
                        bytes.assign(s->view());
                    } else if (const auto n = key->as_name()) {
                        bytes.assign(*n);
                    } else {
                        continue;
                    }
                    map.try_emplace(std::move(bytes), (*items)[i + 1]);
                }
            }
        }
        if (const cos::Object* kids_value = dict->get("Kids")) {
            const cos::SharedObject kids = document.resolve(*kids_value);
            if (const cos::Array* items = kids->as_array()) {
                for (auto it = items->rbegin(); it != items->rend(); ++it)
                    stack.emplace_back(*it, depth + 1);
            }
        }
    }
    return map;
}

std::optional<cos::Object> from_tree(const cos::Document& document, DestinationIndex& index,
                                     std::string_view name) {
    if (!index.named) index.named = read_name_tree(document);
    const auto found = index.named->find(std::string(name));
    if (found == index.named->end()) return std::nullopt;
    return found->second;
}

std::optional<cos::Object> from_dests_dictionary(const cos::Document& document,
                                                 std::string_view name) {
    cos::SharedObject catalog_holder;
    const cos::Dictionary* catalog = catalog_of(document, catalog_holder);
    const cos::Object* dests_value = catalog ? catalog->get("Dests") : nullptr;
    if (dests_value == nullptr) return std::nullopt;
    const cos::SharedObject dests = document.resolve(*dests_value);
    const cos::Dictionary* dict = dests->dict_of();
    const cos::Object* value = dict ? dict->get(name) : nullptr;
    if (value == nullptr) return std::nullopt;
    return *value;
}

}  // namespace

std::optional<cos::Object> lookup_named_destination(const cos::Document& document,
                                                    DestinationIndex& index, std::string_view name,
                                                    DestinationNameKind kind) {
    if (kind == DestinationNameKind::Name) {
        if (auto found = from_dests_dictionary(document, name)) return found;
        return from_tree(document, index, name);
    }
    if (auto found = from_tree(document, index, name)) return found;
    return from_dests_dictionary(document, name);
}

std::optional<cos::Object> find_named_destination(const cos::Document& document,
                                                  std::string_view name, DestinationNameKind kind) {
    DestinationIndex index;
    return lookup_named_destination(document, index, name, kind);
}

}  // namespace kv::organize
