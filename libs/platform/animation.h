#pragma once
// The desktop's "enable animations" preference.

#include <string>
#include <tl/expected.hpp>

namespace platform {

// True when the desktop wants animations, false when it asks for reduced
// motion; an error text when the desktop gives no answer (no settings
// service, no such key, or an answer that does not read).
tl::expected<bool, std::string> read_animation_setting();

// Reads the answer of the desktop settings tool: "true" or "false", white
// space around it ignored.
tl::expected<bool, std::string> parse_animation_answer(const std::string& text);

}  // namespace platform
