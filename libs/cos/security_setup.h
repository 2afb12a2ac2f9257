#pragma once

#include <tl/expected.hpp>

#include "cos/document.h"
#include "cos/error.h"
#include "crypt/records.h"

namespace kv::cos {

// Gives the document new password protection from its next save on: a new
// /Encrypt object, a file identifier when the trailer lacks a usable one, and
// the write-side handler. Objects still read from the file keep being
// decrypted with the handler the document was opened with. Needs exclusive
// access to the document.
tl::expected<void, CosError> set_encryption(Document& document,
                                            const crypt::EncryptionSettings& settings);

// Makes the next save write the document without protection. The trailer
// keeps its /ID. Needs exclusive access to the document.
void remove_encryption(Document& document);

// The /Encrypt dictionary that describes a handler made by
// crypt::SecurityHandler::create.
Dictionary encryption_dictionary_object(const crypt::SecurityHandler& handler);

}  // namespace kv::cos
