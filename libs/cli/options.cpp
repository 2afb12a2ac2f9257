#include "cli/options.h"

#include <fmt/format.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace cli {
namespace {

bool is_option_word(std::string_view arg) {
    return arg.size() >= 2 && arg.substr(0, 2) == "--";
}

bool equals_ascii_nocase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (x != b[i]) return false;
    }
    return true;
}

}  // namespace

std::optional<std::string> check_options(std::string_view command, Args args, OptionTable table) {
    bool has_root = false;
    for (const auto& row : table) has_root = has_root || row.name == "--root";
    if (has_root) {
        for (std::size_t i = 0; i < args.size(); ++i) {
            if (args[i] != "--root") continue;
            const bool usable = i + 1 < args.size() && !args[i + 1].empty() &&
                                (args[i + 1].size() == 1 || args[i + 1].substr(0, 2) != "--");
            if (!usable) return fmt::format("{}: --root needs a directory value", command);
            for (std::size_t j = i + 1; j < args.size(); ++j) {
                if (args[j] == "--root")
                    return fmt::format("{}: --root may only be supplied once", command);
            }
            break;
        }
    }
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (!is_option_word(args[i])) continue;
        const OptionRow* match = nullptr;
        for (const auto& row : table) {
            if (row.name == args[i]) match = &row;
        }
        if (match == nullptr)
            return fmt::format("{}: unknown option --{}", command,
                               std::string_view(args[i]).substr(2));
        if (match->takes_value) ++i;
    }
    return std::nullopt;
}

std::vector<std::string> positional_args(Args args) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (is_option_word(args[i])) {
            ++i;
            continue;
        }
        out.push_back(args[i]);
    }
    return out;
}

std::optional<std::string> option_value(Args args, std::string_view name) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == name) {
            if (i + 1 < args.size()) return args[i + 1];
            return std::nullopt;
        }
    }
    return std::nullopt;
}

bool has_flag(Args args, std::string_view name) {
    for (const auto& arg : args) {
        if (arg == name) return true;
    }
    return false;
}

std::optional<std::uint64_t> parse_unsigned(std::string_view text) {
    if (!text.empty() && text[0] == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        const std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
        if (value > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

std::optional<float> parse_float32(std::string_view text) {
    std::string_view body = text;
    bool negative = false;
    if (!body.empty() && (body[0] == '+' || body[0] == '-')) {
        negative = body[0] == '-';
        body.remove_prefix(1);
    }
    if (equals_ascii_nocase(body, "inf") || equals_ascii_nocase(body, "infinity")) {
        return negative ? -std::numeric_limits<float>::infinity()
                        : std::numeric_limits<float>::infinity();
    }
    if (equals_ascii_nocase(body, "nan")) return std::numeric_limits<float>::quiet_NaN();
    // Check the syntax ourselves; strtof accepts forms (hex, leading blanks)
    // that are not decimal numbers.
    std::size_t i = 0;
    std::size_t digits = 0;
    while (i < body.size() && body[i] >= '0' && body[i] <= '9') ++i, ++digits;
    if (i < body.size() && body[i] == '.') {
        ++i;
        while (i < body.size() && body[i] >= '0' && body[i] <= '9') ++i, ++digits;
    }
    if (digits == 0) return std::nullopt;
    if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
        ++i;
        if (i < body.size() && (body[i] == '+' || body[i] == '-')) ++i;
        std::size_t exp_digits = 0;
        while (i < body.size() && body[i] >= '0' && body[i] <= '9') ++i, ++exp_digits;
        if (exp_digits == 0) return std::nullopt;
    }
    if (i != body.size()) return std::nullopt;
    const std::string copy(text);
    errno = 0;
    // Out-of-range values become infinity or zero, as a float parser rounds them.
    return std::strtof(copy.c_str(), nullptr);
}

}  // namespace cli
