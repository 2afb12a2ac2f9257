#include "crypt/primitives.h"

#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/params.h>
#include <openssl/provider.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <mutex>

namespace kv::crypt {
namespace {

// The primitives only fail when OpenSSL cannot allocate, which is fatal here as
// everywhere else.
[[noreturn]] void fatal_crypto_failure() {
    std::abort();
}

void check(int ok) {
    if (ok != 1) fatal_crypto_failure();
}

// Algorithms fetched once per process. RC4 lives in OpenSSL's legacy provider;
// loading any provider explicitly stops the default one from loading by
// itself, so both are loaded together.
struct Algorithms {
    EVP_MD* md5 = nullptr;
    EVP_MD* sha256 = nullptr;
    EVP_MD* sha384 = nullptr;
    EVP_MD* sha512 = nullptr;
    EVP_CIPHER* aes128_cbc = nullptr;
    EVP_CIPHER* aes256_cbc = nullptr;
    EVP_CIPHER* rc4 = nullptr;  // null when the legacy provider is missing
    EVP_MAC* siphash = nullptr;
};

const Algorithms& algorithms() {
    static const Algorithms algs = [] {
        OSSL_PROVIDER_load(nullptr, "legacy");
        if (OSSL_PROVIDER_load(nullptr, "default") == nullptr) fatal_crypto_failure();
        Algorithms a;
        a.md5 = EVP_MD_fetch(nullptr, "MD5", nullptr);
        a.sha256 = EVP_MD_fetch(nullptr, "SHA256", nullptr);
        a.sha384 = EVP_MD_fetch(nullptr, "SHA384", nullptr);
        a.sha512 = EVP_MD_fetch(nullptr, "SHA512", nullptr);
        a.aes128_cbc = EVP_CIPHER_fetch(nullptr, "AES-128-CBC", nullptr);
        a.aes256_cbc = EVP_CIPHER_fetch(nullptr, "AES-256-CBC", nullptr);
        a.rc4 = EVP_CIPHER_fetch(nullptr, "RC4", nullptr);
        a.siphash = EVP_MAC_fetch(nullptr, "SIPHASH", nullptr);
        if (!a.md5 || !a.sha256 || !a.sha384 || !a.sha512 || !a.aes128_cbc || !a.aes256_cbc ||
            !a.siphash) {
            fatal_crypto_failure();
        }
        return a;
    }();
    return algs;
}

struct MdCtxFree {
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};
struct CipherCtxFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
struct MacCtxFree {
    void operator()(EVP_MAC_CTX* c) const { EVP_MAC_CTX_free(c); }
};

Bytes digest(const EVP_MD* md, std::initializer_list<ByteView> parts) {
    std::unique_ptr<EVP_MD_CTX, MdCtxFree> ctx(EVP_MD_CTX_new());
    if (!ctx) fatal_crypto_failure();
    check(EVP_DigestInit_ex2(ctx.get(), md, nullptr));
    for (ByteView part : parts) check(EVP_DigestUpdate(ctx.get(), part.data(), part.size()));
    Bytes out(static_cast<std::size_t>(EVP_MD_get_size(md)));
    unsigned int len = 0;
    check(EVP_DigestFinal_ex(ctx.get(), out.data(), &len));
    out.resize(len);
    return out;
}

Bytes run_cipher(const EVP_CIPHER* cipher, ByteView key, ByteView iv, ByteView data, bool encrypt) {
    std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree> ctx(EVP_CIPHER_CTX_new());
    if (!ctx) fatal_crypto_failure();
    const int enc = encrypt ? 1 : 0;
    check(EVP_CipherInit_ex2(ctx.get(), cipher, nullptr, nullptr, enc, nullptr));
    check(EVP_CIPHER_CTX_set_key_length(ctx.get(), static_cast<int>(key.size())));
    check(EVP_CIPHER_CTX_set_padding(ctx.get(), 0));
    check(EVP_CipherInit_ex2(ctx.get(), nullptr, key.data(), iv.empty() ? nullptr : iv.data(), enc,
                             nullptr));
    Bytes out(data.size() + kAesBlock);
    int written = 0;
    int total = 0;
    // EVP_CipherUpdate takes an int length; feed large inputs in slices.
    constexpr std::size_t kSlice = std::size_t{1} << 30;
    for (std::size_t pos = 0; pos < data.size(); pos += kSlice) {
        const std::size_t n = std::min(kSlice, data.size() - pos);
        check(EVP_CipherUpdate(ctx.get(), out.data() + total, &written, data.data() + pos,
                               static_cast<int>(n)));
        total += written;
    }
    check(EVP_CipherFinal_ex(ctx.get(), out.data() + total, &written));
    total += written;
    out.resize(static_cast<std::size_t>(total));
    return out;
}

// The textbook RC4, used only when OpenSSL was built without its legacy
// provider, so that encryption never silently degrades to plain text.
Bytes rc4_builtin(ByteView key, ByteView data) {
    std::array<std::uint8_t, 256> s{};
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = static_cast<std::uint8_t>(i);
    std::uint8_t j = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        j = static_cast<std::uint8_t>(j + s[i] + key[i % key.size()]);
        std::swap(s[i], s[j]);
    }
    Bytes out(data.size());
    std::uint8_t x = 0;
    std::uint8_t y = 0;
    for (std::size_t k = 0; k < data.size(); ++k) {
        x = static_cast<std::uint8_t>(x + 1);
        y = static_cast<std::uint8_t>(y + s[x]);
        std::swap(s[x], s[y]);
        out[k] = data[k] ^ s[static_cast<std::uint8_t>(s[x] + s[y])];
    }
    return out;
}

// RC4 keys longer than this are legal but never produced by the handler;
// the bound keeps OpenSSL's key-length setter within its range.
constexpr std::size_t kMaxRc4Key = 256;

}  // namespace

