#include "fonts/cmap.h"

namespace fonts {
namespace {

bool is_white(std::uint8_t c) {
    return c == 0 || c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' ';
}

bool is_delimiter(std::uint8_t c) {
    return is_white(c) || c == '%' || c == '(' || c == ')' || c == '/' || c == '<' || c == '>' ||
           c == '[' || c == ']' || c == '{' || c == '}';
}

int hex_digit(std::uint8_t c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

CMapToken raw_token(const CMapReader& r, std::size_t start, std::size_t end) {
    CMapToken t;
    t.kind = CMapToken::Kind::Raw;
    t.raw = std::string_view(reinterpret_cast<const char*>(r.data.data()) + start, end - start);
    return t;
}

}  // namespace

CMapToken next_cmap_token(CMapReader& r) {
    const auto& d = r.data;
    std::size_t& p = r.position;
    for (;;) {
        while (p < d.size() && is_white(d[p])) ++p;
        if (p < d.size() && d[p] == '%') {
            while (p < d.size() && d[p] != '\n' && d[p] != '\r') ++p;
            continue;
        }
        break;
    }
    if (p >= d.size()) return {};
    const std::size_t start = p;
    const std::uint8_t c = d[p];
    switch (c) {
        case '(': {
            int depth = 0;
            while (p < d.size()) {
                const std::uint8_t x = d[p++];
                if (x == '\\') {
                    if (p < d.size()) ++p;
                } else if (x == '(') {
                    ++depth;
                } else if (x == ')') {
                    if (--depth == 0) break;
                }
            }
            return raw_token(r, start, p);
        }
        case '<': {
            if (p + 1 < d.size() && d[p + 1] == '<') {
                p += 2;
                return raw_token(r, start, p);
            }
            ++p;
            std::vector<std::uint8_t> bytes;
            int pending = -1;
            bool bad = false, closed = false;
            std::size_t digits = 0;
            while (p < d.size()) {
                const std::uint8_t x = d[p++];
                if (x == '>') {
                    closed = true;
                    break;
                }
                if (is_white(x)) continue;
                const int v = hex_digit(x);
                if (v < 0) {
                    bad = true;
                    continue;
                }
                ++digits;
                if (pending < 0) {
                    pending = v;
                } else {
                    bytes.push_back(static_cast<std::uint8_t>(pending * 16 + v));
                    pending = -1;
                }
            }
            CMapToken t;
            if (!closed || bad || digits == 0 || digits % 2 != 0) {
                t.kind = CMapToken::Kind::Error;
                return t;
            }
            t.kind = CMapToken::Kind::Hex;
            t.hex = std::move(bytes);
            return t;
        }
        case '>':
            p += (p + 1 < d.size() && d[p + 1] == '>') ? 2 : 1;
            return raw_token(r, start, p);
        case '[':
            ++p;
            return CMapToken{CMapToken::Kind::ArrayBegin, {}, {}};
        case ']':
            ++p;
            return CMapToken{CMapToken::Kind::ArrayEnd, {}, {}};
        case ')':
        case '{':
        case '}':
            ++p;
            return raw_token(r, start, p);
        default:
            ++p;
            while (p < d.size() && !is_delimiter(d[p])) ++p;
            return raw_token(r, start, p);
    }
}

std::optional<std::vector<CMapToken>> read_cmap_group(CMapReader& reader,
                                                      std::string_view end_keyword,
                                                      std::size_t size) {
    std::vector<CMapToken> group;
    group.reserve(size);
    while (group.size() < size) {
        CMapToken t = next_cmap_token(reader);
        if (t.kind == CMapToken::Kind::End || t.is_raw(end_keyword)) return std::nullopt;
        group.push_back(std::move(t));
    }
    return group;
}

std::optional<std::uint32_t> parse_cid(const CMapToken& token) {
    if (token.kind != CMapToken::Kind::Raw) return std::nullopt;
    std::string_view s = token.raw;
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return std::nullopt;
    std::uint64_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + static_cast<std::uint64_t>(c - '0');
        if (v > 0xFFFFFFFFu) return std::nullopt;
    }
    return static_cast<std::uint32_t>(v);
}

std::uint32_t code_value(std::span<const std::uint8_t> bytes) {
    std::uint32_t v = 0;
    for (std::uint8_t b : bytes) v = (v << 8) | b;
    return v;
}

}  // namespace fonts
