#pragma once

#include <compare>
#include <cstdint>

// The object layer lives in kv::cos, not in a top-level `cos`: <cmath> declares the global
// function ::cos, and a namespace of the same name at global scope does not compile. Code
// inside namespace kv (or after `using namespace kv;`) still writes cos::Object.
namespace kv::cos {

// The address of an indirect object: its number and generation.
struct ObjectId {
    std::uint32_t number = 0;
    std::uint16_t generation = 0;

    friend bool operator==(const ObjectId&, const ObjectId&) = default;
    friend auto operator<=>(const ObjectId&, const ObjectId&) = default;
};

}  // namespace kv::cos
