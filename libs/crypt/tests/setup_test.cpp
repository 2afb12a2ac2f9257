// New protection: the handler built for each method must open with its own
// passwords here and in qpdf, with the rights and key each side expects.

#include "crypt/setup.h"

#include <gtest/gtest.h>

#include <string>

#include "crypt/keys.h"
#include "crypt/password.h"
#include "crypt/primitives.h"
#include "qpdf_fixture.h"

namespace {

using namespace kv;

using crypt::Bytes;
using crypt::EncryptionMethod;
using crypt::SecurityHandler;
using namespace crypt_test;

std::string hex(crypt::ByteView b) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string s;
    for (auto c : b) s += {kDigits[c >> 4], kDigits[c & 15]};
    return s;
}

crypt::Seed counting_seed(std::uint8_t start = 0) {
    crypt::Seed seed{};
    for (std::size_t i = 0; i < seed.size(); ++i) seed[i] = static_cast<std::uint8_t>(start + i);
    return seed;
}

crypt::EncryptionSettings settings(EncryptionMethod method, std::string user, std::string owner) {
    crypt::EncryptionSettings s;
    s.seed = counting_seed();
    s.user_password = std::move(user);
    s.owner_password = std::move(owner);
    s.permissions = -1;
    s.method = method;
    return s;
}

const Bytes kFirstId = crypt::to_bytes("0123456789abcdef");

struct MethodCase {
    const char* name;
    EncryptionMethod method;
    std::int64_t v, r, length;
};

constexpr MethodCase kMethods[] = {
    {"rc4_40", EncryptionMethod::Rc4_40, 1, 2, 40},
    {"rc4_128", EncryptionMethod::Rc4_128, 2, 3, 128},
    {"aes128", EncryptionMethod::Aes128, 4, 4, 128},
    {"aes256", EncryptionMethod::Aes256, 5, 6, 256},
};

TEST(Create, EachMethodOpensWithItsPasswords) {
    for (const MethodCase& m : kMethods) {
        SCOPED_TRACE(m.name);
        auto created = SecurityHandler::create(settings(m.method, "user", "owner"), kFirstId);
        ASSERT_TRUE(created);
        const crypt::EncryptionDictionary& d = created->dictionary;
        EXPECT_EQ(d.v, m.v);
        EXPECT_EQ(d.r, m.r);
        EXPECT_EQ(d.length, m.length);
        EXPECT_FALSE(created->restricted);
        const bool aes = m.v >= 4;
        EXPECT_EQ(d.crypt_filters.size(), aes ? 1u : 0u);
        EXPECT_EQ(d.stm_f, aes ? crypt::to_bytes("StdCF") : Bytes());

        auto user = SecurityHandler::open(d, kFirstId, "user");
        ASSERT_TRUE(user);
        EXPECT_TRUE(user->restricted);
        EXPECT_EQ(user->file_key, created->file_key);
        auto owner = SecurityHandler::open(d, kFirstId, "owner");
        ASSERT_TRUE(owner);
        EXPECT_FALSE(owner->restricted);
        EXPECT_EQ(owner->file_key, created->file_key);
        EXPECT_FALSE(SecurityHandler::open(d, kFirstId, std::nullopt));

        if (m.r <= 4) {
            EXPECT_EQ(created->user_password, crypt::to_bytes("user"));
        } else {
            EXPECT_FALSE(created->user_password);
            EXPECT_EQ(d.o.size(), 48u);
            EXPECT_EQ(d.ue.size(), 32u);
            EXPECT_EQ(d.perms.size(), 16u);
        }
    }
}

TEST(Create, EmptyOwnerPasswordMakesTheUserPasswordTheOwner) {
    for (EncryptionMethod method : {EncryptionMethod::Rc4_40, EncryptionMethod::Aes256}) {
        auto created = SecurityHandler::create(settings(method, "user", ""), kFirstId);
        ASSERT_TRUE(created);
        auto opened = SecurityHandler::open(created->dictionary, kFirstId, "user");
        ASSERT_TRUE(opened);
        EXPECT_FALSE(opened->restricted);
        EXPECT_FALSE(SecurityHandler::open(created->dictionary, kFirstId, ""));
    }
}

TEST(Create, PermissionsKeepOnlyUserSettableBits) {
    EXPECT_EQ(crypt::permissions_value(0), -3904);
    EXPECT_EQ(crypt::permissions_value(-1), -4);
    EXPECT_EQ(crypt::permissions_value(0xF3C), -4);
    EXPECT_EQ(crypt::permissions_value(4), -3900);  // print only
    EXPECT_EQ(crypt::permissions_value(3), -3904);  // bits 1 and 2 are never set
}

