#pragma once
// Byte payloads of the settings record in their text forms: Base64 for
// pictures and stamps, PEM for trusted certificates.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "desktop-ui/settings_record.h"

namespace desktop_ui {

// Standard alphabet ("+", "/"), padded with "=".
std::string encode_base64_text(const Bytes& bytes);

// Strict: standard alphabet, length a multiple of four, padding only at the
// end. None for anything else.
std::optional<Bytes> decode_base64_text(std::string_view text);

// A certificate's PEM text: the CERTIFICATE markers around the DER in
// Base64 lines of 64 characters, every line ended by a line feed.
std::string certificate_pem_text(const Bytes& der);

// The certificates in one stored text: the text as DER, else every PEM
// CERTIFICATE block in it that holds a readable certificate, in order.
std::vector<Bytes> certificates_from_text(std::string_view text);

// Whether the bytes start like a picture file the program can show (PNG,
// JPEG, GIF, BMP or WebP).
bool looks_like_picture(const Bytes& bytes);

// The longest Base64 text accepted for a signature picture: 4 MiB of bytes.
inline constexpr std::size_t kMaxSignatureImageBase64 = 5'592'408;

}  // namespace desktop_ui
