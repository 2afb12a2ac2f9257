#include "organize/registration.h"

#include <algorithm>
#include <optional>

#include "organize/object_ids.h"

namespace kv::organize {

using cos::Array;
using cos::Dictionary;
using cos::Object;
using cos::ObjectId;

namespace {

tl::expected<ObjectId, OrganizeError> catalog_id(const cos::Document& document) {
    const auto root = document.trailer().get_reference("Root");
    if (!root || document.get_object(root->number)->dict_of() == nullptr) {
        return tl::unexpected(OrganizeError::no_page_tree());
    }
    return *root;
}

// A catalog entry that holds a dictionary: the dictionary (a copy) and, when it is stored
// as its own object, that object's id.
struct CatalogEntry {
    Dictionary dict;
    std::optional<ObjectId> indirect;
};

CatalogEntry catalog_entry(const cos::Document& document, ObjectId catalog, std::string_view key) {
    CatalogEntry entry;
    const Object* value = document.get_object(catalog.number)->dict_of()->get(key);
    if (value == nullptr) return entry;
    if (auto id = value->as_reference()) {
        entry.indirect = *id;
        if (const Dictionary* d = document.get_object(id->number)->dict_of()) entry.dict = *d;
    } else if (const Dictionary* d = value->as_dictionary()) {
        entry.dict = *d;
    }
    return entry;
}

Array resolved_array(const cos::Document& document, const Dictionary& dict, std::string_view key) {
    const Object* value = dict.get(key);
    if (value == nullptr) return {};
    const cos::SharedObject resolved = document.resolve(*value);
    if (const Array* items = resolved->as_array()) return *items;
    return {};
}

bool contains(const Array& items, const Object& value) {
    return std::find(items.begin(), items.end(), value) != items.end();
}

// Sets the catalog's `key` to `value` on a fresh load of the catalog.
tl::expected<void, OrganizeError> store_in_catalog(cos::Document& document, ObjectId catalog,
                                                   std::string_view key, Object value) {
    Object object = *document.get_object(catalog.number);
    Dictionary* dict = dict_of_mut(object);
    if (dict == nullptr) return tl::unexpected(OrganizeError::not_dictionary(catalog));
    dict->set(key, std::move(value));
    document.set_object(catalog.number, catalog.generation, std::move(object));
    return {};
}

Array source_off_groups(const cos::Document& source) {
    const auto root = source.trailer().get_reference("Root");
    if (!root) return {};
    const cos::SharedObject catalog = source.get_object(root->number);
    const Dictionary* catalog_dict = catalog->dict_of();
    if (catalog_dict == nullptr) return {};
    const Object* properties_value = catalog_dict->get("OCProperties");
    if (properties_value == nullptr) return {};
    const auto properties = source.resolve_dict(*properties_value);
    if (!properties) return {};
    const Object* config_value = properties->get("D");
    if (config_value == nullptr) return {};
    const auto config = source.resolve_dict(*config_value);
    if (!config) return {};
    const Object* off_value = config->get("OFF");
    if (off_value == nullptr) return {};
    const cos::SharedObject off = source.resolve(*off_value);
    if (const Array* items = off->as_array()) return *items;
    return {};
}

}  // namespace

tl::expected<void, OrganizeError> add_fields_to_acroform(cos::Document& target,
                                                         const std::vector<ObjectId>& fields) {
    if (fields.empty()) return {};
    auto catalog = catalog_id(target);
    if (!catalog) return tl::unexpected(catalog.error());
    CatalogEntry form = catalog_entry(target, *catalog, "AcroForm");
    Array list = resolved_array(target, form.dict, "Fields");
    for (ObjectId field : fields) {
        Object ref = Object::reference(field);
        if (!contains(list, ref)) list.push_back(std::move(ref));
    }
    form.dict.set("Fields", Object::array(std::move(list)));
    if (form.indirect) {
        target.set_object(form.indirect->number, form.indirect->generation,
                          Object::dictionary(std::move(form.dict)));
        return {};
    }
    const ObjectId id = target.add_object(std::move(form.dict));
    return store_in_catalog(target, *catalog, "AcroForm", Object::reference(id));
}

tl::expected<void, OrganizeError> register_copied_ocgs(
    cos::Document& target, const cos::Document& source,
    const std::vector<std::pair<ObjectId, ObjectId>>& groups) {
    if (groups.empty()) return {};
    const Array source_off = source_off_groups(source);
    auto catalog = catalog_id(target);
    if (!catalog) return tl::unexpected(catalog.error());
    CatalogEntry properties = catalog_entry(target, *catalog, "OCProperties");
    Array ocgs = resolved_array(target, properties.dict, "OCGs");
    Dictionary config;
    if (const Object* d = properties.dict.get("D")) {
        if (auto resolved = target.resolve_dict(*d)) config = std::move(*resolved);
    }
    Array on = resolved_array(target, config, "ON");
    Array off = resolved_array(target, config, "OFF");
    Array order = resolved_array(target, config, "Order");
    for (const auto& [source_id, target_id] : groups) {
        Object ref = Object::reference(target_id);
        if (contains(ocgs, ref)) continue;
        ocgs.push_back(ref);
        order.push_back(ref);
        if (contains(source_off, Object::reference(source_id))) {
            off.push_back(ref);
        } else {
            on.push_back(ref);
        }
    }
    properties.dict.set("OCGs", Object::array(std::move(ocgs)));
    config.set("ON", Object::array(std::move(on)));
    config.set("OFF", Object::array(std::move(off)));
    config.set("Order", Object::array(std::move(order)));
    properties.dict.set("D", Object::dictionary(std::move(config)));
    if (properties.indirect) {
        target.set_object(properties.indirect->number, properties.indirect->generation,
                          Object::dictionary(std::move(properties.dict)));
        return {};
    }
    return store_in_catalog(target, *catalog, "OCProperties",
                            Object::dictionary(std::move(properties.dict)));
}

}  // namespace kv::organize
