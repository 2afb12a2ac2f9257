#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "crypt/bytes.h"
#include "crypt/records.h"

// Turning password text into the bytes that the key computations take.
namespace kv::crypt {

inline constexpr std::size_t kPaddedPasswordSize = 32;

// The fixed padding that fills short passwords for revisions 2 to 4.
extern const std::array<std::uint8_t, kPaddedPasswordSize> kPasswordPadding;

// Revisions 5 and 6 use at most this many password bytes.
inline constexpr std::size_t kMaxPasswordR6 = 127;

// The PDFDocEncoding byte of a character, or none.
std::optional<std::uint8_t> pdfdoc_byte(char32_t c);

// Revisions 2 to 4: the text as PDFDocEncoding bytes; characters without a
// byte are dropped and at most 32 bytes are produced.
Bytes to_pdfdoc_password(std::string_view utf8);

// True when every character of the text has a PDFDocEncoding byte.
bool fits_pdfdoc(std::string_view utf8);

// Revisions 5 and 6: the text prepared with SASLprep (the raw UTF-8 bytes when
// the preparation refuses it), cut to 127 bytes.
Bytes saslprep_password(std::string_view utf8);

// The first 32 bytes of the password, filled up with the padding.
std::array<std::uint8_t, kPaddedPasswordSize> pad_password(ByteView password);

// The bytes a new encryption of the given method will compute its keys from.
Bytes prepare_password(EncryptionMethod method, std::string_view utf8);

}  // namespace kv::crypt
