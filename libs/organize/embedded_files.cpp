#include "organize/embedded_files.h"

#include <algorithm>
#include <memory>
#include <unordered_set>

#include "organize/copy_objects.h"

namespace kv::organize {

using cos::Dictionary;
using cos::Object;
using cos::ObjectId;

namespace {

void collect_leaves(const cos::Document& document, const Object& node, std::uint64_t depth,
                    std::vector<NameTreeEntry>& out, ObjectIdSet& visited) {
    if (depth > kMaxNameTreeLeafDepth) return;
    if (auto id = node.as_reference()) {
        // A node listed twice would be read twice (and its leaves doubled).
        if (!visited.insert(*id).second) return;
    }
    const cos::SharedObject resolved = document.resolve(node);
    const Dictionary* dict = resolved->dict_of();
    if (dict == nullptr) return;
    if (const Object* names_value = dict->get("Names")) {
        const cos::SharedObject names = document.resolve(*names_value);
        if (const cos::Array* items = names->as_array()) {
            for (std::size_t i = 0; i + 1 < items->size(); i += 2) {
                const cos::SharedObject key = document.resolve((*items)[i]);
                if (const cos::PdfString* s = key->as_string()) {
                    out.push_back({s->bytes, (*items)[i + 1]});
                }
            }
        }
    }
    if (const Object* kids_value = dict->get("Kids")) {
        const cos::SharedObject kids = document.resolve(*kids_value);
        if (const cos::Array* items = kids->as_array()) {
            for (const Object& kid : *items) collect_leaves(document, kid, depth + 1, out, visited);
        }
    }
}

std::string key_text(const cos::Bytes& key) {
    return cos::decode_text_string(key);
}

}  // namespace

void collect_name_tree_leaves(const cos::Document& document, const Object& node,
                              std::uint64_t depth, std::vector<NameTreeEntry>& out) {
    ObjectIdSet visited;
    collect_leaves(document, node, depth, out, visited);
}

void collect_embedded_files(cos::Document& target, const cos::Document& source,
                            std::vector<NameTreeEntry>& collection) {
    const auto root = source.trailer().get_reference("Root");
    if (!root) return;
    const cos::SharedObject catalog = source.get_object(root->number);
    const Dictionary* catalog_dict = catalog->dict_of();
    if (catalog_dict == nullptr) return;
    const Object* names_value = catalog_dict->get("Names");
    if (names_value == nullptr) return;
    const cos::SharedObject names = source.resolve(*names_value);
    const Dictionary* names_dict = names->dict_of();
    if (names_dict == nullptr) return;
    const Object* tree = names_dict->get("EmbeddedFiles");
    if (tree == nullptr) return;
    std::vector<NameTreeEntry> leaves;
    collect_name_tree_leaves(source, *tree, 0, leaves);
    ImportContext context(std::make_shared<const cos::Document>(source));
    for (NameTreeEntry& leaf : leaves) {
        collection.push_back({std::move(leaf.key), copy_object(context, target, leaf.value)});
    }
}

tl::expected<void, OrganizeError> write_embedded_files(cos::Document& target,
                                                       std::vector<NameTreeEntry> collection) {
    if (collection.empty()) return {};
    // Names are compared as text, so a name written in UTF-16 clashes with the same name in
    // PDFDocEncoding; a renamed name is made from the text, not from the raw bytes, which for
    // a UTF-16 name would not be text at all.
    std::unordered_set<std::string> taken;
    for (NameTreeEntry& entry : collection) {
        const std::string text = key_text(entry.key);
        if (taken.insert(text).second) continue;
        for (std::uint64_t n = 2;; ++n) {
            std::string candidate = text + " (" + std::to_string(n) + ")";
            if (taken.insert(candidate).second) {
                entry.key = cos::encode_text_string(candidate).bytes;
                break;
            }
        }
    }
    std::stable_sort(collection.begin(), collection.end(),
                     [](const NameTreeEntry& a, const NameTreeEntry& b) { return a.key < b.key; });
    cos::Array names;
    for (NameTreeEntry& entry : collection) {
        names.push_back(Object::string(cos::PdfString(std::move(entry.key))));
        names.push_back(std::move(entry.value));
    }
    Dictionary tree;
    tree.set("Names", Object::array(std::move(names)));
    const ObjectId tree_id = target.add_object(std::move(tree));

    const auto catalog_id = target.trailer().get_reference("Root");
    if (!catalog_id) return tl::unexpected(OrganizeError::no_page_tree());
    Object catalog = *target.get_object(catalog_id->number);
    Dictionary* catalog_dict = dict_of_mut(catalog);
    if (catalog_dict == nullptr) return tl::unexpected(OrganizeError::not_dictionary(*catalog_id));
    const Object* names_value = catalog_dict->get("Names");
    if (names_value != nullptr) {
        if (auto names_id = names_value->as_reference()) {
            // The other name trees of a shared /Names dictionary stay where they are.
            Object stored = *target.get_object(names_id->number);
            if (Dictionary* stored_dict = dict_of_mut(stored)) {
                stored_dict->set("EmbeddedFiles", Object::reference(tree_id));
                target.set_object(names_id->number, names_id->generation, std::move(stored));
                return {};
            }
        }
    }
    Dictionary names_dict;
    if (names_value != nullptr && names_value->is_dictionary())
        names_dict = *names_value->as_dictionary();
    names_dict.set("EmbeddedFiles", Object::reference(tree_id));
    catalog_dict->set("Names", Object::dictionary(std::move(names_dict)));
    target.set_object(catalog_id->number, catalog_id->generation, std::move(catalog));
    return {};
}

}  // namespace kv::organize
