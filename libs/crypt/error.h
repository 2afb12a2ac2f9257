#pragma once

#include <string>

#include "crypt/bytes.h"

namespace kv::crypt {

// Why the security handler refused to open or build a document's protection.
class CryptError {
  public:
    enum class Kind {
        WrongPassword,  // no candidate password opens the document
        Unsupported,    // another handler, or a revision we do not implement
        Malformed,      // the /Encrypt values cannot be those of a valid handler
    };

    static CryptError wrong_password() { return CryptError(Kind::WrongPassword, {}); }
    static CryptError unsupported(std::string text) {
        return CryptError(Kind::Unsupported, std::move(text));
    }
    static CryptError malformed(std::string text) {
        return CryptError(Kind::Malformed, std::move(text));
    }

    Kind kind() const { return kind_; }
    // The detail carried by Unsupported and Malformed (empty for WrongPassword).
    const std::string& text() const { return text_; }
    // The text shown to the user.
    std::string message() const;

    friend bool operator==(const CryptError&, const CryptError&) = default;

  private:
    CryptError(Kind kind, std::string text) : kind_(kind), text_(std::move(text)) {}

    Kind kind_;
    std::string text_;
};

}  // namespace kv::crypt
