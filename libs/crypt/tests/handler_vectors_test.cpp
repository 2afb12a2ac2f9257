// Opening files protected by qpdf: the file key we derive must equal the one
// qpdf reports, for user and owner passwords, across revisions 2 to 6.

#include <gtest/gtest.h>

#include "crypt/object_crypt.h"
#include "crypt/records.h"
#include "qpdf_fixture.h"

namespace {

using namespace kv;

using crypt::Bytes;
using crypt::CryptError;
using crypt::SecurityHandler;
using namespace crypt_test;

std::string hex(const Bytes& b) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string s;
    for (auto c : b) s += {kDigits[c >> 4], kDigits[c & 15]};
    return s;
}

std::string text(const Bytes& b) {
    return std::string(b.begin(), b.end());
}

struct Revision {
    const char* name;
    const char* bits;
    const char* options;
    std::int64_t r;
    crypt::CryptMethod method;
};

constexpr Revision kRevisions[] = {
    {"r2", "40", "", 2, crypt::CryptMethod::Rc4},
    {"r3", "128", "--use-aes=n", 3, crypt::CryptMethod::Rc4},
    {"r4_rc4", "128", "--use-aes=n --force-V4", 4, crypt::CryptMethod::Rc4},
    {"r4_aes", "128", "--use-aes=y", 4, crypt::CryptMethod::AesV2},
    {"r4_aes_clear_metadata", "128", "--use-aes=y --cleartext-metadata", 4,
     crypt::CryptMethod::AesV2},
    {"r5", "256", "--force-R5", 5, crypt::CryptMethod::AesV3},
    {"r6", "256", "", 6, crypt::CryptMethod::AesV3},
};

class HandlerVectors : public ::testing::TestWithParam<Revision> {
  protected:
    void SetUp() override {
        if (!have_qpdf()) GTEST_SKIP() << "qpdf is not installed";
    }
    TempDir dir_;
};

TEST_P(HandlerVectors, PasswordsGiveQpdfsKeyAndRights) {
    const Revision& rev = GetParam();
    const std::string name = std::string(rev.name) + ".pdf";
    ASSERT_TRUE(qpdf_encrypt(dir_.path(), name, "userpw", "ownerpw", rev.bits, rev.options));
    const ProtectedFile file = read_protected(read_file(dir_.path() / name));
    ASSERT_EQ(file.dict.r, rev.r);
    const std::string expected_key = qpdf_file_key(dir_.path() / name, "userpw");
    ASSERT_FALSE(expected_key.empty());

    auto user = SecurityHandler::open(file.dict, file.first_id, "userpw");
    ASSERT_TRUE(user) << user.error().message();
    EXPECT_EQ(hex(user->file_key), expected_key);
    EXPECT_TRUE(user->restricted);
    EXPECT_FALSE(user->user_password);

    auto owner = SecurityHandler::open(file.dict, file.first_id, "ownerpw");
    ASSERT_TRUE(owner) << owner.error().message();
    EXPECT_EQ(hex(owner->file_key), expected_key);
    EXPECT_FALSE(owner->restricted);
    if (rev.r <= 4) {
        ASSERT_TRUE(owner->user_password);
        EXPECT_EQ(text(*owner->user_password), "userpw");
    } else {
        EXPECT_FALSE(owner->user_password);
    }

    EXPECT_EQ(SecurityHandler::open(file.dict, file.first_id, "wrong").error(),
              CryptError::wrong_password());
    EXPECT_EQ(SecurityHandler::open(file.dict, file.first_id, std::nullopt).error(),
              CryptError::wrong_password());

    // Owner rights can be gained later with the owner password only.
    auto unlocked = user->unlock_owner(file.first_id, "ownerpw");
    ASSERT_TRUE(unlocked);
    EXPECT_FALSE(unlocked->restricted);
    EXPECT_EQ(unlocked->file_key, user->file_key);
    EXPECT_EQ(user->unlock_owner(file.first_id, "userpw").error(), CryptError::wrong_password());
}

