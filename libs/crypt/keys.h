#pragma once

#include <cstddef>
#include <optional>
#include <tl/expected.hpp>

#include "crypt/bytes.h"
#include "crypt/error.h"
#include "crypt/records.h"

// File-key derivation and password checks of the standard security handler.
// Password arguments are the prepared bytes (see password.h).
namespace kv::crypt {

// The file key length in bytes for revisions 2 to 4: 5 for revision 2,
// otherwise /Length clamped to 40..128 bits.
std::size_t key_length_bytes(const EncryptionDictionary& dict);

// Revisions 2 to 4: the file key computed from a user password.
Bytes compute_file_key(const EncryptionDictionary& dict, ByteView first_id, ByteView password);

// Revisions 2 to 4: the RC4 key that protects /O, from an owner password.
Bytes owner_rc4_key(const EncryptionDictionary& dict, ByteView owner_password);

// Revisions 2 to 4: the /U value for a file key (32 bytes).
Bytes compute_u(const EncryptionDictionary& dict, ByteView first_id, ByteView file_key);

// Revisions 2 to 4: the file key when the password is the user password.
std::optional<Bytes> check_user_password(const EncryptionDictionary& dict, ByteView first_id,
                                         ByteView password);

// As check_user_password; when that fails on a revision 4 dictionary that
// leaves metadata in clear, tries once more as if metadata were encrypted,
// since some writers leave that flag out of the key.
std::optional<Bytes> check_user_password_lenient(const EncryptionDictionary& dict,
                                                 ByteView first_id, ByteView password);

// Revisions 5 and 6: the password hash with an 8-byte salt and extra bytes
// (empty, or the first 48 bytes of /U). 32 bytes.
Bytes hash_r6(ByteView password, ByteView salt, ByteView extra, std::int64_t revision);

enum class PasswordRole { Owner, User };

// Revisions 5 and 6: the file key when the password matches in the given
// role, none when it does not, or Malformed when /O, /U, /OE or /UE are short.
tl::expected<std::optional<Bytes>, CryptError> check_password_r6(const EncryptionDictionary& dict,
                                                                 ByteView password,
                                                                 PasswordRole role);

// RC4 applied 20 times with the key XORed with 0..19 (ascending to encrypt,
// descending to decrypt): the revision 3+ form of /O and /U.
Bytes rc4_twenty_rounds(ByteView key, ByteView data, Direction direction);

}  // namespace kv::crypt
