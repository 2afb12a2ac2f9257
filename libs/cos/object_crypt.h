#pragma once
// Encryption and decryption of every string and stream inside one object.

#include <cstdint>

#include "cos/object.h"
#include "crypt/records.h"

namespace kv::cos {

Object crypt_object(const Object& object, const crypt::SecurityHandler& handler, std::uint32_t number,
                    std::uint16_t generation, crypt::Direction direction);

}  // namespace kv::cos
