#include "cos/error.h"

#include <fmt/format.h>

#include <utility>

namespace kv::cos {

CosError CosError::syntax(std::uint64_t offset, std::string message) {
    CosError e(Kind::Syntax);
    e.offset_ = offset;
    e.detail_ = std::move(message);
    return e;
}

CosError CosError::missing_object(std::uint32_t number) {
    CosError e(Kind::MissingObject);
    e.object_ = ObjectId{number, 0};
    return e;
}

CosError CosError::not_dictionary(ObjectId id) {
    CosError e(Kind::NotDictionary);
    e.object_ = id;
    return e;
}

CosError CosError::decode(std::string message) {
    CosError e(Kind::Decode);
    e.detail_ = std::move(message);
    return e;
}

CosError CosError::unsupported_security(std::string message) {
    CosError e(Kind::UnsupportedSecurity);
    e.detail_ = std::move(message);
    return e;
}

std::string CosError::message() const {
    switch (kind_) {
        case Kind::NotPdf:
            return "not a PDF file (no %PDF- header)";
        case Kind::Syntax:
            return fmt::format("syntax error at byte {}: {}", offset_, detail_);
        case Kind::MissingObject:
            return fmt::format("object {} is missing", object_.number);
        case Kind::NotDictionary:
            return fmt::format("object {} {} R is not a dictionary", object_.number,
                               object_.generation);
        case Kind::Decode:
            return fmt::format("stream data could not be decoded: {}", detail_);
        case Kind::PasswordRequired:
            return "the document is protected by a password";
        case Kind::WrongPassword:
            return "the password is incorrect";
        case Kind::UnsupportedSecurity:
            return fmt::format("unsupported security: {}", detail_);
        case Kind::LockPoisoned:
            return "internal lock poisoned";
        case Kind::DecodeLimited:
            return "this document was opened read-only with a decode limit and cannot be saved";
    }
    return {};
}

}  // namespace kv::cos
