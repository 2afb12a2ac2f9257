#include "annot/appearance/default_appearance.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fonts/standard_text.h"
#include "fonts/text_util.h"

namespace kv::annot {

namespace {

std::vector<std::string> tokens_of(std::string_view text) {
    std::vector<std::string> tokens;
    std::string current;
    for (char32_t c : fonts::utf8_chars(text)) {
        if (fonts::is_unicode_space(c)) {
            if (!current.empty()) tokens.push_back(std::move(current));
            current.clear();
        } else {
            fonts::append_utf8(current, c);
        }
    }
    if (!current.empty()) tokens.push_back(std::move(current));
    return tokens;
}

// A decimal number: optional sign, digits with an optional fraction (or a fraction
// alone), optional exponent. Words such as "inf" or "nan" are not numbers here, so no
// non-finite value can reach a colour; an overflowing exponent saturates.
std::optional<double> parse_decimal(std::string_view token) {
    std::size_t i = 0;
    if (i < token.size() && (token[i] == '+' || token[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < token.size() && std::isdigit(static_cast<unsigned char>(token[i]))) ++i, ++digits;
    if (i < token.size() && token[i] == '.') {
        ++i;
        while (i < token.size() && std::isdigit(static_cast<unsigned char>(token[i])))
            ++i, ++digits;
    }
    if (digits == 0) return std::nullopt;
    if (i < token.size() && (token[i] == 'e' || token[i] == 'E')) {
        ++i;
        if (i < token.size() && (token[i] == '+' || token[i] == '-')) ++i;
        std::size_t exponent_digits = 0;
        while (i < token.size() && std::isdigit(static_cast<unsigned char>(token[i])))
            ++i, ++exponent_digits;
        if (exponent_digits == 0) return std::nullopt;
    }
    if (i != token.size()) return std::nullopt;
    // from_chars does not take a leading "+".
    std::string_view body = token.front() == '+' ? token.substr(1) : token;
    double value = 0;
    const auto result = std::from_chars(body.data(), body.data() + body.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        const bool negative_exponent =
            body.find("e-") != std::string_view::npos || body.find("E-") != std::string_view::npos;
        if (negative_exponent) return 0.0;
        return body.front() == '-' ? -HUGE_VAL : HUGE_VAL;
    }
    if (result.ec != std::errc() || result.ptr != body.data() + body.size()) return std::nullopt;
    return value;
}

double clamp_unit(double v) {
    return std::clamp(v, 0.0, 1.0);
}

}  // namespace

DefaultAppearance parse_default_appearance(const cos::Dictionary& annotation) {
    DefaultAppearance da;
    const cos::Object* value = annotation.get("DA");
    if (!value || !value->is_string()) return da;
    const std::vector<std::string> tokens =
        tokens_of(fonts::utf8_lossy(value->as_string()->view()));
    if (tokens.size() < 2) return da;
    for (std::size_t k = 0; k + 1 < tokens.size(); ++k) {
        const std::string& op = tokens[k + 1];
        if (op == "g") {
            if (auto v = parse_decimal(tokens[k])) da.red = da.green = da.blue = *v;
        } else if (op == "rg") {
            if (k < 2) continue;
            auto r = parse_decimal(tokens[k - 2]);
            auto g = parse_decimal(tokens[k - 1]);
            auto b = parse_decimal(tokens[k]);
            if (r && g && b) da.red = *r, da.green = *g, da.blue = *b;
        } else if (op == "Tf") {
            if (auto v = parse_decimal(tokens[k]); v && *v > 0) da.font_size = *v;
        }
    }
    da.font_size = std::min(da.font_size, kMaxDefaultAppearanceFontSize);
    da.red = clamp_unit(da.red);
    da.green = clamp_unit(da.green);
    da.blue = clamp_unit(da.blue);
    return da;
}

}  // namespace kv::annot
