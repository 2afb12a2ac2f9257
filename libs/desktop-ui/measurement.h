#pragma once
// The system's measurement units: the default of the units setting.

#include <optional>
#include <string_view>

#include "desktop-ui/environment.h"

namespace desktop_ui {

// The units a user may choose for lengths.
enum class UnitChoice { Inches, Millimetres, Centimetres, Points };

// What one locale value (such as "en_US.UTF-8") says: its two-letter region
// decides, "US", "LR" and "MM" measuring in inches. None when it says nothing.
std::optional<UnitChoice> measurement_from_locale(std::string_view value);

// `LC_ALL`, `LC_MEASUREMENT`, `LANG` in this order; the first that decides
// wins; inches when none does.
UnitChoice measurement_from_environment(const EnvLookup& env);

// The process environment's answer, computed once.
UnitChoice system_measurement();

}  // namespace desktop_ui
