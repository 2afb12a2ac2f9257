#include "crypt/setup.h"

#include <openssl/rand.h>

#include <algorithm>

#include "crypt/keys.h"
#include "crypt/password.h"
#include "crypt/primitives.h"

namespace kv::crypt {
namespace {

constexpr std::string_view kFileIdLabel = "orvane id";
constexpr std::string_view kStdCF = "StdCF";
constexpr std::size_t kR6KeySize = 32;

// Bits 3-6 and 9-12 (counted from 1) are the permissions a user can grant;
// bits 1-2 must be 0 and all the others 1.
constexpr std::uint32_t kUserSettableBits = 0xF3C;
constexpr std::uint32_t kFixedZeroOrSettable = 0xF3F;

std::array<std::uint8_t, 8> le64(std::uint64_t v) {
    std::array<std::uint8_t, 8> out{};
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<std::uint8_t>(v >> (8 * i));
    return out;
}

std::array<std::uint8_t, 4> le32(std::uint32_t v) {
    return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
            static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)};
}

Bytes concat(std::initializer_list<ByteView> parts) {
    Bytes out;
    for (ByteView p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

SecurityHandler create_r2_to_r4(EncryptionDictionary dict, ByteView first_id, const Bytes& user,
                                const Bytes& owner) {
    const Bytes key = owner_rc4_key(dict, owner);
    const auto padded_user = pad_password(user);
    dict.o = dict.r == 2 ? rc4(key, padded_user)
                         : rc4_twenty_rounds(key, padded_user, Direction::Encrypt);
    Bytes file_key = compute_file_key(dict, first_id, user);
    dict.u = compute_u(dict, first_id, file_key);
    return SecurityHandler{std::move(dict), std::move(file_key), user, false};
}

SecurityHandler create_r6(EncryptionDictionary dict, const Seed& seed, const Bytes& user,
                          const Bytes& owner) {
    Bytes file_key = derive_bytes(seed, "file key", kR6KeySize);
    const Bytes salts = derive_bytes(seed, "salts", 32);
    const ByteView user_validation = ByteView(salts).subspan(0, 8);
    const ByteView user_key_salt = ByteView(salts).subspan(8, 8);
    const ByteView owner_validation = ByteView(salts).subspan(16, 8);
    const ByteView owner_key_salt = ByteView(salts).subspan(24, 8);
    static constexpr std::array<std::uint8_t, kAesBlock> kZeroIv{};

    dict.u = concat({hash_r6(user, user_validation, {}, 6), user_validation, user_key_salt});
    dict.ue = aes_cbc_encrypt(hash_r6(user, user_key_salt, {}, 6), kZeroIv, file_key);
    dict.o =
        concat({hash_r6(owner, owner_validation, dict.u, 6), owner_validation, owner_key_salt});
    dict.oe = aes_cbc_encrypt(hash_r6(owner, owner_key_salt, dict.u, 6), kZeroIv, file_key);

    static constexpr std::array<std::uint8_t, 4> kAllOnes = {0xFF, 0xFF, 0xFF, 0xFF};
    const std::array<std::uint8_t, 4> marker = {
        static_cast<std::uint8_t>(dict.encrypt_metadata ? 'T' : 'F'), 'a', 'd', 'b'};
    const Bytes block = concat({le32(static_cast<std::uint32_t>(dict.p)), kAllOnes, marker,
                                derive_bytes(seed, "perms", 4)});
    dict.perms = aes_cbc_encrypt(file_key, kZeroIv, block);
    return SecurityHandler{std::move(dict), std::move(file_key), std::nullopt, false};
}

}  // namespace

std::optional<Seed> random_seed() {
    Seed seed{};
    if (RAND_bytes(seed.data(), static_cast<int>(seed.size())) != 1) return std::nullopt;
    return seed;
}

Bytes derive_bytes(const Seed& seed, std::string_view label, std::size_t n) {
    static constexpr std::array<std::uint8_t, 4> kZero{};
    Bytes d = sha256({seed, as_bytes(label), kZero});
    d.resize(std::min(n, d.size()));
    return d;
}

FileId new_file_identifier(const Seed& seed) {
    static constexpr std::array<std::uint8_t, 16> kZeroKey{};
    FileId id{};
    for (std::uint8_t k = 0; k < 2; ++k) {
        const std::array<std::uint8_t, 1> which = {k};
        const Bytes input = concat(
            {le64(seed.size()), seed, which, le64(kFileIdLabel.size()), as_bytes(kFileIdLabel)});
        const std::uint64_t h = siphash13(kZeroKey, input);
        for (std::size_t i = 0; i < 8; ++i)
            id[k * 8 + i] = static_cast<std::uint8_t>(h >> (56 - 8 * i));
    }
    return id;
}

MethodParameters method_parameters(EncryptionMethod method) {
    switch (method) {
        case EncryptionMethod::Rc4_40:
            return {1, 2, 40};
        case EncryptionMethod::Rc4_128:
            return {2, 3, 128};
        case EncryptionMethod::Aes128:
            return {4, 4, 128};
        case EncryptionMethod::Aes256:
            return {5, 6, 256};
    }
    return {5, 6, 256};
}

std::int32_t permissions_value(std::int32_t permissions) {
    const std::uint32_t bits =
        (static_cast<std::uint32_t>(permissions) & kUserSettableBits) | ~kFixedZeroOrSettable;
    return static_cast<std::int32_t>(bits);
}

tl::expected<SecurityHandler, CryptError> SecurityHandler::create(
    const EncryptionSettings& settings, ByteView first_id) {
    const MethodParameters params = method_parameters(settings.method);
    const bool aes =
        settings.method == EncryptionMethod::Aes128 || settings.method == EncryptionMethod::Aes256;
    EncryptionDictionary dict;
    dict.filter = to_bytes("Standard");
    dict.v = params.v;
    dict.r = params.r;
    dict.length = params.length;
    if (aes) {
        dict.crypt_filters.push_back({to_bytes(kStdCF), settings.method == EncryptionMethod::Aes128
                                                            ? CryptMethod::AesV2
                                                            : CryptMethod::AesV3});
        dict.stm_f = to_bytes(kStdCF);
        dict.str_f = to_bytes(kStdCF);
    } else {
        dict.stm_f.clear();
        dict.str_f.clear();
    }
    dict.p = permissions_value(settings.permissions);
    dict.encrypt_metadata = aes ? settings.encrypt_metadata : true;

    const bool r6 = settings.method == EncryptionMethod::Aes256;
    const auto prepare = [r6](std::string_view text) {
        return r6 ? saslprep_password(text) : to_pdfdoc_password(text);
    };
    const Bytes user = prepare(settings.user_password);
    const Bytes owner = settings.owner_password.empty() ? user : prepare(settings.owner_password);
    if (r6) return create_r6(std::move(dict), settings.seed, user, owner);
    return create_r2_to_r4(std::move(dict), first_id, user, owner);
}

}  // namespace kv::crypt
