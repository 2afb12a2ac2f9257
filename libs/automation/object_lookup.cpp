#include "automation/object_lookup.h"

#include <cmath>

namespace automation {

using kv::cos::Dictionary;
using kv::cos::Object;
using kv::cos::SharedObject;

const Object* deref(const kv::cos::Document& document, const Object& object, SharedObject& holder) {
    if (const auto id = object.as_reference()) {
        holder = document.get_object(id->number);
        return holder.get();
    }
    return &object;
}

const Object* lookup(const kv::cos::Document& document, const Dictionary& dict,
                     std::string_view key, SharedObject& holder) {
    const Object* value = dict.get(key);
    return value == nullptr ? nullptr : deref(document, *value, holder);
}

const Dictionary* lookup_dict(const kv::cos::Document& document, const Dictionary& dict,
                              std::string_view key, SharedObject& holder) {
    const Object* value = lookup(document, dict, key, holder);
    return value == nullptr ? nullptr : value->dict_of();
}

std::optional<double> lookup_number(const kv::cos::Document& document, const Dictionary& dict,
                                    std::string_view key) {
    SharedObject holder;
    const Object* value = lookup(document, dict, key, holder);
    if (value == nullptr) return std::nullopt;
    const auto number = value->as_number();
    if (!number || !std::isfinite(*number)) return std::nullopt;
    return number;
}

}  // namespace automation
