#pragma once
// Hashing object ids for the hash maps and sets of this library.

#include <cstddef>
#include <cstdint>
#include <functional>

#include "cos/object_id.h"

namespace kv::organize {

struct IdHash {
    std::size_t operator()(const cos::ObjectId& id) const noexcept {
        return std::hash<std::uint64_t>{}((std::uint64_t{id.number} << 16) | id.generation);
    }
};

}  // namespace kv::organize
