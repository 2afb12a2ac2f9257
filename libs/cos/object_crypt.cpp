#include "cos/object_crypt.h"

#include <string>

#include "cos/limits.h"
#include "crypt/object_crypt.h"

namespace kv::cos {
namespace {

struct Context {
    const crypt::SecurityHandler& handler;
    std::uint32_t number;
    std::uint16_t generation;
    crypt::Direction direction;
};

bool first_type_is(const Dictionary& dict, std::string_view type) {
    const Object* t = dict.get("Type");
    return t != nullptr && t->is_name(type);
}

// Signature dictionaries keep their /Contents in clear: the signature covers
// the file bytes around it and is written after encryption.
bool is_signature_dictionary(const Dictionary& dict) {
    if (first_type_is(dict, "Sig") || first_type_is(dict, "DocTimeStamp")) return true;
    const Object* contents = dict.get("Contents");
    const Object* byte_range = dict.get("ByteRange");
    return contents != nullptr && contents->is_string() && byte_range != nullptr &&
           byte_range->is_array();
}

Object transform(const Object& object, const Context& ctx, std::uint32_t depth);

Dictionary transform_entries(const Dictionary& dict, const Context& ctx, std::uint32_t depth,
                             bool keep_contents_string) {
    Dictionary out;
    for (const auto& [key, value] : dict) {
        if (keep_contents_string && key == "Contents" && value.is_string()) {
            out.push_back(key, value);
        } else {
            out.push_back(key, transform(value, ctx, depth + 1));
        }
    }
    return out;
}

// The crypt filter a stream names through its /Crypt filter, or "Identity".
std::string named_crypt_filter(const Dictionary& dict) {
    const Object* filter = dict.get("Filter");
    std::optional<std::size_t> position;
    if (filter != nullptr && filter->is_name("Crypt")) {
        position = 0;
    } else if (const Array* names = filter != nullptr ? filter->as_array() : nullptr) {
        for (std::size_t i = 0; i < names->size(); ++i) {
            if ((*names)[i].is_name("Crypt")) {
                position = i;
                break;
            }
        }
    }
    if (!position) return {};

    const Dictionary* parms = nullptr;
    if (const Object* p = dict.get("DecodeParms")) {
        if (p->is_dictionary() && *position == 0) {
            parms = p->as_dictionary();
        } else if (const Array* list = p->as_array(); list != nullptr && *position < list->size()) {
            parms = (*list)[*position].dict_of();
        }
    }
    if (parms != nullptr) {
        if (auto name = parms->get_name("Name")) return std::string(*name);
    }
    return std::string(crypt::kIdentityFilter);
}

Object transform_stream(const Stream& stream, const Context& ctx, std::uint32_t depth) {
    Dictionary dict = transform_entries(stream.dict, ctx, depth, false);
    const crypt::EncryptionDictionary& enc = ctx.handler.dictionary;
    if (first_type_is(stream.dict, "XRef") ||
        (first_type_is(stream.dict, "Metadata") && !enc.encrypt_metadata)) {
        return Object(Stream(std::move(dict), stream.bytes));
    }
    crypt::CryptTarget target = crypt::CryptTarget::stream_data();
    const std::string named = named_crypt_filter(stream.dict);
    if (!named.empty()) {
        target = crypt::CryptTarget::named(crypt::to_bytes(named));
    } else if (first_type_is(stream.dict, "EmbeddedFile")) {
        target = crypt::CryptTarget::embedded_file();
    }
    const crypt::CryptMethod method = ctx.handler.method_for(target);
    if (method == crypt::CryptMethod::Identity) {
        return Object(Stream(std::move(dict), stream.bytes));
    }
    return Object(Stream::make(
        std::move(dict), crypt::crypt_bytes(ctx.handler.file_key, method, ctx.number,
                                            ctx.generation, stream.bytes.data(), ctx.direction)));
}

Object transform(const Object& object, const Context& ctx, std::uint32_t depth) {
    // The parser refuses deeper objects, so only code building objects in memory can get
    // here. Recursion stops at the bound; what lies deeper is dropped when encrypting
    // (writing it would put clear text into a protected file) and kept when decrypting.
    if (depth > kMaxNesting) return ctx.direction == crypt::Direction::Encrypt ? Object() : object;
    switch (object.kind()) {
        case Object::Kind::String: {
            const PdfString& s = *object.as_string();
            const crypt::CryptMethod method =
                ctx.handler.method_for(crypt::CryptTarget::string_data());
            Bytes bytes = crypt::crypt_bytes(ctx.handler.file_key, method, ctx.number,
                                             ctx.generation, s.bytes, ctx.direction);
            // Encrypted bytes are binary; hexadecimal keeps them readable in the file.
            const bool hex = ctx.direction == crypt::Direction::Encrypt ? true : s.hex;
            return Object(PdfString(std::move(bytes), hex));
        }
        case Object::Kind::Array: {
            Array out;
            out.reserve(object.as_array()->size());
            for (const Object& item : *object.as_array())
                out.push_back(transform(item, ctx, depth + 1));
            return Object(std::move(out));
        }
        case Object::Kind::Dictionary: {
            const Dictionary& dict = *object.as_dictionary();
            return Object(transform_entries(dict, ctx, depth, is_signature_dictionary(dict)));
        }
        case Object::Kind::Stream:
            return transform_stream(*object.as_stream(), ctx, depth);
        default:
            return object;
    }
}

}  // namespace

Object crypt_object(const Object& object, const crypt::SecurityHandler& handler,
                    std::uint32_t number, std::uint16_t generation, crypt::Direction direction) {
    return transform(object, Context{handler, number, generation, direction}, 0);
}

}  // namespace kv::cos
