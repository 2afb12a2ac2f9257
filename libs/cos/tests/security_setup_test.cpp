#include "cos/security_setup.h"

#include <gtest/gtest.h>

#include "cos/document_internal.h"
#include "crypt/setup.h"

namespace {

using namespace kv;
using cos::Document;
using cos::Object;
using cos::PdfString;

crypt::EncryptionSettings settings(crypt::EncryptionMethod method) {
    crypt::EncryptionSettings s;
    for (std::size_t i = 0; i < s.seed.size(); ++i) s.seed[i] = static_cast<std::uint8_t>(i * 3);
    s.user_password = "user";
    s.owner_password = "owner";
    s.permissions = -1;
    s.method = method;
    return s;
}

std::vector<std::string> keys(const cos::Dictionary& d) {
    std::vector<std::string> out;
    for (const auto& [k, v] : d) out.push_back(k);
    return out;
}

const cos::Dictionary& new_encrypt_dictionary(const Document& doc) {
    const auto& edited = doc.edited_objects().at(*doc.write_encrypt_object());
    return *edited.replaced()->object->as_dictionary();
}

// The values a reader takes from the new dictionary, enough to open it again.
crypt::EncryptionDictionary read_back(const cos::Dictionary& d) {
    crypt::EncryptionDictionary e;
    e.filter = crypt::to_bytes(*d.get_name("Filter"));
    e.v = *d.get_integer("V");
    e.r = *d.get_integer("R");
    e.length = e.v >= 5 ? 256 : e.v == 4 ? 128 : *d.get_integer("Length");
    e.p = static_cast<std::int32_t>(*d.get_integer("P"));
    e.o = d.get("O")->as_string()->bytes;
    e.u = d.get("U")->as_string()->bytes;
    if (const Object* oe = d.get("OE")) e.oe = oe->as_string()->bytes;
    if (const Object* ue = d.get("UE")) e.ue = ue->as_string()->bytes;
    if (const cos::Dictionary* cf = d.get("CF") ? d.get("CF")->as_dictionary() : nullptr) {
        const cos::Dictionary* std_cf = cf->get("StdCF")->as_dictionary();
        e.crypt_filters.push_back(
            {crypt::to_bytes("StdCF"), crypt::crypt_method_from_cfm(*std_cf->get_name("CFM"))});
        e.stm_f = crypt::to_bytes(*d.get_name("StmF"));
        e.str_f = crypt::to_bytes(*d.get_name("StrF"));
    }
    if (const Object* em = d.get("EncryptMetadata")) e.encrypt_metadata = *em->as_bool();
    return e;
}

TEST(SetEncryption, WritesTheDictionaryInOrderForEachMethod) {
    using M = crypt::EncryptionMethod;
    const std::vector<std::string> base = {"Filter", "V", "R", "Length", "O", "U", "P"};
    auto with = [&](std::vector<std::string> more) {
        auto all = base;
        all.insert(all.end(), more.begin(), more.end());
        return all;
    };
    struct Case {
        M method;
        bool encrypt_metadata;
        std::vector<std::string> keys;
    };
    const Case kCases[] = {
        {M::Rc4_40, false, base},
        {M::Rc4_128, true, base},
        {M::Aes128, true, with({"CF", "StmF", "StrF"})},
        {M::Aes128, false, with({"CF", "StmF", "StrF", "EncryptMetadata"})},
        {M::Aes256, true, with({"CF", "StmF", "StrF", "OE", "UE", "Perms"})},
    };
    for (const Case& c : kCases) {
        Document doc;
        auto s = settings(c.method);
        s.encrypt_metadata = c.encrypt_metadata;
        ASSERT_TRUE(cos::set_encryption(doc, s));
        const cos::Dictionary& d = new_encrypt_dictionary(doc);
        EXPECT_EQ(keys(d), c.keys);
        EXPECT_TRUE(d.get("O")->as_string()->hex);
        if (const Object* cf = d.get("CF")) {
            const cos::Dictionary& std_cf = *cf->as_dictionary()->get("StdCF")->as_dictionary();
            EXPECT_EQ(keys(std_cf),
                      (std::vector<std::string>{"Type", "CFM", "Length", "AuthEvent"}));
            EXPECT_EQ(*std_cf.get_integer("Length"), c.method == M::Aes128 ? 16 : 32);
        }

        // The dictionary opens with both passwords and gives the handler's key.
        const auto* id = doc.trailer().get("ID")->as_array()->at(0).as_string();
        auto opened = crypt::SecurityHandler::open(read_back(d), id->bytes, "owner");
        ASSERT_TRUE(opened);
        EXPECT_FALSE(opened->restricted);
        EXPECT_EQ(opened->file_key, doc.write_security()->file_key);
        EXPECT_TRUE(crypt::SecurityHandler::open(read_back(d), id->bytes, "user"));
    }
}

TEST(SetEncryption, MakesAFileIdentifierFromTheSeedWhenNeeded) {
    const auto s = settings(crypt::EncryptionMethod::Aes128);
    const crypt::FileId expected = crypt::new_file_identifier(s.seed);
    const cos::Bytes expected_bytes(expected.begin(), expected.end());

    Document doc;
    ASSERT_TRUE(cos::set_encryption(doc, s));
    const cos::Array& id = *doc.trailer().get("ID")->as_array();
    ASSERT_EQ(id.size(), 2u);
    EXPECT_EQ(id[0], Object(PdfString(expected_bytes, true)));
    EXPECT_EQ(id[1], id[0]);
    EXPECT_TRUE(doc.security_changed());
    EXPECT_EQ(doc.trailer().get_reference("Encrypt"),
              (cos::ObjectId{*doc.write_encrypt_object(), 0}));

    // A one-element /ID is not a usable pair: it is replaced.
    Document single;
    single.set_trailer_entry("ID", Object(cos::Array{Object(PdfString::literal("x"))}));
    ASSERT_TRUE(cos::set_encryption(single, s));
    EXPECT_EQ(single.trailer().get("ID")->as_array()->at(0), id[0]);
}

TEST(SetEncryption, KeepsAnExistingIdentifierPair) {
    Document doc;
    const Object pair =
        Object(cos::Array{Object(PdfString::literal("")), Object(PdfString::literal(""))});
    doc.set_trailer_entry("ID", pair);
    ASSERT_TRUE(cos::set_encryption(doc, settings(crypt::EncryptionMethod::Rc4_128)));
    EXPECT_EQ(*doc.trailer().get("ID"), pair);
    // The key was computed with empty identifier bytes.
    const auto opened =
        crypt::SecurityHandler::open(read_back(new_encrypt_dictionary(doc)), {}, "user");
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->file_key, doc.write_security()->file_key);
}

