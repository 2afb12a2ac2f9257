#pragma once

#include <cstdint>

#include "crypt/bytes.h"
#include "crypt/records.h"

// Encryption of the strings and streams of one indirect object.
namespace kv::crypt {

// The key for one object: the file key itself for AES-256, otherwise derived
// from the file key and the object's number and generation.
Bytes object_key(ByteView file_key, CryptMethod method, std::uint32_t number,
                 std::uint16_t generation);

// Encrypts or decrypts one string or stream body. Never fails: AES data too
// short to hold its IV decrypts to nothing, and a damaged padding is kept.
Bytes crypt_bytes(ByteView file_key, CryptMethod method, std::uint32_t number,
                  std::uint16_t generation, ByteView data, Direction direction);

}  // namespace kv::crypt
