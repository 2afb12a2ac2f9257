#pragma once

#include <cstdint>

#include "cos/object.h"
#include "crypt/records.h"

namespace kv::cos {

// A copy of `object` with every string and stream inside it encrypted or
// decrypted for the indirect object (number, generation), under the handler's
// crypt filters. Left as they are: a signature dictionary's /Contents string,
// the data of cross-reference streams, of metadata streams when the handler
// keeps metadata in clear, and of streams whose /Crypt filter names Identity.
// Stream dictionaries, /Length included, are otherwise unchanged.
Object crypt_object(const Object& object, const crypt::SecurityHandler& handler,
                    std::uint32_t number, std::uint16_t generation, crypt::Direction direction);

}  // namespace kv::cos
