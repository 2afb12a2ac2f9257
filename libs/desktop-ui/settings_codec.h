#pragma once
// Trusted certificates in the settings record: PEM text out, DER or PEM in.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "desktop-ui/settings_record.h"

namespace desktop_ui {

// A certificate's PEM text: the CERTIFICATE markers around the DER in
// Base64 lines of 64 characters, every line ended by a line feed.
std::string certificate_pem_text(const Bytes& der);

// The certificates in one stored text: the text as DER, else every PEM
// CERTIFICATE block in it that holds a readable certificate, in order.
std::vector<Bytes> certificates_from_text(std::string_view text);

}  // namespace desktop_ui
