#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tl/expected.hpp>
#include <vector>

#include "crypt/bytes.h"
#include "crypt/error.h"

namespace kv::crypt {

// How a crypt filter transforms strings and streams.
enum class CryptMethod : std::uint8_t {
    Identity = 0,  // data passes unchanged
    Rc4 = 1,
    AesV2 = 2,  // AES-128
    AesV3 = 3,  // AES-256
};

// The method named by a crypt filter's /CFM: /V2, /AESV2 and /AESV3 are known,
// anything else (including /None) leaves data as it is.
CryptMethod crypt_method_from_cfm(std::string_view cfm);

struct CryptFilterEntry {
    Bytes name;  // the key under /CF
    CryptMethod method = CryptMethod::Identity;

    friend bool operator==(const CryptFilterEntry&, const CryptFilterEntry&) = default;
};

inline constexpr std::string_view kIdentityFilter = "Identity";

// The values of an /Encrypt dictionary, as plain values.
struct EncryptionDictionary {
    Bytes filter;
    Bytes o;
    Bytes u;
    Bytes oe;
    Bytes ue;
    Bytes perms;
    std::vector<CryptFilterEntry> crypt_filters;
    Bytes stm_f = to_bytes(kIdentityFilter);
    Bytes str_f = to_bytes(kIdentityFilter);
    Bytes eff;
    std::int64_t v = 0;
    std::int64_t r = 0;
    std::int64_t length = 40;  // key length in bits
    std::int32_t p = -1;
    bool encrypt_metadata = true;

    friend bool operator==(const EncryptionDictionary&, const EncryptionDictionary&) = default;
};

// What a string or stream is, for choosing its crypt filter.
struct CryptTarget {
    enum class Kind { StreamData, EmbeddedFile, Named, StringData };

    static CryptTarget stream_data() { return {Kind::StreamData, {}}; }
    static CryptTarget embedded_file() { return {Kind::EmbeddedFile, {}}; }
    static CryptTarget string_data() { return {Kind::StringData, {}}; }
    // A stream whose /Crypt filter names its crypt filter with /Name.
    static CryptTarget named(Bytes filter_name) { return {Kind::Named, std::move(filter_name)}; }

    Kind kind;
    Bytes name;  // only for Named
};

enum class Direction { Encrypt, Decrypt };

// The four kinds of password protection that can be set up.
enum class EncryptionMethod : std::uint8_t {
    Rc4_40 = 0,
    Rc4_128 = 1,
    Aes128 = 2,
    Aes256 = 3,
};

inline constexpr std::size_t kSeedSize = 32;
using Seed = std::array<std::uint8_t, kSeedSize>;

struct EncryptionSettings {
    // Unpredictable bytes from the caller: the AES-256 file key and salts, and a
    // new file identifier, are derived from them.
    Seed seed{};
    std::string user_password;     // UTF-8; empty opens without a password
    std::string owner_password;    // UTF-8; empty means the user password serves as owner
    std::int32_t permissions = 0;  // /P layout
    EncryptionMethod method = EncryptionMethod::Aes256;
    bool encrypt_metadata = true;  // honoured for the AES methods only
};

// The standard security handler of one document. Built once and then shared
// read-only between threads; replaced as a whole, never changed in place.
struct SecurityHandler {
    EncryptionDictionary dictionary;
    Bytes file_key;
    // The user password as it went into the key computation, when known
    // (revisions 2 to 4 opened with the owner password, or set up here).
    std::optional<Bytes> user_password;
    // True when opened with the user password only: the permissions in /P apply.
    bool restricted = false;

    // Tests a password (absent means the empty one) against the dictionary:
    // first as owner, then as user.
    static tl::expected<SecurityHandler, CryptError> open(const EncryptionDictionary& dictionary,
                                                          ByteView first_id,
                                                          std::optional<std::string_view> password);

    // Gains owner rights for the same file key with another password.
    tl::expected<SecurityHandler, CryptError> unlock_owner(ByteView first_id,
                                                           std::string_view password) const;

    // A new handler for the given settings, with every value to be written.
    static tl::expected<SecurityHandler, CryptError> create(const EncryptionSettings& settings,
                                                            ByteView first_id);

    CryptMethod method_for(const CryptTarget& target) const;
};

}  // namespace kv::crypt
