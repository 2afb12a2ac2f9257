#include "organize/field_renames.h"

#include "organize/pages.h"

namespace kv::organize {

using cos::Dictionary;
using cos::Object;
using cos::ObjectId;

namespace {

// The decoded text of /T when it is a string (a reference is followed); empty otherwise.
std::string partial_name(const cos::Document& document, const Dictionary& field) {
    const Object* t = field.get("T");
    if (t == nullptr) return {};
    const cos::SharedObject value = document.resolve(*t);
    if (const cos::PdfString* s = value->as_string()) return cos::decode_text_string(*s);
    return {};
}

std::vector<ObjectId> kid_references(const cos::Document& document, const Dictionary& field) {
    std::vector<ObjectId> kids;
    const Object* value = field.get("Kids");
    if (value == nullptr) return kids;
    const cos::SharedObject resolved = document.resolve(*value);
    if (const cos::Array* items = resolved->as_array()) {
        for (const Object& item : *items) {
            if (auto id = item.as_reference()) kids.push_back(*id);
        }
    }
    return kids;
}

void plan_tree_renames(const cos::Document& document, ObjectId id, const std::string& parent_name,
                       FieldNameSet& names, ObjectIdSet& visited, std::uint64_t depth,
                       std::vector<FieldRename>& out) {
    if (depth > kMaxFieldDepth) return;
    if (!visited.insert(id).second) return;
    const cos::SharedObject object = document.get_object(id.number);
    const Dictionary* field = object->dict_of();
    if (field == nullptr) return;
    std::string partial = partial_name(document, *field);
    if (!partial.empty()) {
        const std::string full = join_field_name(parent_name, partial);
        if (names.contains(full)) {
            for (std::uint32_t n = 1;; ++n) {
                std::string candidate = partial + "-" + std::to_string(n);
                std::string candidate_full = join_field_name(parent_name, candidate);
                if (names.contains(candidate_full) && n != UINT32_MAX) continue;
                out.push_back({candidate, full, id, candidate_full});
                names.insert(candidate_full);
                partial = std::move(candidate);
                break;
            }
        } else {
            names.insert(full);
        }
    }
    const std::string own_name = join_field_name(parent_name, partial);
    for (ObjectId kid : kid_references(document, *field)) {
        plan_tree_renames(document, kid, own_name, names, visited, depth + 1, out);
    }
}

}  // namespace

tl::expected<std::vector<ObjectId>, OrganizeError> collect_field_roots(
    const cos::Document& document) {
    std::vector<ObjectId> roots;
    if (auto root = document.trailer().get_reference("Root")) {
        const cos::SharedObject catalog = document.get_object(root->number);
        if (const Dictionary* dict = catalog->dict_of()) {
            if (const Object* form_value = dict->get("AcroForm")) {
                if (auto form = document.resolve_dict(*form_value)) {
                    if (const Object* fields_value = form->get("Fields")) {
                        const cos::SharedObject fields = document.resolve(*fields_value);
                        if (const cos::Array* items = fields->as_array()) {
                            for (const Object& item : *items) {
                                if (auto id = item.as_reference()) roots.push_back(*id);
                            }
                        }
                    }
                }
            }
        }
    }
    auto pages = collect_pages(document);
    if (!pages) return tl::unexpected(pages.error());
    for (const PageItem& page : *pages) {
        const cos::SharedObject page_object = document.get_object(page.id.number);
        const Dictionary* page_dict = page_object->dict_of();
        if (page_dict == nullptr) continue;
        const Object* annots_value = page_dict->get("Annots");
        if (annots_value == nullptr) continue;
        const cos::SharedObject annots = document.resolve(*annots_value);
        const cos::Array* items = annots->as_array();
        if (items == nullptr) continue;
        for (const Object& item : *items) {
            const auto widget = item.as_reference();
            if (!widget) continue;
            const cos::SharedObject annot = document.get_object(widget->number);
            const Dictionary* annot_dict = annot->dict_of();
            if (annot_dict == nullptr) continue;
            const Object* subtype = annot_dict->get("Subtype");
            if (subtype == nullptr || !subtype->is_name("Widget")) continue;
            ObjectId current = *widget;
            for (std::uint64_t steps = 0;; ++steps) {
                const cos::SharedObject node = document.get_object(current.number);
                const Dictionary* node_dict = node->dict_of();
                if (node_dict == nullptr) break;
                const auto parent = node_dict->get_reference("Parent");
                if (!parent || steps > kMaxFieldDepth - 1 || *parent == current) break;
                current = *parent;
            }
            roots.push_back(current);
        }
    }
    return roots;
}

std::string join_field_name(const std::string& parent, const std::string& partial) {
    if (partial.empty()) return parent;
    if (parent.empty()) return partial;
    return parent + "." + partial;
}

void collect_field_names(const cos::Document& document, ObjectId id, const std::string& parent_name,
                         ObjectIdSet& visited, std::uint64_t depth, FieldNameSet& names) {
    if (depth > kMaxFieldDepth) return;
    if (!visited.insert(id).second) return;
    const cos::SharedObject object = document.get_object(id.number);
    const Dictionary* field = object->dict_of();
    if (field == nullptr) return;
    const std::string partial = partial_name(document, *field);
    const std::string full = join_field_name(parent_name, partial);
    if (!partial.empty()) names.insert(full);
    for (ObjectId kid : kid_references(document, *field)) {
        collect_field_names(document, kid, full, visited, depth + 1, names);
    }
}

std::vector<FieldRename> plan_field_renames(const cos::Document& document,
                                            const std::vector<ObjectId>& roots,
                                            FieldNameSet& names) {
    std::vector<FieldRename> out;
    ObjectIdSet visited;
    for (ObjectId root : roots) plan_tree_renames(document, root, "", names, visited, 0, out);
    return out;
}

tl::expected<std::vector<RenamedField>, OrganizeError> rename_imported_fields(
    cos::Document& target, const std::vector<ObjectId>& imported_roots) {
    FieldNameSet names;
    ObjectIdSet visited;
    auto existing = collect_field_roots(target);
    if (!existing) return tl::unexpected(existing.error());
    for (ObjectId root : *existing) collect_field_names(target, root, "", visited, 0, names);
    std::vector<RenamedField> renamed;
    for (const FieldRename& rename : plan_field_renames(target, imported_roots, names)) {
        Object field = *target.get_object(rename.field.number);
        Dictionary* dict = dict_of_mut(field);
        if (dict == nullptr) return tl::unexpected(OrganizeError::not_dictionary(rename.field));
        dict->set("T", Object::string(cos::encode_text_string(rename.new_partial_name)));
        target.set_object(rename.field.number, rename.field.generation, std::move(field));
        renamed.push_back({rename.old_full_name, rename.new_full_name});
    }
    return renamed;
}

std::vector<std::vector<RenamedField>> preview_field_renames(
    const std::vector<const cos::Document*>& documents) {
    std::vector<std::vector<RenamedField>> lists;
    FieldNameSet names;
    for (const cos::Document* document : documents) {
        std::vector<RenamedField> list;
        if (auto roots = collect_field_roots(*document)) {
            for (const FieldRename& rename : plan_field_renames(*document, *roots, names)) {
                list.push_back({rename.old_full_name, rename.new_full_name});
            }
        }
        lists.push_back(std::move(list));
    }
    return lists;
}

}  // namespace kv::organize
