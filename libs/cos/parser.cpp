#include "cos/parser.h"

#include <fmt/format.h>

#include <string>
#include <unordered_map>

#include "cos/limits.h"
#include "cos/number.h"
#include "cos/utf8.h"

namespace kv::cos {

namespace {

using Result = tl::expected<Object, CosError>;

tl::unexpected<CosError> fail(std::size_t position, std::string message) {
    return tl::unexpected(CosError::syntax(position, std::move(message)));
}

std::string_view as_text(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

int hex_value(std::uint8_t b) {
    if (b >= '0' && b <= '9') return b - '0';
    if (b >= 'a' && b <= 'f') return b - 'a' + 10;
    if (b >= 'A' && b <= 'F') return b - 'A' + 10;
    return -1;
}

bool is_digit(std::uint8_t b) {
    return b >= '0' && b <= '9';
}

// After the opening parenthesis.
Result parse_literal_string(Lexer& lx) {
    Bytes out;
    std::uint64_t depth = 1;  // parentheses open inside the string
    while (true) {
        auto b = lx.peek();
        if (!b) return fail(lx.size(), "unterminated string");
        lx.advance();
        switch (*b) {
            case '(':
                ++depth;
                out.push_back(*b);
                break;
            case ')':
                if (--depth == 0) return Object::string(PdfString(std::move(out), false));
                out.push_back(*b);
                break;
            case '\r':
                // A bare CR or CR LF is one LF.
                if (lx.peek() == '\n') lx.advance();
                out.push_back('\n');
                break;
            case '\\': {
                auto e = lx.peek();
                if (!e) return fail(lx.size(), "unterminated string");
                lx.advance();
                switch (*e) {
                    case 'n':
                        out.push_back('\n');
                        break;
                    case 'r':
                        out.push_back('\r');
                        break;
                    case 't':
                        out.push_back('\t');
                        break;
                    case 'b':
                        out.push_back(0x08);
                        break;
                    case 'f':
                        out.push_back(0x0C);
                        break;
                    case '\r':
                        if (lx.peek() == '\n') lx.advance();
                        break;  // line continuation
                    case '\n':
                        break;  // line continuation
                    default:
                        if (*e >= '0' && *e <= '7') {
                            unsigned value = *e - '0';
                            for (int k = 0; k < 2; ++k) {
                                auto d = lx.peek();
                                if (!d || *d < '0' || *d > '7') break;
                                value = value * 8 + (*d - '0');
                                lx.advance();
                            }
                            out.push_back(static_cast<std::uint8_t>(value & 0xFF));
                        } else {
                            // \( \) \\ give themselves; any other escaped byte is kept without the
                            // backslash.
                            out.push_back(*e);
                        }
                }
                break;
            }
            default:
                out.push_back(*b);
        }
    }
}

// After the opening '<'.
Result parse_hex_string(Lexer& lx) {
    Bytes out;
    int high = -1;
    while (true) {
        auto b = lx.peek();
        if (!b) return fail(lx.size(), "unterminated hex string");
        lx.advance();
        if (*b == '>') break;
        if (is_whitespace(*b)) continue;
        const int v = hex_value(*b);
        if (v < 0) return fail(lx.position(), "invalid hex digit");
        if (high < 0) {
            high = v;
        } else {
            out.push_back(static_cast<std::uint8_t>(high << 4 | v));
            high = -1;
        }
    }
    if (high >= 0) out.push_back(static_cast<std::uint8_t>(high << 4));
    return Object::string(PdfString(std::move(out), true));
}

// After the '/'.
std::string parse_name_bytes(Lexer& lx) {
    std::string out;
    while (auto b = lx.peek()) {
        if (!is_regular(*b)) break;
        if (*b == '#') {
            auto h1 = lx.peek(1), h2 = lx.peek(2);
            if (h1 && h2 && hex_value(*h1) >= 0 && hex_value(*h2) >= 0) {
                out.push_back(static_cast<char>(hex_value(*h1) << 4 | hex_value(*h2)));
                lx.advance(3);
                continue;
            }
        }
        out.push_back(static_cast<char>(*b));
        lx.advance();
    }
    return out;
}

// After a non-negative Integer: "G R" makes it a reference. The position is restored
// whenever the attempt fails.
std::optional<ObjectId> try_reference(Lexer& lx, std::int64_t number) {
    const std::size_t saved = lx.position();
    auto restore = [&] {
        lx.set_position(saved);
        return std::nullopt;
    };
    lx.skip_whitespace();
    auto b = lx.peek();
    if (!b || !is_digit(*b)) return restore();
    const std::string_view gen_token = as_text(lx.regular_token());
    for (char c : gen_token) {
        if (!is_digit(static_cast<std::uint8_t>(c))) return restore();
    }
    if (!lx.match_keyword("R")) return restore();
    if (number > 0xFFFFFFFFll) return restore();
    std::uint16_t generation = 0;
    if (auto g = number::to_uint64(gen_token); g && *g <= 0xFFFFFFFFull) {
        generation = static_cast<std::uint16_t>(*g > 0xFFFF ? 0xFFFF : *g);
    }
    return ObjectId{static_cast<std::uint32_t>(number), generation};
}

Result parse_number(Lexer& lx) {
    const std::size_t token_start = lx.position();
    const auto token_bytes = lx.regular_token();
    if (!utf8::is_valid(token_bytes)) return fail(lx.position(), "bad number");
    const std::string_view token = as_text(token_bytes);

    std::string_view unsigned_part = token;
    while (!unsigned_part.empty() && unsigned_part[0] == '+') unsigned_part.remove_prefix(1);

    if (token.find('.') != std::string_view::npos) {
        // Tolerant reading: doubled minus signs collapse and trailing junk is ignored.
        std::string cleaned;
        for (std::size_t i = 0; i < unsigned_part.size(); ++i) {
            if (unsigned_part[i] == '-' && i + 1 < unsigned_part.size() &&
                unsigned_part[i + 1] == '-') {
                cleaned.push_back('-');
                ++i;
            } else {
                cleaned.push_back(unsigned_part[i]);
            }
        }
        const std::size_t n = number::float_prefix_length(cleaned);
        return Object::real(n == 0 ? 0.0
                                   : number::to_double(std::string_view(cleaned).substr(0, n)));
    }

    if (auto value = number::to_int64(unsigned_part)) {
        if (*value >= 0) {
            if (auto id = try_reference(lx, *value)) return Object::reference(*id);
        }
        return Object::integer(*value);
    }
    if (!token.empty() && number::float_prefix_length(token) == token.size()) {
        return Object::real(number::to_double(token));
    }
    return fail(token_start, fmt::format("bad number {}", token));
}

Result parse_array(Lexer& lx, std::uint32_t depth) {
    Array items;
    while (true) {
        lx.skip_whitespace();
        auto b = lx.peek();
        if (!b) return fail(lx.size(), "unterminated array");
        if (*b == ']') {
            lx.advance();
            return Object::array(std::move(items));
        }
        const std::size_t before = lx.position();
        auto item = parse_object(lx, depth + 1);
        if (item) {
            items.push_back(std::move(*item));
        } else if (lx.position() == before) {
            // Refused for nesting: step over over-deep content one byte at a time.
            lx.advance();
        } else {
            return tl::unexpected(std::move(item.error()));
        }
    }
}

// Dictionaries above this size get a key index while they are parsed: set() scans linearly,
// and a hostile dictionary with a million distinct keys would otherwise take quadratic time.
constexpr std::size_t kIndexedDictionarySize = 32;

Result parse_dictionary(Lexer& lx, std::uint32_t depth) {
    Dictionary dict;
    std::unordered_map<std::string, std::size_t> index;  // key -> entry position
    // Same effect as dict.set(): a repeated key keeps its first position, takes the new value.
    auto store = [&](std::string key, Object value) {
        if (dict.size() < kIndexedDictionarySize) {
            dict.set(key, std::move(value));
            return;
        }
        if (index.empty()) {
            for (std::size_t i = dict.size(); i-- > 0;) index[dict.entries()[i].first] = i;
        }
        auto [it, inserted] = index.try_emplace(key, dict.size());
        if (inserted) {
            dict.push_back(std::move(key), std::move(value));
        } else {
            dict.entries_mut()[it->second].second = std::move(value);
        }
    };
    while (true) {
        lx.skip_whitespace();
        auto b = lx.peek();
        if (!b) return fail(lx.size(), "unterminated dictionary");
        if (*b == '>' && lx.peek(1) == '>') {
            lx.advance(2);
            return Object::dictionary(std::move(dict));
        }
        if (*b != '/') {
            // Junk in key position is read and dropped, whatever it is.
            const std::size_t before = lx.position();
            (void)parse_object(lx, depth + 1);
            if (lx.position() == before) lx.advance();
            continue;
        }
        lx.advance();
        std::string key = parse_name_bytes(lx);
        lx.skip_whitespace();
        if (lx.peek() == '>' && lx.peek(1) == '>') {
            store(std::move(key), Object::null());
            continue;
        }
        auto value = parse_object(lx, depth + 1);
        if (!value) return value;
        store(std::move(key), std::move(*value));
    }
}

}  // namespace

Result parse_object(Lexer& lx, std::uint32_t depth) {
    if (depth > kMaxNesting) return fail(lx.position(), "nesting too deep");
    lx.skip_whitespace();
    auto b = lx.peek();
    if (!b) return fail(lx.size(), "unexpected end of data");
    switch (*b) {
        case '(':
            lx.advance();
            return parse_literal_string(lx);
        case '+':
        case '-':
        case '.':
        case '0':
        case '1':
        case '2':
        case '3':
        case '4':
        case '5':
        case '6':
        case '7':
        case '8':
        case '9':
            return parse_number(lx);
        case '/':
            lx.advance();
            return Object::name(parse_name_bytes(lx));
        case '<':
            if (lx.peek(1) == '<') {
                lx.advance(2);
                return parse_dictionary(lx, depth);
            }
            lx.advance();
            return parse_hex_string(lx);
        case '[':
            lx.advance();
            return parse_array(lx, depth);
        default:
            break;
    }
    const std::size_t start = lx.position();
    const auto token = lx.regular_token();
    if (token.empty()) {
        lx.advance();
        return fail(start, fmt::format("unexpected byte 0x{:02x}", *b));
    }
    const std::string_view word = as_text(token);
    if (word == "true") return Object::boolean(true);
    if (word == "false") return Object::boolean(false);
    if (word == "null") return Object::null();
    return fail(start, fmt::format("unexpected keyword {}", utf8::lossy(token)));
}

}  // namespace kv::cos
