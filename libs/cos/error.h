#pragma once

#include <cstdint>
#include <string>

#include "cos/object_id.h"

namespace kv::cos {

// The one error type of the object layer. Its text (message()) reaches users unchanged,
// so the wording is part of the interface. Every variant is complete on its own: the
// cause has already been turned into the carried text.
class CosError {
  public:
    enum class Kind {
        NotPdf,
        Syntax,
        MissingObject,
        NotDictionary,
        Decode,
        PasswordRequired,
        WrongPassword,
        UnsupportedSecurity,
        LockPoisoned,
        DecodeLimited,
    };

    static CosError not_pdf() { return CosError(Kind::NotPdf); }
    // offset: byte position where parsing failed (0 when the failure has no place in the file).
    static CosError syntax(std::uint64_t offset, std::string message);
    static CosError missing_object(std::uint32_t number);
    static CosError not_dictionary(ObjectId id);
    static CosError decode(std::string message);
    static CosError password_required() { return CosError(Kind::PasswordRequired); }
    static CosError wrong_password() { return CosError(Kind::WrongPassword); }
    static CosError unsupported_security(std::string message);
    static CosError lock_poisoned() { return CosError(Kind::LockPoisoned); }
    static CosError decode_limited() { return CosError(Kind::DecodeLimited); }

    Kind kind() const { return kind_; }
    // Syntax: the byte position; 0 for every other kind.
    std::uint64_t offset() const { return offset_; }
    // Syntax, Decode, UnsupportedSecurity: the carried message; empty otherwise.
    const std::string& detail() const { return detail_; }
    // MissingObject and NotDictionary: the object concerned; {0, 0} otherwise.
    ObjectId object() const { return object_; }

    // The user-visible text, for example "syntax error at byte 12: unterminated string".
    std::string message() const;

    friend bool operator==(const CosError&, const CosError&) = default;

  private:
    explicit CosError(Kind kind) : kind_(kind) {}

    Kind kind_;
    std::uint64_t offset_ = 0;
    std::string detail_;
    ObjectId object_;
};

}  // namespace kv::cos