TEST_P(HandlerVectors, DecryptsStringsAndStreams) {
    const Revision& rev = GetParam();
    const std::string name = std::string(rev.name) + ".pdf";
    ASSERT_TRUE(qpdf_encrypt(dir_.path(), name, "userpw", "ownerpw", rev.bits, rev.options));
    const ProtectedFile file = read_protected(read_file(dir_.path() / name));
    ASSERT_FALSE(file.encrypted_title.empty());
    ASSERT_FALSE(file.encrypted_content.empty());

    auto handler = SecurityHandler::open(file.dict, file.first_id, "userpw");
    ASSERT_TRUE(handler);
    const auto str_method = handler->method_for(crypt::CryptTarget::string_data());
    const auto stm_method = handler->method_for(crypt::CryptTarget::stream_data());
    EXPECT_EQ(str_method, rev.method);
    EXPECT_EQ(stm_method, rev.method);

    const Bytes title = crypt::crypt_bytes(handler->file_key, str_method, file.title_object, 0,
                                           file.encrypted_title, crypt::Direction::Decrypt);
    EXPECT_EQ(text(title), kPlainTitle);
    const Bytes content = crypt::crypt_bytes(handler->file_key, stm_method, file.content_object, 0,
                                             file.encrypted_content, crypt::Direction::Decrypt);
    EXPECT_EQ(text(content), kPlainContent);
}

INSTANTIATE_TEST_SUITE_P(Revisions, HandlerVectors, ::testing::ValuesIn(kRevisions),
                         [](const auto& info) { return std::string(info.param.name); });

class PasswordForms : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!have_qpdf()) GTEST_SKIP() << "qpdf is not installed";
    }
    ProtectedFile make(const std::string& user, const std::string& owner, const char* bits,
                       const char* options, const std::string& global = "") {
        if (!qpdf_encrypt(dir_.path(), "f.pdf", user, owner, bits, options, global)) return {};
        return read_protected(read_file(dir_.path() / "f.pdf"));
    }
    TempDir dir_;
};

TEST_F(PasswordForms, EmptyUserPasswordOpensWithoutPassword) {
    const ProtectedFile file = make("", "ownerpw", "128", "--use-aes=n");
    auto handler = SecurityHandler::open(file.dict, file.first_id, std::nullopt);
    ASSERT_TRUE(handler);
    EXPECT_TRUE(handler->restricted);

    const ProtectedFile both_empty = make("", "", "256", "");
    auto owner = SecurityHandler::open(both_empty.dict, both_empty.first_id, std::nullopt);
    ASSERT_TRUE(owner);
    EXPECT_FALSE(owner->restricted);
}

TEST_F(PasswordForms, UnicodePasswordsAreSaslPreparedForRevision6) {
    const ProtectedFile file = make("IX", "ownerpw", "256", "");
    // Soft hyphen maps to nothing and ROMAN NUMERAL NINE folds to "IX".
    for (const char* typed : {"IX", "I\u00ADX", "\u2168"}) {
        auto handler = SecurityHandler::open(file.dict, file.first_id, typed);
        ASSERT_TRUE(handler) << typed;
        EXPECT_TRUE(handler->restricted);
    }
    EXPECT_FALSE(SecurityHandler::open(file.dict, file.first_id, "ix"));

    const ProtectedFile accented = make("p\u00E4ssw\u00F6rd", "ownerpw", "256", "");
    EXPECT_TRUE(SecurityHandler::open(accented.dict, accented.first_id, "p\u00E4ssw\u00F6rd"));
}

TEST_F(PasswordForms, Revision6UsesOnly127PasswordBytes) {
    const std::string long_password(127, 'k');
    const ProtectedFile file = make(long_password, "ownerpw", "256", "");
    EXPECT_TRUE(SecurityHandler::open(file.dict, file.first_id, std::string(200, 'k')));
}

TEST_F(PasswordForms, Revision4TriesPdfDocBytesThenRawUtf8) {
    // qpdf stores a password it can express in PDFDocEncoding in that encoding.
    const ProtectedFile euro = make("\u20ACuro\u2122", "ownerpw", "128", "--use-aes=y");
    EXPECT_TRUE(SecurityHandler::open(euro.dict, euro.first_id, "\u20ACuro\u2122"));

    // A password stored as its raw UTF-8 bytes opens through the second candidate.
    const ProtectedFile cjk =
        make("\u65E5\u672C\u8A9E", "ownerpw", "128", "--use-aes=y", "--password-mode=bytes");
    auto handler = SecurityHandler::open(cjk.dict, cjk.first_id, "\u65E5\u672C\u8A9E");
    ASSERT_TRUE(handler);
    EXPECT_TRUE(handler->restricted);
}

TEST_F(PasswordForms, Revision2CountsOnlyTheFirst32Bytes) {
    const std::string forty = "0123456789012345678901234567890123456789";
    const ProtectedFile file = make(forty.substr(0, 32), "ownerpw", "40", "");
    EXPECT_TRUE(SecurityHandler::open(file.dict, file.first_id, forty));
}

}  // namespace
