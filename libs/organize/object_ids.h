#pragma once
// Small shared pieces of this library: maps and sets of object ids, and
// reaching the dictionary of a dictionary or stream object.

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>

#include "cos/object.h"
#include "organize/id_hash.h"

namespace kv::organize {

using ObjectIdHash = IdHash;

using ObjectIdSet = std::unordered_set<cos::ObjectId, ObjectIdHash>;
using ObjectIdMap = std::unordered_map<cos::ObjectId, cos::ObjectId, ObjectIdHash>;

// The dictionary of a Dictionary or of a Stream (whose data stay as they are);
// null for other kinds.
inline cos::Dictionary* dict_of_mut(cos::Object& object) {
    if (cos::Dictionary* dict = object.as_dictionary_mut()) return dict;
    if (cos::Stream* stream = object.as_stream_mut()) return &stream->dict;
    return nullptr;
}

}  // namespace kv::organize