Md5Digest md5(std::initializer_list<ByteView> parts) {
    const Bytes d = digest(algorithms().md5, parts);
    Md5Digest out{};
    std::copy_n(d.begin(), out.size(), out.begin());
    return out;
}

Bytes sha256(std::initializer_list<ByteView> parts) {
    return digest(algorithms().sha256, parts);
}
Bytes sha384(std::initializer_list<ByteView> parts) {
    return digest(algorithms().sha384, parts);
}
Bytes sha512(std::initializer_list<ByteView> parts) {
    return digest(algorithms().sha512, parts);
}

Bytes rc4(ByteView key, ByteView data) {
    if (key.empty()) return Bytes(data.begin(), data.end());
    if (data.empty()) return {};
    const Algorithms& a = algorithms();
    if (a.rc4 == nullptr || key.size() > kMaxRc4Key) return rc4_builtin(key, data);
    return run_cipher(a.rc4, key, {}, data, true);
}

Bytes aes_cbc_encrypt(ByteView key, ByteView iv, ByteView data) {
    const Algorithms& a = algorithms();
    return run_cipher(key.size() == 32 ? a.aes256_cbc : a.aes128_cbc, key, iv, data, true);
}

Bytes aes_cbc_decrypt(ByteView key, ByteView iv, ByteView data) {
    const Algorithms& a = algorithms();
    return run_cipher(key.size() == 32 ? a.aes256_cbc : a.aes128_cbc, key, iv, data, false);
}

std::uint64_t siphash13(const std::array<std::uint8_t, 16>& key, ByteView data) {
    std::unique_ptr<EVP_MAC_CTX, MacCtxFree> ctx(EVP_MAC_CTX_new(algorithms().siphash));
    if (!ctx) fatal_crypto_failure();
    unsigned int c_rounds = 1;
    unsigned int d_rounds = 3;
    std::size_t size = 8;
    const OSSL_PARAM params[] = {
        OSSL_PARAM_construct_size_t(OSSL_MAC_PARAM_SIZE, &size),
        OSSL_PARAM_construct_uint(OSSL_MAC_PARAM_C_ROUNDS, &c_rounds),
        OSSL_PARAM_construct_uint(OSSL_MAC_PARAM_D_ROUNDS, &d_rounds),
        OSSL_PARAM_construct_end(),
    };
    check(EVP_MAC_init(ctx.get(), key.data(), key.size(), params));
    check(EVP_MAC_update(ctx.get(), data.data(), data.size()));
    std::array<std::uint8_t, 8> out{};
    std::size_t len = 0;
    check(EVP_MAC_final(ctx.get(), out.data(), &len, out.size()));
    // OpenSSL writes the 64-bit result low-order byte first.
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < out.size(); ++i) value |= std::uint64_t{out[i]} << (8 * i);
    return value;
}

}  // namespace kv::crypt
