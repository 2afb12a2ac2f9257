#pragma once
// The texts the program prints about itself.

#include <string>
#include <string_view>

// The maker's addresses shown in the usage text and the version banner.
#define KV_COMMUNITY_ADDRESS "https://community.kelvora.example"
#define KV_WEBSITE_ADDRESS "https://kelvora.example"

namespace cli {

// The usage text with every "orvane-cli" replaced by `program`; no final
// line break.
std::string usage_text(std::string_view program);

// The build's version string, trimmed; "0.8.0" when that leaves nothing.
std::string version_text();

}  // namespace cli