TEST(SetEncryption, ReplacesAnIndirectEncryptObject) {
    for (std::uint16_t gen : {std::uint16_t{0}, std::uint16_t{65535}}) {
        Document doc;
        cos::detail::Internals::next_object_number(doc) = 10;
        doc.set_trailer_entry("Encrypt", Object::reference(7, gen));
        ASSERT_TRUE(cos::set_encryption(doc, settings(crypt::EncryptionMethod::Aes256)));
        const auto& old = doc.edited_objects().at(7);
        EXPECT_TRUE(old.is_deleted());
        EXPECT_EQ(old.generation(), gen == 0 ? 1 : 65535);
        EXPECT_EQ(doc.write_encrypt_object(), 10u);
        EXPECT_EQ(doc.trailer().get_reference("Encrypt"), (cos::ObjectId{10, 0}));
    }
}

TEST(RemoveEncryption, DropsEncryptAndWriteSecurityButKeepsId) {
    Document doc;
    cos::detail::Internals::next_object_number(doc) = 10;
    ASSERT_TRUE(cos::set_encryption(doc, settings(crypt::EncryptionMethod::Aes128)));
    const Object id = *doc.trailer().get("ID");
    cos::remove_encryption(doc);
    EXPECT_FALSE(doc.trailer().contains_key("Encrypt"));
    EXPECT_EQ(*doc.trailer().get("ID"), id);
    EXPECT_EQ(doc.write_security(), nullptr);
    EXPECT_FALSE(doc.write_encrypt_object());
    EXPECT_TRUE(doc.security_changed());
    EXPECT_TRUE(doc.edited_objects().at(10).is_deleted());
    EXPECT_EQ(doc.edited_objects().at(10).generation(), 1);

    Document plain;
    cos::remove_encryption(plain);
    EXPECT_TRUE(plain.security_changed());
    EXPECT_TRUE(plain.edited_objects().empty());
}

}  // namespace

namespace {

TEST(SetEncryption, AnEmptySeedIsReplacedByRandomBytes) {
    // Two documents protected with the same password and no seed must not share keys.
    crypt::EncryptionSettings s = settings(crypt::EncryptionMethod::Aes256);
    s.seed = {};
    Document first;
    Document second;
    ASSERT_TRUE(cos::set_encryption(first, s));
    ASSERT_TRUE(cos::set_encryption(second, s));
    EXPECT_NE(first.write_security()->file_key, second.write_security()->file_key);
    EXPECT_NE(new_encrypt_dictionary(first).get("U")->as_string()->bytes,
              new_encrypt_dictionary(second).get("U")->as_string()->bytes);
}

}  // namespace

// The key length a reader takes from an /Encrypt dictionary: a /StdCF /Length
// of 32 or less counts bytes, above it bits; below /V 4 the dictionary's own
// /Length, 40 when absent.
TEST(ReadEncryption, KeyLengthFromStdCfOrLength) {
    struct Case {
        crypt::EncryptionMethod method;
        std::optional<std::int64_t> std_cf_length;  // none: leave /StdCF alone
        bool drop_length;
        std::int64_t expected;
    } cases[] = {
        {crypt::EncryptionMethod::Aes128, 16, false, 128},
        {crypt::EncryptionMethod::Aes128, 128, false, 128},
        {crypt::EncryptionMethod::Aes128, 32, false, 256},
        {crypt::EncryptionMethod::Rc4_128, std::nullopt, false, 128},
        {crypt::EncryptionMethod::Rc4_40, std::nullopt, true, 40},
    };
    for (const Case& c : cases) {
        Document source;
        ASSERT_TRUE(cos::set_encryption(source, settings(c.method)));
        cos::Dictionary encrypt = new_encrypt_dictionary(source);
        if (c.drop_length) encrypt.remove("Length");
        if (c.std_cf_length) {
            cos::Dictionary& cf = *encrypt.get_mut("CF")->as_dictionary_mut();
            cf.get_mut("StdCF")->as_dictionary_mut()->set("Length",
                                                          Object::integer(*c.std_cf_length));
        }

        Document reader;
        reader.set_trailer_entry("ID", *source.trailer().get("ID"));
        const std::string password = "user";
        ASSERT_TRUE(
            reader.read_encryption(Object(encrypt), cos::Bytes(password.begin(), password.end())))
            << static_cast<int>(c.method) << " " << c.expected;
        ASSERT_NE(reader.read_security(), nullptr);
        EXPECT_EQ(reader.read_security()->dictionary.length, c.expected)
            << static_cast<int>(c.method);
        EXPECT_TRUE(reader.read_security()->restricted);
        EXPECT_FALSE(reader.encrypt_object().has_value());
    }
}
