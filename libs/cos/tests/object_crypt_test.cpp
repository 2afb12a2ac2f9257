#include "cos/object_crypt.h"

#include <gtest/gtest.h>

#include "crypt/records.h"

namespace {

using namespace kv;
using cos::Dictionary;
using cos::Object;
using cos::PdfString;
using crypt::Direction;

crypt::SecurityHandler make_handler(crypt::EncryptionMethod method, bool encrypt_metadata = true) {
    crypt::EncryptionSettings s;
    s.user_password = "user";
    s.owner_password = "owner";
    s.method = method;
    s.encrypt_metadata = encrypt_metadata;
    auto h = crypt::SecurityHandler::create(s, crypt::to_bytes("0123456789abcdef"));
    EXPECT_TRUE(h);
    return *h;
}

Object hex(std::string_view text) {
    return Object(PdfString(crypt::to_bytes(text), true));
}

Dictionary dict(std::initializer_list<std::pair<const char*, Object>> entries) {
    Dictionary d;
    for (const auto& [k, v] : entries) d.push_back(k, v);
    return d;
}

Object stream(Dictionary d, std::string_view data) {
    return Object(cos::Stream::make(std::move(d), crypt::to_bytes(data)));
}

std::string data_of(const Object& o) {
    auto span = o.as_stream()->bytes.data();
    return std::string(span.begin(), span.end());
}

TEST(CryptObject, RoundTripsNestedStringsButKeepsSignatureContents) {
    const auto handler = make_handler(crypt::EncryptionMethod::Aes128);
    const Object signature = Object(dict({{"Type", Object::name("Sig")},
                                          {"Contents", hex("signature bytes")},
                                          {"Reason", hex("approval")}}));
    const Object original = Object(dict({
        {"Title", hex("title")},
        {"Kids", Object(cos::Array{hex("a"), Object::integer(3), Object::reference(4, 0)})},
        {"V", signature},
    }));
    const Object enc = cos::crypt_object(original, handler, 9, 0, Direction::Encrypt);
    const Dictionary& d = *enc.as_dictionary();
    EXPECT_NE(*d.get("Title"), *original.as_dictionary()->get("Title"));
    const Dictionary& sig = *d.get("V")->as_dictionary();
    EXPECT_EQ(*sig.get("Contents"), hex("signature bytes"));
    EXPECT_NE(*sig.get("Reason"), hex("approval"));
    EXPECT_EQ(d.get("Kids")->as_array()->at(1), Object::integer(3));

    EXPECT_EQ(cos::crypt_object(enc, handler, 9, 0, Direction::Decrypt), original);
    EXPECT_NE(cos::crypt_object(enc, handler, 10, 0, Direction::Decrypt), original);
    // Same object, same plain text: the same bytes, so saves are repeatable.
    EXPECT_EQ(cos::crypt_object(original, handler, 9, 0, Direction::Encrypt), enc);
}

TEST(CryptObject, SignatureByContentsAndByteRange) {
    const auto handler = make_handler(crypt::EncryptionMethod::Rc4_128);
    const Object sig = Object(dict({{"Contents", hex("c")}, {"ByteRange", Object(cos::Array{})}}));
    const Object enc = cos::crypt_object(sig, handler, 3, 0, Direction::Encrypt);
    EXPECT_EQ(*enc.as_dictionary()->get("Contents"), hex("c"));
    // The rule is for dictionaries only, not for a stream's dictionary.
    const Object s =
        stream(dict({{"Contents", hex("c")}, {"ByteRange", Object(cos::Array{})}}), "x");
    EXPECT_NE(
        *cos::crypt_object(s, handler, 3, 0, Direction::Encrypt).as_stream()->dict.get("Contents"),
        hex("c"));
}

TEST(CryptObject, EncryptedStringsAreWrittenAsHex) {
    const auto handler = make_handler(crypt::EncryptionMethod::Rc4_40);
    const Object literal = Object(PdfString::literal("plain"));
    const Object enc = cos::crypt_object(literal, handler, 1, 0, Direction::Encrypt);
    EXPECT_TRUE(enc.as_string()->hex);
    const Object dec = cos::crypt_object(Object(PdfString(enc.as_string()->bytes, false)), handler,
                                         1, 0, Direction::Decrypt);
    EXPECT_EQ(dec, literal);  // decrypting keeps the form it was read in
}

TEST(CryptObject, StreamExemptions) {
    struct Case {
        const char* name;
        Dictionary dict;
        bool encrypt_metadata;
        bool changed;
    };
    const Object std_cf = Object(dict({{"Name", Object::name("StdCF")}}));
    const Case kCases[] = {
        {"plain", dict({}), true, true},
        {"xref", dict({{"Type", Object::name("XRef")}}), true, false},
        {"metadata in clear", dict({{"Type", Object::name("Metadata")}}), false, false},
        {"metadata encrypted", dict({{"Type", Object::name("Metadata")}}), true, true},
        {"crypt without parms",
         dict({{"Filter", Object(cos::Array{Object::name("Crypt"), Object::name("FlateDecode")})}}),
         true, false},
        {"crypt identity",
         dict({{"Filter", Object::name("Crypt")},
               {"DecodeParms", Object(dict({{"Name", Object::name("Identity")}}))}}),
         true, false},
        {"crypt named", dict({{"Filter", Object::name("Crypt")}, {"DecodeParms", std_cf}}), true,
         true},
        {"crypt second in chain",
         dict({{"Filter", Object(cos::Array{Object::name("FlateDecode"), Object::name("Crypt")})},
               {"DecodeParms", Object(cos::Array{Object::null(), std_cf})}}),
         true, true},
        {"crypt second, parms not an array",
         dict({{"Filter", Object(cos::Array{Object::name("FlateDecode"), Object::name("Crypt")})},
               {"DecodeParms", std_cf}}),
         true, false},
    };
    for (const Case& c : kCases) {
        const auto handler = make_handler(crypt::EncryptionMethod::Aes128, c.encrypt_metadata);
        const Object s = stream(c.dict, "stream data");
        const Object enc = cos::crypt_object(s, handler, 6, 0, Direction::Encrypt);
        EXPECT_EQ(data_of(enc) != "stream data", c.changed) << c.name;
        EXPECT_EQ(data_of(cos::crypt_object(enc, handler, 6, 0, Direction::Decrypt)), "stream data")
            << c.name;
        EXPECT_EQ(enc.as_stream()->dict, c.dict) << c.name;  // names are never transformed
    }
}

TEST(CryptObject, EmbeddedFilesFollowEff) {
    auto handler = make_handler(crypt::EncryptionMethod::Aes128);
    handler.dictionary.crypt_filters.push_back(
        {crypt::to_bytes("Plain"), crypt::CryptMethod::Identity});
    handler.dictionary.eff = crypt::to_bytes("Plain");
    const Object file = stream(dict({{"Type", Object::name("EmbeddedFile")}}), "attachment");
    EXPECT_EQ(data_of(cos::crypt_object(file, handler, 2, 0, Direction::Decrypt)), "attachment");
    const Object other = stream(dict({}), "0123456789abcdef0123456789abcdef");
    EXPECT_NE(data_of(cos::crypt_object(other, handler, 2, 0, Direction::Decrypt)),
              "0123456789abcdef0123456789abcdef");
}

TEST(CryptObject, InvalidStreamRangeCountsAsEmpty) {
    const auto handler = make_handler(crypt::EncryptionMethod::Aes256);
    auto buffer = std::make_shared<const cos::Bytes>(cos::Bytes(8, 1));
    const Object broken = Object(cos::Stream(dict({}), cos::SharedBytes(buffer, 4, 100)));
    const Object enc = cos::crypt_object(broken, handler, 2, 0, Direction::Encrypt);
    EXPECT_EQ(enc.as_stream()->bytes.size(), 32u);  // IV and one block of padding
    EXPECT_TRUE(
        cos::crypt_object(enc, handler, 2, 0, Direction::Decrypt).as_stream()->bytes.empty());
}

}  // namespace

namespace {

TEST(CryptObject, NeverWritesClearTextBeyondTheNestingBound) {
    // Only code building objects in memory can nest this deep; encrypting such an
    // object must not leave its innermost string readable.
    const auto handler = make_handler(crypt::EncryptionMethod::Aes256);
    Object nested = hex("secret text");
    for (int i = 0; i < 300; ++i) nested = Object(cos::Array{std::move(nested)});
    Object enc = cos::crypt_object(nested, handler, 5, 0, Direction::Encrypt);
    const Object* cursor = &enc;
    while (const cos::Array* a = cursor->as_array()) {
        ASSERT_EQ(a->size(), 1u);
        cursor = &a->at(0);
    }
    EXPECT_NE(*cursor, hex("secret text"));
    EXPECT_TRUE(cursor->is_null());
}

}  // namespace
