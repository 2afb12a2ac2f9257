#include <limits>
#include <vector>

#include "cos/object.h"

namespace kv::cos {

namespace {

std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) {
    const std::uint64_t max = std::numeric_limits<std::uint64_t>::max();
    return a > max - b ? max : a + b;
}

}  // namespace

// Counts everything at every depth. The caches bound their memory with this number, so a
// cut-off depth would let a deeply nested object hide any amount of string data from them.
// The walk keeps its own stack instead of recursing, so an object built deeper than the
// parser would allow cannot exhaust the call stack either.
std::uint64_t Object::retained_size(const std::shared_ptr<const Bytes>& file_bytes) const {
    std::uint64_t total = 0;
    std::vector<const Object*> pending{this};
    while (!pending.empty()) {
        const Object* obj = pending.back();
        pending.pop_back();
        switch (obj->kind()) {
            case Kind::String:
                total = saturating_add(total, obj->as_string()->bytes.size());
                break;
            case Kind::Array:
                for (const auto& item : *obj->as_array()) pending.push_back(&item);
                break;
            case Kind::Dictionary:
                for (const auto& [key, value] : *obj->as_dictionary()) pending.push_back(&value);
                break;
            case Kind::Stream: {
                const Stream& s = *obj->as_stream();
                // A stream viewing the file costs nothing extra; edited, decoded or decrypted data
                // lives in a buffer of its own and counts in full.
                if (s.bytes.buffer != file_bytes && s.bytes.is_valid()) {
                    total = saturating_add(total, s.bytes.end - s.bytes.start);
                }
                for (const auto& [key, value] : s.dict) pending.push_back(&value);
                break;
            }
            default:
                break;
        }
    }
    return total;
}

}  // namespace kv::cos
