#pragma once
// Small helpers shared by the comment edits: reading a stored comment's entries, changing
// a copy of it in place, and the checks every edit makes on coordinates.

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <tl/expected.hpp>

#include "annot/annot_error.h"
#include "annot/page_annotations.h"
#include "cos/document.h"
#include "fonts/text_util.h"

namespace kv::annot::detail {

// The entries of the object (a stream's dictionary); empty for any other kind.
inline cos::Dictionary object_entries(const cos::Document& document, cos::ObjectId id) {
    const cos::SharedObject object = document.get_object(id.number);
    const cos::Dictionary* dict = object ? object->dict_of() : nullptr;
    return dict != nullptr ? *dict : cos::Dictionary();
}

// Loads the object, hands its dictionary to `change` and stores the copy back under the
// same id (a stream stays a stream). Not a dictionary: the object layer's error.
template <typename Change>
tl::expected<void, AnnotError> change_object(cos::Document& document, cos::ObjectId id,
                                             Change&& change) {
    cos::Object copy = *document.get_object(id.number);
    cos::Dictionary* dict = nullptr;
    if (cos::Stream* stream = copy.as_stream_mut()) {
        dict = &stream->dict;
    } else {
        dict = copy.as_dictionary_mut();
    }
    if (dict == nullptr) return tl::unexpected(AnnotError::cos(cos::CosError::not_dictionary(id)));
    change(*dict);
    document.set_object(id.number, id.generation, std::move(copy));
    return {};
}

inline void store_entries(cos::Document& document, cos::ObjectId id, cos::Dictionary entries) {
    document.set_object(id.number, id.generation, cos::Object::dictionary(std::move(entries)));
}

// Finite and of magnitude below ten million.
inline bool usable(double value) {
    return std::isfinite(value) && std::fabs(value) < 10'000'000;
}

// The /Subtype name as text (invalid UTF-8 replaced); empty when missing or not a Name.
inline std::string subtype_text(const cos::Dictionary& dict) {
    const auto subtype = dict.get_name("Subtype");
    return subtype ? fonts::utf8_lossy(*subtype) : std::string();
}

// An Integer, or a finite whole Real saturated to 64 bits; anything else 0.
inline std::int64_t whole_number(const cos::Object& value) {
    if (value.is_integer()) return *value.as_integer();
    if (!value.is_real()) return 0;
    const double r = *value.as_real();
    if (!std::isfinite(r) || std::trunc(r) != r) return 0;
    if (r >= 9.2e18) return std::numeric_limits<std::int64_t>::max();
    if (r <= -9.2e18) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(r);
}

// /F of a dictionary (a Reference followed) as whole_number reads it.
inline std::int64_t flags_of(const cos::Document& document, const cos::Dictionary& dict) {
    const cos::Object* f = dict.get("F");
    if (f == nullptr) return 0;
    const cos::SharedObject value = document.resolve(*f);
    return value ? whole_number(*value) : 0;
}

inline bool is_locked(const cos::Document& document, cos::ObjectId id) {
    return (annotation_flags(document, id) & kFlagLocked) != 0;
}

inline AnnotError locked_error() {
    return AnnotError::invalid("the comment is locked");
}

}  // namespace kv::annot::detail
