// Stand-in until object-level encryption lands: refuses rather than write
// plaintext where ciphertext is due.
#include <cstdlib>

#include "cos/object_crypt.h"

namespace kv::cos {

Object crypt_object(const Object&, const crypt::SecurityHandler&, std::uint32_t, std::uint16_t, crypt::Direction) {
  std::abort();
}

}  // namespace kv::cos
