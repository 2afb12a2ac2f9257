#pragma once
// The option conventions every subcommand shares: exact "--name" options with
// their value in the next argument, checked against the subcommand's table.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

using Args = std::span<const std::string>;

struct OptionRow {
    std::string_view name;  // with its two leading dashes
    bool takes_value = false;
};
using OptionTable = std::span<const OptionRow>;

// Nothing when the arguments pass, else the message naming `command`.
std::optional<std::string> check_options(std::string_view command, Args args, OptionTable table);

// Walking from the first argument, "--x" is dropped with the argument after
// it (whatever the table says); everything else is kept.
std::vector<std::string> positional_args(Args args);

// The argument after the first one equal to `name`; none when absent or last.
std::optional<std::string> option_value(Args args, std::string_view name);

bool has_flag(Args args, std::string_view name);

// An optional "+" and one or more ASCII digits, fitting 64 bits.
std::optional<std::uint64_t> parse_unsigned(std::string_view text);

// A 32-bit float in decimal notation (optional sign, digits with an optional
// point, optional exponent) or inf, infinity, nan in any case.
std::optional<float> parse_float32(std::string_view text);

}  // namespace cli
