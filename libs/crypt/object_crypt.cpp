#include "crypt/object_crypt.h"

#include <algorithm>
#include <array>

#include "crypt/primitives.h"

namespace kv::crypt {
namespace {

constexpr std::size_t kMaxObjectKey = 16;
constexpr std::array<std::uint8_t, 4> kAesSalt = {'s', 'A', 'l', 'T'};

// AES key size follows the key: 32 bytes or more select AES-256, anything
// shorter AES-128 (zero-extended to 16 bytes).
Bytes aes_key(ByteView key) {
    if (key.size() >= 32) return Bytes(key.begin(), key.begin() + 32);
    Bytes k(kMaxObjectKey, 0);
    std::copy_n(key.begin(), std::min(key.size(), kMaxObjectKey), k.begin());
    return k;
}

Bytes aes_encrypt(ByteView key, std::uint32_t number, std::uint16_t generation, ByteView data) {
    const std::array<std::uint8_t, 4> num = {
        static_cast<std::uint8_t>(number), static_cast<std::uint8_t>(number >> 8),
        static_cast<std::uint8_t>(number >> 16), static_cast<std::uint8_t>(number >> 24)};
    const std::array<std::uint8_t, 2> gen = {static_cast<std::uint8_t>(generation),
                                             static_cast<std::uint8_t>(generation >> 8)};
    // The IV is derived from the key, the object and the data, so that saving
    // the same document twice gives the same bytes.
    const Bytes digest = sha256({key, num, gen, data});
    const ByteView iv = ByteView(digest).first(kAesBlock);

    const std::size_t pad = kAesBlock - data.size() % kAesBlock;
    Bytes padded(data.begin(), data.end());
    padded.insert(padded.end(), pad, static_cast<std::uint8_t>(pad));

    Bytes out(iv.begin(), iv.end());
    const Bytes cipher = aes_cbc_encrypt(aes_key(key), iv, padded);
    out.insert(out.end(), cipher.begin(), cipher.end());
    return out;
}

Bytes aes_decrypt(ByteView key, ByteView data) {
    if (data.size() < kAesBlock) return {};
    const ByteView iv = data.first(kAesBlock);
    ByteView body = data.subspan(kAesBlock);
    body = body.first(body.size() - body.size() % kAesBlock);
    Bytes plain = aes_cbc_decrypt(aes_key(key), iv, body);
    if (!plain.empty()) {
        const std::uint8_t w = plain.back();
        if (w >= 1 && w <= kAesBlock && plain.size() >= w &&
            std::all_of(plain.end() - w, plain.end(), [w](std::uint8_t b) { return b == w; })) {
            plain.resize(plain.size() - w);
        }
    }
    return plain;
}

}  // namespace

Bytes object_key(ByteView file_key, CryptMethod method, std::uint32_t number,
                 std::uint16_t generation) {
    if (method == CryptMethod::AesV3) return Bytes(file_key.begin(), file_key.end());
    const std::array<std::uint8_t, 5> id = {
        static_cast<std::uint8_t>(number), static_cast<std::uint8_t>(number >> 8),
        static_cast<std::uint8_t>(number >> 16), static_cast<std::uint8_t>(generation),
        static_cast<std::uint8_t>(generation >> 8)};
    const Md5Digest d =
        md5({file_key, id, method == CryptMethod::AesV2 ? ByteView(kAesSalt) : ByteView()});
    const std::size_t n = std::min(file_key.size() + 5, kMaxObjectKey);
    return Bytes(d.begin(), d.begin() + static_cast<std::ptrdiff_t>(n));
}

Bytes crypt_bytes(ByteView file_key, CryptMethod method, std::uint32_t number,
                  std::uint16_t generation, ByteView data, Direction direction) {
    switch (method) {
        case CryptMethod::Identity:
            break;
        case CryptMethod::Rc4:
            return rc4(object_key(file_key, method, number, generation), data);
        case CryptMethod::AesV2:
        case CryptMethod::AesV3: {
            const Bytes key = object_key(file_key, method, number, generation);
            return direction == Direction::Encrypt ? aes_encrypt(key, number, generation, data)
                                                   : aes_decrypt(key, data);
        }
    }
    return Bytes(data.begin(), data.end());
}

}  // namespace kv::crypt
