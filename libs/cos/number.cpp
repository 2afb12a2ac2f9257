#include "cos/number.h"

#include <cctype>
#include <charconv>
#include <limits>
#include <string>

namespace kv::cos::number {

namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

bool starts_with_word(std::string_view s, std::string_view word) {
    if (s.size() < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(s[i])) != word[i]) return false;
    }
    return true;
}

}  // namespace

std::size_t float_prefix_length(std::string_view s) {
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    const std::string_view rest = s.substr(i);
    if (starts_with_word(rest, "infinity")) return i + 8;
    if (starts_with_word(rest, "inf")) return i + 3;
    if (starts_with_word(rest, "nan")) return i + 3;

    std::size_t digits = 0;
    while (i < s.size() && is_digit(s[i])) ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && is_digit(s[i])) ++i, ++digits;
    }
    if (digits == 0) return 0;
    std::size_t end = i;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        std::size_t exp_digits = 0;
        while (j < s.size() && is_digit(s[j])) ++j, ++exp_digits;
        if (exp_digits > 0) end = j;
    }
    return end;
}

double to_double(std::string_view literal) {
    std::string_view body = literal;
    bool negative = false;
    if (!body.empty() && (body[0] == '+' || body[0] == '-')) {
        negative = body[0] == '-';
        body.remove_prefix(1);
    }
    double value = 0.0;
    const auto [ptr, ec] = std::from_chars(body.data(), body.data() + body.size(), value);
    (void)ptr;
    if (ec == std::errc::result_out_of_range) {
        // Decide between overflow and underflow from the decimal magnitude: significant digits
        // before the point, plus the exponent.
        long long magnitude = 0;
        bool seen_nonzero = false, after_point = false;
        std::size_t i = 0;
        for (; i < body.size() && body[i] != 'e' && body[i] != 'E'; ++i) {
            if (body[i] == '.') {
                after_point = true;
            } else if (!after_point) {
                if (body[i] != '0' || seen_nonzero) ++magnitude, seen_nonzero = true;
            } else if (!seen_nonzero) {
                if (body[i] == '0')
                    --magnitude;
                else
                    seen_nonzero = true;
            }
        }
        if (i < body.size()) {
            long long exp = 0;
            std::string_view e = body.substr(i + 1);
            bool exp_negative = !e.empty() && e[0] == '-';
            if (!e.empty() && (e[0] == '+' || e[0] == '-')) e.remove_prefix(1);
            for (char c : e) {
                exp = exp * 10 + (c - '0');
                if (exp > 100000) break;  // far beyond any double either way
            }
            magnitude += exp_negative ? -exp : exp;
        }
        value = magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (ec != std::errc()) {
        value = 0.0;
    }
    return negative ? -value : value;
}

std::optional<std::int64_t> to_int64(std::string_view s) {
    if (s.empty()) return std::nullopt;
    const bool negative = s[0] == '-';
    std::string_view digits = negative ? s.substr(1) : s;
    if (digits.empty()) return std::nullopt;
    for (char c : digits) {
        if (!is_digit(c)) return std::nullopt;
    }
    std::int64_t value = 0;
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || ptr != s.data() + s.size()) return std::nullopt;
    return value;
}

std::optional<std::uint64_t> to_uint64(std::string_view s) {
    if (!s.empty() && s[0] == '+') s.remove_prefix(1);
    if (s.empty()) return std::nullopt;
    for (char c : s) {
        if (!is_digit(c)) return std::nullopt;
    }
    std::uint64_t value = 0;
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || ptr != s.data() + s.size()) return std::nullopt;
    return value;
}

}  // namespace kv::cos::number
