#pragma once
// Reading environment variables as text.

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// True when the bytes are well-formed UTF-8 (no overlongs, no surrogates).
bool is_valid_utf8(std::string_view bytes);

// The variable's value when it is set and is valid UTF-8; none otherwise.
// A variable that is set to the empty text gives the empty text.
std::optional<std::string> env_text(const char* name);

// The variable's value when it is set, not empty and valid UTF-8.
std::optional<std::string> env_nonempty(const char* name);

}  // namespace platform
