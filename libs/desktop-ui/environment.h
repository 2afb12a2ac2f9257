#pragma once
// Reading environment variables through a replaceable lookup, so that the
// decisions that depend on them can be exercised without touching the
// process environment.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace desktop_ui {

// Returns the variable's value, or none when it is unset. Values are raw
// bytes; callers pass over values that are not UTF-8.
using EnvLookup = std::function<std::optional<std::string>(std::string_view name)>;

// The lookup over the real process environment.
std::optional<std::string> process_env(std::string_view name);

}  // namespace desktop_ui
