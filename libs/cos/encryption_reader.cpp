// Reading the trailer's /Encrypt dictionary, testing the password and
// installing the security handler that decrypts every object read afterwards.
#include <algorithm>
#include <limits>
#include <string_view>

#include "cos/document.h"
#include "cos/document_internal.h"

namespace kv::cos {

namespace {

constexpr std::string_view kDanglingEncrypt =
    "the trailer names an /Encrypt dictionary that does not exist; reading the file as unencrypted";

// Key lengths up to this many count bytes in a /StdCF /Length; above it, bits.
constexpr std::int64_t kLargestByteLength = 32;

// Reads the values of one /Encrypt dictionary; references are followed where
// the format allows them and count as missing elsewhere.
class EncryptReader {
  public:
    EncryptReader(const Document& doc, const Dictionary& dict) : doc_(doc), dict_(dict) {}

    // A value looked up through a reference.
    SharedObject resolved(std::string_view key) const { return resolved_in(dict_, key); }
    SharedObject resolved_in(const Dictionary& dict, std::string_view key) const {
        const Object* value = dict.get(key);
        if (value == nullptr) return detail::make_null();
        return doc_.resolve(*value);
    }

    std::int64_t integer(std::string_view key, std::int64_t fallback) const {
        return detail::whole_number_of(*resolved(key)).value_or(fallback);
    }

    crypt::Bytes bytes(std::string_view key) const {
        const SharedObject value = resolved(key);
        if (const PdfString* s = value->as_string()) return s->bytes;
        return {};
    }

    // Names count only when given directly.
    std::optional<crypt::Bytes> direct_name(std::string_view key) const {
        auto name = dict_.get_name(key);
        if (!name) return std::nullopt;
        return crypt::Bytes(name->begin(), name->end());
    }

  private:
    const Document& doc_;
    const Dictionary& dict_;
};

crypt::EncryptionDictionary read_dictionary(const Document& doc, const Dictionary& dict) {
    const EncryptReader reader(doc, dict);
    crypt::EncryptionDictionary out;

    std::optional<Dictionary> std_cf;
    const SharedObject cf = reader.resolved("CF");
    if (const Dictionary* filters = cf->dict_of()) {
        for (const auto& [key, value] : *filters) {
            const SharedObject entry = doc.resolve(value);
            const Dictionary* filter = entry->dict_of();
            if (filter == nullptr) continue;
            const auto cfm = filter->get_name("CFM");
            out.crypt_filters.push_back(
                {crypt::Bytes(key.begin(), key.end()),
                 cfm ? crypt::crypt_method_from_cfm(*cfm) : crypt::CryptMethod::Identity});
        }
        if (const Object* std_value = filters->get("StdCF")) {
            const SharedObject entry = doc.resolve(*std_value);
            if (const Dictionary* filter = entry->dict_of()) std_cf = *filter;
        }
    }

    out.v = reader.integer("V", 0);
    if (out.v > 4) {
        out.length = 256;
    } else if (out.v == 4) {
        out.length = 128;
        const Object* std_length = std_cf ? std_cf->get("Length") : nullptr;
        if (auto l = std_length ? detail::whole_number_of(*std_length) : std::nullopt) {
            // A byte count is turned into bits; a hostile negative count must not
            // overflow on the way (the key computations clamp the result anyway).
            constexpr std::int64_t kSmallestByteLength =
                std::numeric_limits<std::int64_t>::min() / 8;
            out.length = *l > kLargestByteLength ? *l : std::max(*l, kSmallestByteLength) * 8;
        }
    } else {
        out.length = reader.integer("Length", 40);
    }

    out.filter = reader.direct_name("Filter").value_or(crypt::Bytes{});
    out.r = reader.integer("R", 0);
    out.o = reader.bytes("O");
    out.u = reader.bytes("U");
    out.oe = reader.bytes("OE");
    out.ue = reader.bytes("UE");
    out.perms = reader.bytes("Perms");
    // Only the low 32 bits count, so 4294967292 and -4 give the same rights.
    out.p = static_cast<std::int32_t>(static_cast<std::uint32_t>(reader.integer("P", -1)));
    if (const Object* meta = dict.get("EncryptMetadata");
        meta != nullptr && meta->as_bool() == false) {
        out.encrypt_metadata = false;
    }
    if (auto stm_f = reader.direct_name("StmF")) out.stm_f = *stm_f;
    if (auto str_f = reader.direct_name("StrF")) out.str_f = *str_f;
    if (auto eff = reader.direct_name("EFF")) out.eff = *eff;
    return out;
}

crypt::Bytes first_file_id(const Dictionary& trailer) {
    const Object* id = trailer.get("ID");
    const Array* items = id ? id->as_array() : nullptr;
    if (items == nullptr || items->empty()) return {};
    if (const PdfString* first = (*items)[0].as_string()) return first->bytes;
    return {};
}

CosError map_error(const crypt::CryptError& error, bool password_given) {
    switch (error.kind()) {
        case crypt::CryptError::Kind::WrongPassword:
            return password_given ? CosError::wrong_password() : CosError::password_required();
        case crypt::CryptError::Kind::Unsupported:
            return CosError::unsupported_security("unsupported security handler: " + error.text());
        case crypt::CryptError::Kind::Malformed:
            break;
    }
    return CosError::unsupported_security("malformed encryption dictionary: " + error.text());
}

}  // namespace

tl::expected<void, CosError> Document::read_encryption(const Object& encrypt,
                                                       const std::optional<Bytes>& password) {
    cache_token_ = std::make_shared<const CacheToken>();

    std::optional<Dictionary> dict;
    std::optional<std::uint32_t> number;
    if (const Dictionary* inline_dict = encrypt.as_dictionary()) {
        dict = *inline_dict;
    } else if (auto id = encrypt.as_reference()) {
        const SharedObject target = get_object(id->number);
        if (const Dictionary* d = target->dict_of()) {
            dict = *d;
            number = id->number;
        }
    }
    if (!dict) {
        add_warning(std::string(kDanglingEncrypt));
        trailer_.remove("Encrypt");
        return {};
    }

    const crypt::EncryptionDictionary values = read_dictionary(*this, *dict);
    const crypt::Bytes first_id = first_file_id(trailer_);
    std::optional<std::string_view> typed;
    if (password)
        typed = std::string_view(reinterpret_cast<const char*>(password->data()), password->size());
    auto handler = crypt::SecurityHandler::open(values, first_id, typed);
    if (!handler) return tl::unexpected(map_error(handler.error(), password.has_value()));

    read_security_ = std::make_shared<const crypt::SecurityHandler>(std::move(*handler));
    encrypt_object_ = number;
    object_cache_ = std::make_shared<ObjectCache>();
    object_stream_cache_ = std::make_shared<ObjectStreamCache>();
    return {};
}

}  // namespace kv::cos
