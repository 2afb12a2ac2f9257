#include "annot/page_ids.h"

#include <unordered_set>

namespace kv::annot {

namespace {

struct IdHash {
    std::size_t operator()(const cos::ObjectId& id) const {
        return std::hash<std::uint64_t>()((std::uint64_t{id.number} << 16) | id.generation);
    }
};

}  // namespace

tl::expected<std::vector<cos::ObjectId>, AnnotError> collect_page_ids(
    const cos::Document& document) {
    const auto root = document.trailer().get_reference("Root");
    if (!root) return tl::unexpected(AnnotError::no_page_tree());
    const cos::SharedObject catalogue = document.get_object(root->number);
    const cos::Dictionary* catalogue_dict = catalogue->dict_of();
    if (catalogue_dict == nullptr) return tl::unexpected(AnnotError::no_page_tree());
    const auto pages = catalogue_dict->get_reference("Pages");
    if (!pages) return tl::unexpected(AnnotError::no_page_tree());

    std::vector<cos::ObjectId> result;
    std::vector<cos::ObjectId> stack{*pages};
    std::unordered_set<cos::ObjectId, IdHash> visited;
    while (!stack.empty()) {
        const cos::ObjectId id = stack.back();
        stack.pop_back();
        if (!visited.insert(id).second) continue;
        if (visited.size() > kMaxPageTreeNodes) continue;
        const cos::SharedObject node = document.get_object(id.number);
        const cos::Dictionary* dict = node->dict_of();
        if (dict == nullptr) continue;
        const cos::Object* kids = dict->get("Kids");
        if (kids == nullptr) {
            result.push_back(id);
            continue;
        }
        const cos::Object* type = dict->get("Type");
        if (type != nullptr && type->is_name("Page")) {
            result.push_back(id);
            continue;
        }
        const cos::SharedObject kid_list = document.resolve(*kids);
        const cos::Array* array = kid_list->as_array();
        if (array == nullptr) continue;
        for (auto it = array->rbegin(); it != array->rend(); ++it) {
            if (const auto ref = it->as_reference()) stack.push_back(*ref);
        }
    }
    return result;
}

}  // namespace kv::annot
