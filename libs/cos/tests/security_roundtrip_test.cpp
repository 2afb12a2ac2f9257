// Password protection set up, saved, and opened again, here and by qpdf; and
// protection removed again.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "cos/document.h"
#include "cos/security_setup.h"
#include "crypt/setup.h"

namespace {

using namespace kv;
using cos::Document;
using cos::Object;

constexpr const char* kTitle = "Quarterly figures";
constexpr const char* kBody = "BT /F1 12 Tf (confidential) Tj ET";

crypt::EncryptionSettings settings(crypt::EncryptionMethod method, std::string owner = "owner") {
    crypt::EncryptionSettings s;
    s.seed = *crypt::random_seed();
    s.user_password = "user";
    s.owner_password = std::move(owner);
    s.permissions = 4;
    s.method = method;
    return s;
}

// A new document with an information dictionary and one stream object.
Document sample() {
    Document doc = Document::create();
    cos::Dictionary info;
    info.set("Title", Object(cos::PdfString::literal(kTitle)));
    doc.set_trailer_entry("Info", Object::reference(doc.add_object(std::move(info))));
    const std::string body = kBody;
    cos::Dictionary root = *doc.resolve_dict(Object::reference(*doc.trailer_root()));
    root.set("Body", Object::reference(doc.add_object(Object(cos::Stream::make(
                         cos::Dictionary(), cos::Bytes(body.begin(), body.end()))))));
    doc.set_object(doc.trailer_root()->number, 0, Object(std::move(root)));
    return doc;
}

tl::expected<Document, cos::CosError> load(const cos::Bytes& file,
                                           std::optional<std::string> password) {
    std::optional<cos::Bytes> pw;
    if (password) pw = cos::Bytes(password->begin(), password->end());
    return Document::load(std::make_shared<const cos::Bytes>(file), pw, cos::kMaxDecodeLimit);
}

std::string title_of(const Document& doc) {
    const auto info = doc.resolve_dict(*doc.trailer().get("Info"));
    if (!info || !info->get("Title") || !info->get("Title")->as_string()) return {};
    return std::string(info->get("Title")->as_string()->view());
}

std::string body_of(const Document& doc) {
    const auto root = doc.resolve_dict(Object::reference(*doc.trailer_root()));
    const auto body = doc.resolve(*root->get("Body"));
    if (!body->as_stream()) return {};
    auto data = body->as_stream()->decoded_data_default();
    return data ? std::string(data->begin(), data->end()) : std::string();
}

struct MethodCase {
    const char* name;
    crypt::EncryptionMethod method;
};

constexpr MethodCase kMethods[] = {
    {"rc4_40", crypt::EncryptionMethod::Rc4_40},
    {"rc4_128", crypt::EncryptionMethod::Rc4_128},
    {"aes128", crypt::EncryptionMethod::Aes128},
    {"aes256", crypt::EncryptionMethod::Aes256},
};

TEST(SecurityRoundTrip, SavedProtectionOpensWithEachPassword) {
    for (const MethodCase& m : kMethods) {
        SCOPED_TRACE(m.name);
        Document doc = sample();
        ASSERT_TRUE(cos::set_encryption(doc, settings(m.method)));
        auto saved = doc.save(cos::SaveOptions{});
        ASSERT_TRUE(saved) << saved.error().message();
        const std::string text(saved->begin(), saved->end());
        EXPECT_EQ(text.find(kTitle), std::string::npos);

        auto none = load(*saved, std::nullopt);
        ASSERT_FALSE(none);
        EXPECT_EQ(none.error(), cos::CosError::password_required());
        EXPECT_EQ(load(*saved, "wrong").error(), cos::CosError::wrong_password());

        auto user = load(*saved, "user");
        ASSERT_TRUE(user) << user.error().message();
        EXPECT_TRUE(user->read_security()->restricted);
        EXPECT_EQ(title_of(*user), kTitle);
        EXPECT_EQ(body_of(*user), kBody);

        auto owner = load(*saved, "owner");
        ASSERT_TRUE(owner);
        EXPECT_FALSE(owner->read_security()->restricted);
        EXPECT_EQ(owner->read_security()->dictionary.p, -3900);
    }
}

TEST(SecurityRoundTrip, EmptyOwnerPasswordGivesOwnerRightsToTheUser) {
    for (const MethodCase& m : {kMethods[0], kMethods[3]}) {
        SCOPED_TRACE(m.name);
        Document doc = sample();
        ASSERT_TRUE(cos::set_encryption(doc, settings(m.method, "")));
        auto saved = doc.save(cos::SaveOptions{});
        ASSERT_TRUE(saved);
        auto user = load(*saved, "user");
        ASSERT_TRUE(user);
        EXPECT_FALSE(user->read_security()->restricted);
        EXPECT_FALSE(load(*saved, ""));
    }
}

TEST(SecurityRoundTrip, RemovedProtectionSavesInClear) {
    Document doc = sample();
    ASSERT_TRUE(cos::set_encryption(doc, settings(crypt::EncryptionMethod::Aes256)));
    auto saved = doc.save(cos::SaveOptions{});
    ASSERT_TRUE(saved);
    auto opened = load(*saved, "owner");
    ASSERT_TRUE(opened);
    cos::remove_encryption(*opened);
    auto clear = opened->save(cos::SaveOptions{});
    ASSERT_TRUE(clear) << clear.error().message();

    auto reopened = load(*clear, std::nullopt);
    ASSERT_TRUE(reopened) << reopened.error().message();
    EXPECT_FALSE(reopened->trailer().contains_key("Encrypt"));
    EXPECT_EQ(reopened->read_security(), nullptr);
    EXPECT_EQ(title_of(*reopened), kTitle);
    EXPECT_EQ(body_of(*reopened), kBody);
}

TEST(SecurityRoundTrip, NewPasswordsReplaceOldOnes) {
    Document doc = sample();
    ASSERT_TRUE(cos::set_encryption(doc, settings(crypt::EncryptionMethod::Rc4_128)));
    auto first = doc.save(cos::SaveOptions{});
    ASSERT_TRUE(first);
    auto opened = load(*first, "owner");
    ASSERT_TRUE(opened);
    auto again = settings(crypt::EncryptionMethod::Aes128);
    again.user_password = "second";
    ASSERT_TRUE(cos::set_encryption(*opened, again));
    auto second = opened->save(cos::SaveOptions{});
    ASSERT_TRUE(second);
    EXPECT_FALSE(load(*second, "user"));
    auto reopened = load(*second, "second");
    ASSERT_TRUE(reopened);
    EXPECT_EQ(title_of(*reopened), kTitle);
    EXPECT_EQ(body_of(*reopened), kBody);
}

TEST(SecurityRoundTrip, QpdfReadsTheSavedFile) {
    if (std::system("qpdf --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "qpdf is not installed";
    const auto dir =
        std::filesystem::temp_directory_path() / ("kv_cos_security_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    for (const MethodCase& m : kMethods) {
        SCOPED_TRACE(m.name);
        Document doc = sample();
        ASSERT_TRUE(cos::set_encryption(doc, settings(m.method)));
        auto saved = doc.save(cos::SaveOptions{});
        ASSERT_TRUE(saved);
        const auto in = dir / (std::string(m.name) + ".pdf");
        const auto out = dir / (std::string(m.name) + "-clear.pdf");
        std::ofstream(in, std::ios::binary)
            .write(reinterpret_cast<const char*>(saved->data()),
                   static_cast<std::streamsize>(saved->size()));
        const std::string cmd = "qpdf --password=user --decrypt --qdf --object-streams=disable '" +
                                in.string() + "' '" + out.string() + "' >/dev/null 2>&1";
        EXPECT_EQ(std::system(cmd.c_str()), 0);
        std::ifstream clear(out, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(clear)), {});
        EXPECT_NE(text.find(kTitle), std::string::npos);
        EXPECT_NE(text.find(kBody), std::string::npos);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
