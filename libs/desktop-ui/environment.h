#pragma once
// Reading environment variables through a replaceable lookup, so that the
// decisions that depend on them can be exercised without touching the
// process environment.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace desktop_ui {

// Returns the variable's value, or none when it is unset.
using EnvLookup = std::function<std::optional<std::string>(std::string_view name)>;

// The lookup over the real process environment.
std::optional<std::string> process_env(std::string_view name);

// True when `text` is well-formed UTF-8.
bool is_valid_utf8(std::string_view text);

}  // namespace desktop_ui
