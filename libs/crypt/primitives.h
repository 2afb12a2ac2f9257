#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>

#include "crypt/bytes.h"

// Thin wrappers over the platform's digests and ciphers, shaped for the
// security handler: every input is a list of byte ranges taken in order.
namespace kv::crypt {

using Md5Digest = std::array<std::uint8_t, 16>;

Md5Digest md5(std::initializer_list<ByteView> parts);
Bytes sha256(std::initializer_list<ByteView> parts);
Bytes sha384(std::initializer_list<ByteView> parts);
Bytes sha512(std::initializer_list<ByteView> parts);

// RC4; encryption and decryption are the same operation. An empty key copies
// the data unchanged.
Bytes rc4(ByteView key, ByteView data);

// AES in CBC mode without padding. The key must be 16 or 32 bytes, the IV 16
// bytes and the data a whole number of blocks.
Bytes aes_cbc_encrypt(ByteView key, ByteView iv, ByteView data);
Bytes aes_cbc_decrypt(ByteView key, ByteView iv, ByteView data);

// SipHash-1-3 under a 128-bit key, as the 64-bit value of the algorithm.
std::uint64_t siphash13(const std::array<std::uint8_t, 16>& key, ByteView data);

inline constexpr std::size_t kAesBlock = 16;

}  // namespace kv::crypt
