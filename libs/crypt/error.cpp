#include "crypt/error.h"

namespace kv::crypt {

std::string CryptError::message() const {
    switch (kind_) {
        case Kind::WrongPassword:
            return "the password is incorrect";
        case Kind::Unsupported:
            return "unsupported security handler: " + text_;
        case Kind::Malformed:
            return "malformed encryption dictionary: " + text_;
    }
    return {};
}

}  // namespace kv::crypt
