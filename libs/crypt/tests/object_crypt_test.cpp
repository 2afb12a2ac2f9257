#include "crypt/object_crypt.h"

#include <gtest/gtest.h>

#include <string>

#include "crypt/primitives.h"
#include "crypt/records.h"

namespace {

using namespace kv;

using crypt::Bytes;
using crypt::CryptMethod;
using crypt::Direction;

Bytes bytes(std::string_view s) {
    return crypt::to_bytes(s);
}

TEST(Rc4, KnownVectors) {
    EXPECT_EQ(crypt::rc4(bytes("Key"), bytes("Plaintext")),
              (Bytes{0xBB, 0xF3, 0x16, 0xE8, 0xD9, 0x40, 0xAF, 0x0A, 0xD3}));
    EXPECT_EQ(crypt::rc4(bytes("Wiki"), bytes("pedia")), (Bytes{0x10, 0x21, 0xBF, 0x04, 0x20}));
    EXPECT_EQ(crypt::rc4({}, bytes("same")), bytes("same"));
}

TEST(Rc4, KeysBeyond256BytesUseOnlyTheirFirst256) {
    // The key schedule reads 256 key bytes, so both keys give one stream; the
    // longer one goes through the built-in cipher, the shorter through OpenSSL.
    Bytes key(300);
    for (std::size_t i = 0; i < key.size(); ++i) key[i] = static_cast<std::uint8_t>(i * 31 + 7);
    const Bytes data(64, 0);
    EXPECT_EQ(crypt::rc4(key, data), crypt::rc4(crypt::ByteView(key).first(256), data));
}

struct MethodCase {
    const char* name;
    CryptMethod method;
    std::size_t key_size;
};

constexpr MethodCase kMethods[] = {
    {"identity", CryptMethod::Identity, 16}, {"rc4_40", CryptMethod::Rc4, 5},
    {"rc4_128", CryptMethod::Rc4, 16},       {"aes128", CryptMethod::AesV2, 16},
    {"aes256", CryptMethod::AesV3, 32},
};

TEST(CryptBytes, RoundTripsEveryMethodAndLength) {
    for (const MethodCase& m : kMethods) {
        const Bytes key(m.key_size, 0x5A);
        for (std::size_t len : {0, 1, 15, 16, 17, 1000}) {
            Bytes plain(len);
            for (std::size_t i = 0; i < len; ++i) plain[i] = static_cast<std::uint8_t>(i * 7);
            const Bytes enc = crypt::crypt_bytes(key, m.method, 12, 3, plain, Direction::Encrypt);
            if (m.method == CryptMethod::AesV2 || m.method == CryptMethod::AesV3) {
                // IV, then the data padded to the next whole block.
                EXPECT_EQ(enc.size(), 16 + (len / 16 + 1) * 16) << m.name << " " << len;
            } else {
                EXPECT_EQ(enc.size(), len);
            }
            if (m.method != CryptMethod::Identity && len > 0) {
                EXPECT_NE(enc, plain) << m.name;
            }
            EXPECT_EQ(crypt::crypt_bytes(key, m.method, 12, 3, enc, Direction::Decrypt), plain)
                << m.name << " " << len;
        }
    }
}

TEST(CryptBytes, AesOutputDependsOnObjectButIsRepeatable) {
    const Bytes key(16, 1);
    const Bytes plain = bytes("the same string");
    const auto enc = [&](std::uint32_t num) {
        return crypt::crypt_bytes(key, CryptMethod::AesV2, num, 0, plain, Direction::Encrypt);
    };
    EXPECT_EQ(enc(7), enc(7));
    EXPECT_NE(enc(7), enc(8));
}

// Hand-made AES data: an IV and raw CBC blocks, so the padding can be damaged.
Bytes raw_aes(const Bytes& object_key, const Bytes& plain_blocks) {
    const Bytes iv(16, 0x11);
    Bytes out = iv;
    const Bytes c = crypt::aes_cbc_encrypt(object_key, iv, plain_blocks);
    out.insert(out.end(), c.begin(), c.end());
    return out;
}

TEST(CryptBytes, AesDecryptionToleratesDamage) {
    const Bytes file_key(32, 9);
    const Bytes key = crypt::object_key(file_key, CryptMethod::AesV3, 4, 0);
    const auto decrypt = [&](const Bytes& data) {
        return crypt::crypt_bytes(file_key, CryptMethod::AesV3, 4, 0, data, Direction::Decrypt);
    };
    // Too short to hold an IV.
    EXPECT_TRUE(decrypt(Bytes(10, 0xAB)).empty());

    Bytes block(16, 'x');
    for (std::uint8_t last : {0, 17, 3}) {
        block.back() = last;  // 0 and 17 are never padding; 3 lacks two more 3s
        EXPECT_EQ(decrypt(raw_aes(key, block)), block) << int(last);
    }

    // A trailing part shorter than a block is ignored.
    Bytes data = raw_aes(key, Bytes(16, 'y'));
    data.insert(data.end(), {1, 2, 3, 4});
    EXPECT_EQ(decrypt(data), Bytes(16, 'y'));

    Bytes padded(16, 'z');
    std::fill(padded.end() - 4, padded.end(), 4);
    EXPECT_EQ(decrypt(raw_aes(key, padded)), Bytes(12, 'z'));
}

TEST(ObjectKey, DependsOnMethodAndObject) {
    const Bytes file_key(5, 3);
    EXPECT_EQ(crypt::object_key(file_key, CryptMethod::Rc4, 1, 0).size(), 10u);
    EXPECT_EQ(crypt::object_key(Bytes(16, 3), CryptMethod::Rc4, 1, 0).size(), 16u);
    EXPECT_NE(crypt::object_key(file_key, CryptMethod::Rc4, 1, 0),
              crypt::object_key(file_key, CryptMethod::Rc4, 2, 0));
    EXPECT_NE(crypt::object_key(file_key, CryptMethod::Rc4, 1, 0),
              crypt::object_key(file_key, CryptMethod::Rc4, 1, 1));
    EXPECT_NE(crypt::object_key(file_key, CryptMethod::Rc4, 1, 0),
              crypt::object_key(file_key, CryptMethod::AesV2, 1, 0));
    const Bytes aes256_key(32, 4);
    EXPECT_EQ(crypt::object_key(aes256_key, CryptMethod::AesV3, 99, 2), aes256_key);
}

crypt::SecurityHandler handler_with(std::int64_t v, const char* stm_f, const char* str_f,
                                    const char* eff) {
    crypt::SecurityHandler h;
    h.dictionary.v = v;
    h.dictionary.stm_f = bytes(stm_f);
    h.dictionary.str_f = bytes(str_f);
    h.dictionary.eff = bytes(eff);
    h.dictionary.crypt_filters = {{bytes("StdCF"), CryptMethod::AesV2},
                                  {bytes("Plain"), crypt::crypt_method_from_cfm("None")}};
    return h;
}

TEST(MethodFor, ChoosesTheNamedCryptFilter) {
    using crypt::CryptTarget;
    struct Case {
        const char* name;
        crypt::SecurityHandler handler;
        CryptTarget target;
        CryptMethod expected;
    };
    const Case kCases[] = {
        {"v2 ignores crypt filters", handler_with(2, "StdCF", "StdCF", ""),
         CryptTarget::stream_data(), CryptMethod::Rc4},
        {"v2 strings", handler_with(2, "Identity", "Identity", ""), CryptTarget::string_data(),
         CryptMethod::Rc4},
        {"identity streams", handler_with(4, "Identity", "StdCF", ""), CryptTarget::stream_data(),
         CryptMethod::Identity},
        {"strings follow StrF", handler_with(4, "Identity", "StdCF", ""),
         CryptTarget::string_data(), CryptMethod::AesV2},
        {"empty name", handler_with(4, "", "StdCF", ""), CryptTarget::stream_data(),
         CryptMethod::Identity},
        {"unknown name", handler_with(4, "Nope", "StdCF", ""), CryptTarget::stream_data(),
         CryptMethod::Identity},
        {"embedded file via EFF", handler_with(4, "StdCF", "StdCF", "Plain"),
         CryptTarget::embedded_file(), CryptMethod::Identity},
        {"embedded file via StmF", handler_with(4, "StdCF", "StdCF", ""),
         CryptTarget::embedded_file(), CryptMethod::AesV2},
        {"named filter", handler_with(4, "Identity", "Identity", ""),
         CryptTarget::named(bytes("StdCF")), CryptMethod::AesV2},
        {"named identity", handler_with(4, "StdCF", "StdCF", ""),
         CryptTarget::named(bytes("Identity")), CryptMethod::Identity},
    };
    for (const Case& c : kCases) EXPECT_EQ(c.handler.method_for(c.target), c.expected) << c.name;
}

TEST(CryptMethodFromCfm, KnownNames) {
    EXPECT_EQ(crypt::crypt_method_from_cfm("V2"), CryptMethod::Rc4);
    EXPECT_EQ(crypt::crypt_method_from_cfm("AESV2"), CryptMethod::AesV2);
    EXPECT_EQ(crypt::crypt_method_from_cfm("AESV3"), CryptMethod::AesV3);
    EXPECT_EQ(crypt::crypt_method_from_cfm("None"), CryptMethod::Identity);
    EXPECT_EQ(crypt::crypt_method_from_cfm(""), CryptMethod::Identity);
}

}  // namespace
