#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "crypt/bytes.h"
#include "crypt/records.h"

// Building blocks for giving a document new password protection.
namespace kv::crypt {

inline constexpr std::size_t kFileIdSize = 16;
using FileId = std::array<std::uint8_t, kFileIdSize>;

// 32 bytes from the system's cryptographic random source, or none when it
// cannot deliver them (a seed must never be guessable).
std::optional<Seed> random_seed();

// The first n (at most 32) bytes derived from the seed for one purpose.
Bytes derive_bytes(const Seed& seed, std::string_view label, std::size_t n);

// A new file identifier made from the seed: the same seed gives the same id.
FileId new_file_identifier(const Seed& seed);

// /V, /R and /Length written for each method.
struct MethodParameters {
    std::int64_t v;
    std::int64_t r;
    std::int64_t length;
};
MethodParameters method_parameters(EncryptionMethod method);

// The /P value for the permissions a user chose: only the bits a user may
// grant are taken; the reserved bits are set as the format requires.
std::int32_t permissions_value(std::int32_t permissions);

}  // namespace kv::crypt
