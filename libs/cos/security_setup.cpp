#include "cos/security_setup.h"

#include <algorithm>
#include <memory>

#include "cos/document_internal.h"
#include "crypt/setup.h"

namespace kv::cos {
namespace {

constexpr std::uint16_t kMaxGeneration = 65535;

Object hex_string(const crypt::Bytes& bytes) {
    return Object(PdfString(bytes, true));
}

// The old /Encrypt object is freed with a raised generation so that its number
// is not mistaken for the same object later.
void delete_old_encrypt_object(Document& document) {
    const Object* encrypt = detail::Internals::trailer(document).get("Encrypt");
    if (encrypt == nullptr) return;
    if (auto id = encrypt->as_reference()) {
        const auto generation = static_cast<std::uint16_t>(
            std::min<std::uint32_t>(id->generation + 1u, kMaxGeneration));
        detail::Internals::edited_objects(document).insert_or_assign(
            id->number, EditedEntry{EditedEntry::Deleted{generation}});
    }
}

// The first file identifier the new keys are computed with: the trailer's when
// it has an /ID pair, otherwise a new one made from the seed and stored.
crypt::Bytes first_file_id(Document& document, const crypt::Seed& seed) {
    if (const Object* id = detail::Internals::trailer(document).get("ID")) {
        if (const Array* pair = id->as_array(); pair != nullptr && pair->size() == 2) {
            const PdfString* first = (*pair)[0].as_string();
            return first != nullptr ? first->bytes : crypt::Bytes();
        }
    }
    const crypt::FileId made = crypt::new_file_identifier(seed);
    crypt::Bytes bytes(made.begin(), made.end());
    detail::Internals::trailer(document).set("ID",
                                             Object(Array{hex_string(bytes), hex_string(bytes)}));
    return bytes;
}

}  // namespace

Dictionary encryption_dictionary_object(const crypt::SecurityHandler& handler) {
    const crypt::EncryptionDictionary& d = handler.dictionary;
    Dictionary out;
    out.push_back("Filter", Object::name("Standard"));
    out.push_back("V", Object::integer(d.v));
    out.push_back("R", Object::integer(d.r));
    out.push_back("Length", Object::integer(d.length));
    out.push_back("O", hex_string(d.o));
    out.push_back("U", hex_string(d.u));
    out.push_back("P", Object::integer(d.p));
    if (d.v == 4 || d.v == 5) {
        Dictionary std_cf;
        std_cf.push_back("Type", Object::name("CryptFilter"));
        std_cf.push_back("CFM", Object::name(d.v == 4 ? "AESV2" : "AESV3"));
        std_cf.push_back("Length", Object::integer(d.v == 4 ? 16 : 32));  // bytes
        std_cf.push_back("AuthEvent", Object::name("DocOpen"));
        Dictionary cf;
        cf.push_back("StdCF", Object(std::move(std_cf)));
        out.push_back("CF", Object(std::move(cf)));
        out.push_back("StmF", Object::name("StdCF"));
        out.push_back("StrF", Object::name("StdCF"));
        if (!d.encrypt_metadata) out.push_back("EncryptMetadata", Object::boolean(false));
        if (d.v == 5) {
            out.push_back("OE", hex_string(d.oe));
            out.push_back("UE", hex_string(d.ue));
            out.push_back("Perms", hex_string(d.perms));
        }
    }
    return out;
}

tl::expected<void, CosError> set_encryption(Document& document,
                                            const crypt::EncryptionSettings& requested) {
    // A caller that left the seed empty would otherwise get a file key and salts
    // anyone can recompute; draw fresh unpredictable bytes instead.
    crypt::EncryptionSettings settings = requested;
    const bool seed_unset = std::all_of(settings.seed.begin(), settings.seed.end(),
                                        [](std::uint8_t b) { return b == 0; });
    if (seed_unset) {
        auto fresh = crypt::random_seed();
        if (!fresh)
            return tl::make_unexpected(
                CosError::unsupported_security("no random bytes for the encryption keys"));
        settings.seed = *fresh;
    }
    const crypt::Bytes first_id = first_file_id(document, settings.seed);
    auto handler = crypt::SecurityHandler::create(settings, first_id);
    if (!handler)
        return tl::make_unexpected(CosError::unsupported_security(handler.error().message()));

    Dictionary encrypt = encryption_dictionary_object(*handler);
    delete_old_encrypt_object(document);
    const ObjectId id = document.add_object(std::move(encrypt));
    detail::Internals::trailer(document).set("Encrypt", Object::reference(id.number, 0));

    detail::Internals::write_security(document) =
        std::make_shared<const crypt::SecurityHandler>(std::move(*handler));
    detail::Internals::write_encrypt_object(document) = id.number;
    detail::Internals::security_changed(document) = true;
    return {};
}

void remove_encryption(Document& document) {
    delete_old_encrypt_object(document);
    detail::Internals::trailer(document).remove("Encrypt");
    detail::Internals::write_security(document) = nullptr;
    detail::Internals::write_encrypt_object(document) = std::nullopt;
    detail::Internals::security_changed(document) = true;
}

}  // namespace kv::cos
