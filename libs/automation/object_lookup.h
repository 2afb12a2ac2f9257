#pragma once
// Small reading helpers over the object layer for the document walks of the
// automation tools.

#include <optional>
#include <string_view>

#include "cos/document.h"
#include "cos/object.h"

namespace automation {

// The object itself, or the object a reference names (kept alive by `holder`).
// Never null: a missing object reads as Null.
const kv::cos::Object* deref(const kv::cos::Document& document, const kv::cos::Object& object,
                             kv::cos::SharedObject& holder);

// The entry `key` of `dict`, resolved; null when absent.
const kv::cos::Object* lookup(const kv::cos::Document& document, const kv::cos::Dictionary& dict,
                              std::string_view key, kv::cos::SharedObject& holder);

// The resolved entry when it is a dictionary, or a stream's dictionary.
const kv::cos::Dictionary* lookup_dict(const kv::cos::Document& document,
                                       const kv::cos::Dictionary& dict, std::string_view key,
                                       kv::cos::SharedObject& holder);

// The resolved entry as a finite number.
std::optional<double> lookup_number(const kv::cos::Document& document,
                                    const kv::cos::Dictionary& dict, std::string_view key);

}  // namespace automation