TEST(Create, MetadataFlagOnlyForAes) {
    auto s = settings(EncryptionMethod::Aes128, "user", "owner");
    s.encrypt_metadata = false;
    auto aes = SecurityHandler::create(s, kFirstId);
    ASSERT_TRUE(aes);
    EXPECT_FALSE(aes->dictionary.encrypt_metadata);
    // The key includes the marker for clear metadata.
    crypt::EncryptionDictionary with_metadata = aes->dictionary;
    with_metadata.encrypt_metadata = true;
    EXPECT_NE(crypt::compute_file_key(with_metadata, kFirstId, crypt::as_bytes("user")),
              aes->file_key);
    EXPECT_TRUE(SecurityHandler::open(aes->dictionary, kFirstId, "user"));

    s.method = EncryptionMethod::Rc4_128;
    auto rc4 = SecurityHandler::create(s, kFirstId);
    ASSERT_TRUE(rc4);
    EXPECT_TRUE(rc4->dictionary.encrypt_metadata);
}

TEST(FileIdentifier, SipHashOfTheSeed) {
    const crypt::FileId id = crypt::new_file_identifier(counting_seed());
    EXPECT_EQ(hex(id), "31254215965a3929143d0c90ac7c22e9");
    EXPECT_EQ(crypt::new_file_identifier(counting_seed()), id);
    EXPECT_NE(crypt::new_file_identifier(counting_seed(1)), id);
}

TEST(RandomSeed, DiffersBetweenCalls) {
    const auto a = crypt::random_seed();
    const auto b = crypt::random_seed();
    ASSERT_TRUE(a && b);
    EXPECT_NE(*a, *b);
}

TEST(DeriveBytes, PrefixesOfOneDigest) {
    const Bytes full = crypt::derive_bytes(counting_seed(), "salts", 32);
    const Bytes four = crypt::derive_bytes(counting_seed(), "salts", 4);
    ASSERT_EQ(full.size(), 32u);
    EXPECT_TRUE(std::equal(four.begin(), four.end(), full.begin()));
    EXPECT_NE(crypt::derive_bytes(counting_seed(), "perms", 32), full);
}

// A file holding the /Encrypt dictionary we would write, checked by qpdf.
std::string protected_pdf(const SecurityHandler& h, crypt::ByteView first_id) {
    const crypt::EncryptionDictionary& d = h.dictionary;
    std::string enc = "<< /Filter /Standard /V " + std::to_string(d.v) + " /R " +
                      std::to_string(d.r) + " /Length " + std::to_string(d.length) + " /O <" +
                      hex(d.o) + "> /U <" + hex(d.u) + "> /P " + std::to_string(d.p);
    if (d.v >= 4) {
        enc += std::string(" /CF << /StdCF << /Type /CryptFilter /CFM ") +
               (d.v == 4 ? "/AESV2 /Length 16" : "/AESV3 /Length 32") +
               " /AuthEvent /DocOpen >> >> /StmF /StdCF /StrF /StdCF";
        if (!d.encrypt_metadata) enc += " /EncryptMetadata false";
    }
    if (d.v == 5) {
        enc += " /OE <" + hex(d.oe) + "> /UE <" + hex(d.ue) + "> /Perms <" + hex(d.perms) + ">";
    }
    enc += " >>";
    return build_pdf(
        {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [] /Count 0 >>", enc},
        "/Root 1 0 R /Encrypt 3 0 R /ID [<" + hex(first_id) + "> <" + hex(first_id) + ">]");
}

TEST(Create, QpdfAcceptsTheNewProtection) {
    if (!have_qpdf()) GTEST_SKIP() << "qpdf is not installed";
    TempDir dir;
    for (const MethodCase& m : kMethods) {
        SCOPED_TRACE(m.name);
        auto s = settings(m.method, "user", "owner");
        s.permissions = 4;
        s.encrypt_metadata = m.method != EncryptionMethod::Aes128;
        auto created = SecurityHandler::create(s, kFirstId);
        ASSERT_TRUE(created);
        const auto path = dir.path() / (std::string(m.name) + ".pdf");
        std::ofstream(path, std::ios::binary) << protected_pdf(*created, kFirstId);
        EXPECT_EQ(qpdf_file_key(path, "user"), hex(created->file_key));
        EXPECT_EQ(qpdf_file_key(path, "owner"), hex(created->file_key));
        const std::string shown = command_output("qpdf --show-encryption --password=owner " +
                                                 shell_quote(path.string()) + " 2>&1");
        EXPECT_NE(shown.find("Supplied password is owner password"), std::string::npos) << shown;
        EXPECT_NE(shown.find("P = -3900"), std::string::npos) << shown;
    }
}

}  // namespace
