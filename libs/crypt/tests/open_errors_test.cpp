// What opening refuses, and the damaged dictionaries it still reads.

#include <gtest/gtest.h>

#include "crypt/records.h"

namespace {

using namespace kv;

using crypt::CryptError;
using crypt::SecurityHandler;

const crypt::Bytes kId = crypt::to_bytes("file-id");

crypt::EncryptionDictionary created(crypt::EncryptionMethod method, bool encrypt_metadata = true,
                                    const char* user = "user") {
    crypt::EncryptionSettings s;
    s.user_password = user;
    s.owner_password = "owner";
    s.method = method;
    s.encrypt_metadata = encrypt_metadata;
    return SecurityHandler::create(s, kId)->dictionary;
}

TEST(OpenErrors, UnsupportedHandlersAndRevisions) {
    auto dict = created(crypt::EncryptionMethod::Aes128);
    dict.filter = crypt::to_bytes("FooHandler");
    auto err = SecurityHandler::open(dict, kId, "user").error();
    EXPECT_EQ(err, CryptError::unsupported("/Filter /FooHandler"));
    EXPECT_EQ(err.message(), "unsupported security handler: /Filter /FooHandler");

    dict.filter = crypt::to_bytes("Bad\xFFName");
    EXPECT_EQ(SecurityHandler::open(dict, kId, "user").error().text(), "/Filter /Bad\uFFFDName");

    dict.filter.clear();  // an absent /Filter means the standard handler
    EXPECT_TRUE(SecurityHandler::open(dict, kId, "user"));

    for (std::int64_t r : {0, 1, 7}) {
        dict.r = r;
        EXPECT_EQ(SecurityHandler::open(dict, kId, "user").error(),
                  CryptError::unsupported("revision " + std::to_string(r)));
    }
    EXPECT_EQ(CryptError::wrong_password().message(), "the password is incorrect");
}

TEST(OpenErrors, ShortRevision6ValuesAreMalformed) {
    const auto good = created(crypt::EncryptionMethod::Aes256);
    const auto short_u = CryptError::malformed("/O and /U must be 48 bytes for R5/R6");
    auto dict = good;
    dict.u.resize(47);
    for (const char* pw : {"user", "owner", "wrong"}) {
        EXPECT_EQ(SecurityHandler::open(dict, kId, pw).error(), short_u) << pw;
    }
    EXPECT_EQ(short_u.message(),
              "malformed encryption dictionary: /O and /U must be 48 bytes for R5/R6");

    // A short /OE only matters once the owner password matched.
    dict = good;
    dict.oe.resize(31);
    EXPECT_TRUE(SecurityHandler::open(dict, kId, "user"));
    EXPECT_EQ(SecurityHandler::open(dict, kId, "owner").error(),
              CryptError::malformed("/OE or /UE must be 32 bytes"));
}

TEST(OpenErrors, EmptyValuesOnlyFailThePasswordCheck) {
    crypt::EncryptionDictionary dict;
    dict.r = 3;
    dict.length = 128;
    EXPECT_EQ(SecurityHandler::open(dict, {}, std::nullopt).error(), CryptError::wrong_password());
}

TEST(OpenLeniency, MetadataFlagLeftOutOfTheKey) {
    // Protection made with metadata encrypted, then the flag flipped: the key
    // lacks the marker bytes, as some writers produce it.
    auto dict = created(crypt::EncryptionMethod::Aes128, true);
    dict.encrypt_metadata = false;
    auto opened = SecurityHandler::open(dict, kId, "user");
    ASSERT_TRUE(opened);
    EXPECT_FALSE(opened->dictionary.encrypt_metadata);  // kept as read
    EXPECT_TRUE(SecurityHandler::open(dict, kId, "owner"));
}

TEST(OpenOwner, RecoversTheUserPasswordWithoutPadding) {
    for (const char* user : {"", "u", "exactly-thirty-two-bytes-long!!!"}) {
        auto dict = created(crypt::EncryptionMethod::Rc4_128, true, user);
        auto owner = SecurityHandler::open(dict, kId, "owner");
        ASSERT_TRUE(owner);
        EXPECT_EQ(owner->user_password, crypt::to_bytes(user)) << user;
    }
}

}  // namespace
