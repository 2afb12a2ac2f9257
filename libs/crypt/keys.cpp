#include "crypt/keys.h"

#include <algorithm>
#include <array>

#include "crypt/password.h"
#include "crypt/primitives.h"

namespace kv::crypt {
namespace {

constexpr std::size_t kR6HashSize = 32;
constexpr std::size_t kR6CheckSize = 48;  // /O and /U: hash, validation salt, key salt
constexpr std::size_t kR6EncryptedKeySize = 32;
constexpr std::size_t kSaltSize = 8;
// Key stretching of revision 6: at least this many rounds; afterwards the last
// byte of a round's output decides, which ends the loop by round 255 + 32.
constexpr int kR6MinRounds = 64;
constexpr int kMd5Rounds = 50;

std::array<std::uint8_t, 4> le32(std::uint32_t v) {
    return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
            static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)};
}

ByteView head(ByteView b, std::size_t n) {
    return b.first(std::min(n, b.size()));
}

Bytes xor_key(ByteView key, std::uint8_t i) {
    Bytes k(key.begin(), key.end());
    for (auto& b : k) b ^= i;
    return k;
}

}  // namespace

std::size_t key_length_bytes(const EncryptionDictionary& dict) {
    if (dict.r == 2) return 5;
    return static_cast<std::size_t>(std::clamp<std::int64_t>(dict.length, 40, 128) / 8);
}

Bytes compute_file_key(const EncryptionDictionary& dict, ByteView first_id, ByteView password) {
    const std::size_t n = key_length_bytes(dict);
    const auto padded = pad_password(password);
    const auto p = le32(static_cast<std::uint32_t>(dict.p));
    static constexpr std::array<std::uint8_t, 4> kNoMetadata = {0xFF, 0xFF, 0xFF, 0xFF};
    const bool skip_metadata = dict.r >= 4 && !dict.encrypt_metadata;
    Md5Digest d = md5({padded, head(dict.o, 32), p, first_id,
                       skip_metadata ? ByteView(kNoMetadata) : ByteView()});
    if (dict.r >= 3) {
        for (int i = 0; i < kMd5Rounds; ++i) d = md5({ByteView(d).first(n)});
    }
    return Bytes(d.begin(), d.begin() + static_cast<std::ptrdiff_t>(n));
}

Bytes owner_rc4_key(const EncryptionDictionary& dict, ByteView owner_password) {
    const std::size_t n = key_length_bytes(dict);
    Md5Digest d = md5({pad_password(owner_password)});
    if (dict.r >= 3) {
        for (int i = 0; i < kMd5Rounds; ++i) d = md5({d});
    }
    return Bytes(d.begin(), d.begin() + static_cast<std::ptrdiff_t>(n));
}

Bytes rc4_twenty_rounds(ByteView key, ByteView data, Direction direction) {
    Bytes out(data.begin(), data.end());
    for (int step = 0; step < 20; ++step) {
        const int i = direction == Direction::Encrypt ? step : 19 - step;
        out = rc4(xor_key(key, static_cast<std::uint8_t>(i)), out);
    }
    return out;
}

Bytes compute_u(const EncryptionDictionary& dict, ByteView first_id, ByteView file_key) {
    if (dict.r == 2) return rc4(file_key, kPasswordPadding);
    const Md5Digest d = md5({kPasswordPadding, first_id});
    Bytes u = rc4_twenty_rounds(file_key, d, Direction::Encrypt);
    u.resize(32, 0);
    return u;
}

std::optional<Bytes> check_user_password(const EncryptionDictionary& dict, ByteView first_id,
                                         ByteView password) {
    Bytes key = compute_file_key(dict, first_id, password);
    const Bytes u = compute_u(dict, first_id, key);
    const std::size_t compared = dict.r == 2 ? 32 : 16;
    if (dict.u.size() < compared) return std::nullopt;
    if (!std::equal(u.begin(), u.begin() + static_cast<std::ptrdiff_t>(compared), dict.u.begin())) {
        return std::nullopt;
    }
    return key;
}

std::optional<Bytes> check_user_password_lenient(const EncryptionDictionary& dict,
                                                 ByteView first_id, ByteView password) {
    if (auto key = check_user_password(dict, first_id, password)) return key;
    if (dict.r >= 4 && !dict.encrypt_metadata) {
        EncryptionDictionary with_metadata = dict;
        with_metadata.encrypt_metadata = true;
        return check_user_password(with_metadata, first_id, password);
    }
    return std::nullopt;
}

Bytes hash_r6(ByteView password, ByteView salt, ByteView extra, std::int64_t revision) {
    Bytes k = sha256({password, salt, extra});
    if (revision == 5) return k;
    Bytes k1;
    Bytes e;
    for (int round = 1;; ++round) {
        k1.clear();
        k1.reserve(64 * (password.size() + k.size() + extra.size()));
        for (int i = 0; i < 64; ++i) {
            k1.insert(k1.end(), password.begin(), password.end());
            k1.insert(k1.end(), k.begin(), k.end());
            k1.insert(k1.end(), extra.begin(), extra.end());
        }
        e = aes_cbc_encrypt(ByteView(k).first(16), ByteView(k).subspan(16, 16), k1);
        unsigned sum = 0;
        for (std::size_t i = 0; i < 16; ++i) sum += e[i];
        switch (sum % 3) {
            case 0:
                k = sha256({e});
                break;
            case 1:
                k = sha384({e});
                break;
            default:
                k = sha512({e});
                break;
        }
        if (round >= kR6MinRounds && e.back() <= round - 32) break;
    }
    k.resize(kR6HashSize);
    return k;
}

tl::expected<std::optional<Bytes>, CryptError> check_password_r6(const EncryptionDictionary& dict,
                                                                 ByteView password,
                                                                 PasswordRole role) {
    if (dict.u.size() < kR6CheckSize || dict.o.size() < kR6CheckSize) {
        return tl::make_unexpected(CryptError::malformed("/O and /U must be 48 bytes for R5/R6"));
    }
    const bool owner = role == PasswordRole::Owner;
    const ByteView check = owner ? ByteView(dict.o) : ByteView(dict.u);
    const ByteView extra = owner ? ByteView(dict.u).first(kR6CheckSize) : ByteView();
    const Bytes hash = hash_r6(password, check.subspan(32, kSaltSize), extra, dict.r);
    if (!std::equal(hash.begin(), hash.end(), check.begin())) return std::optional<Bytes>();

    const Bytes& encrypted = owner ? dict.oe : dict.ue;
    if (encrypted.size() < kR6EncryptedKeySize) {
        return tl::make_unexpected(CryptError::malformed("/OE or /UE must be 32 bytes"));
    }
    const Bytes key_hash = hash_r6(password, check.subspan(40, kSaltSize), extra, dict.r);
    static constexpr std::array<std::uint8_t, 16> kZeroIv{};
    return std::optional<Bytes>(
        aes_cbc_decrypt(key_hash, kZeroIv, ByteView(encrypted).first(kR6EncryptedKeySize)));
}

}  // namespace kv::crypt
