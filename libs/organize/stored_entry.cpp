#include "organize/stored_entry.h"

#include "organize/object_ids.h"

namespace kv::organize {

tl::expected<void, OrganizeError> set_stored_entry(cos::Document& document, cos::ObjectId id,
                                                   std::string_view key, cos::Object value) {
    cos::Object object = *document.get_object(id.number);
    cos::Dictionary* dict = dict_of_mut(object);
    if (dict == nullptr) return tl::unexpected(OrganizeError::not_dictionary(id));
    dict->set(key, std::move(value));
    document.set_object(id.number, id.generation, std::move(object));
    return {};
}

}  // namespace kv::organize
