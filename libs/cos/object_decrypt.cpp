// Decryption of the strings and streams of one object read from the file.
#include "cos/document_internal.h"
#include "crypt/object_crypt.h"

namespace kv::cos::detail {

namespace {

crypt::CryptTarget stream_target(const Dictionary& dict) {
  const Object* filter = dict.get("Filter");
  std::optional<std::size_t> crypt_at;
  if (filter != nullptr && filter->is_name("Crypt")) {
    crypt_at = 0;
  } else if (const Array* names = filter ? filter->as_array() : nullptr) {
    for (std::size_t i = 0; i < names->size(); ++i) {
      if ((*names)[i].is_name("Crypt")) {
        crypt_at = i;
        break;
      }
    }
  }
  if (crypt_at) {
    const Object* parms = dict.get("DecodeParms");
    const Dictionary* params = nullptr;
    if (parms != nullptr && parms->as_dictionary() != nullptr && *crypt_at == 0) {
      params = parms->as_dictionary();
    } else if (const Array* list = parms ? parms->as_array() : nullptr) {
      if (*crypt_at < list->size()) params = (*list)[*crypt_at].dict_of();
    }
    auto name = params ? params->get_name("Name") : std::nullopt;
    const std::string_view chosen = name ? *name : std::string_view("Identity");
    return crypt::CryptTarget::named(crypt::Bytes(chosen.begin(), chosen.end()));
  }
  if (name_is(dict, "Type", "EmbeddedFile")) return crypt::CryptTarget::embedded_file();
  return crypt::CryptTarget::stream_data();
}

class Decryptor {
 public:
  Decryptor(const crypt::SecurityHandler& handler, std::uint32_t number, std::uint16_t generation)
      : handler_(handler), number_(number), generation_(generation) {}

  Object run(const Object& object) const {
    if (const PdfString* s = object.as_string()) return Object(PdfString(bytes(*s), s->hex));
    if (const Array* items = object.as_array()) {
      Array out;
      out.reserve(items->size());
      for (const Object& item : *items) out.push_back(run(item));
      return Object(std::move(out));
    }
    if (const Dictionary* dict = object.as_dictionary()) {
      const Object* contents = dict->get("Contents");
      const Object* byte_range = dict->get("ByteRange");
      const bool signature = name_is(*dict, "Type", "Sig") || name_is(*dict, "Type", "DocTimeStamp") ||
                             (contents && contents->is_string() && byte_range && byte_range->is_array());
      return Object(run_dict(*dict, signature));
    }
    if (const Stream* stream = object.as_stream()) {
      Stream out(run_dict(stream->dict, false), stream->bytes);
      const bool exempt = name_is(stream->dict, "Type", "XRef") ||
                          (name_is(stream->dict, "Type", "Metadata") &&
                           !handler_.dictionary.encrypt_metadata);
      if (!exempt) {
        const auto method = handler_.method_for(stream_target(stream->dict));
        out.bytes = SharedBytes::from(crypt::crypt_bytes(handler_.file_key, method, number_,
                                                         generation_, stream->bytes.data(),
                                                         crypt::Direction::Decrypt));
      }
      return Object(std::move(out));
    }
    return object;
  }

 private:
  Dictionary run_dict(const Dictionary& dict, bool signature) const {
    Dictionary out;
    for (const auto& [key, value] : dict) {
      if (signature && key == "Contents" && value.is_string()) {
        out.push_back(key, value);
      } else {
        out.push_back(key, run(value));
      }
    }
    return out;
  }

  Bytes bytes(const PdfString& s) const {
    const auto method = handler_.method_for(crypt::CryptTarget::string_data());
    return crypt::crypt_bytes(handler_.file_key, method, number_, generation_, s.bytes,
                              crypt::Direction::Decrypt);
  }

  const crypt::SecurityHandler& handler_;
  std::uint32_t number_;
  std::uint16_t generation_;
};

}  // namespace

Object decrypt_object(const Object& object, const crypt::SecurityHandler& handler,
                      std::uint32_t number, std::uint16_t generation) {
  return Decryptor(handler, number, generation).run(object);
}

}  // namespace kv::cos::detail
