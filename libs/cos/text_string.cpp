#include <array>
#include <cstdint>
#include <string>

#include "cos/object.h"
#include "cos/utf8.h"

namespace kv::cos {

namespace {

using utf8::kReplacement;

std::string decode_utf16be(std::span<const std::uint8_t> s) {
    std::string out;
    const std::size_t units = s.size() / 2;  // an odd last byte is ignored
    std::size_t u = 0;
    auto unit_at = [&](std::size_t k) -> char32_t {
        return (char32_t(s[2 * k]) << 8) | s[2 * k + 1];
    };
    while (u < units) {
        const char32_t a = unit_at(u);
        if (a >= 0xD800 && a <= 0xDBFF) {
            if (u + 1 < units) {
                const char32_t b = unit_at(u + 1);
                if (b >= 0xDC00 && b <= 0xDFFF) {
                    utf8::append(out, 0x10000 + ((a - 0xD800) << 10) + (b - 0xDC00));
                    u += 2;
                    continue;
                }
            }
            // Lone high surrogate: the unit after it is read again on its own.
            utf8::append(out, kReplacement);
            ++u;
        } else if (a >= 0xDC00 && a <= 0xDFFF) {
            utf8::append(out, kReplacement);
            ++u;
        } else {
            utf8::append(out, a);
            ++u;
        }
    }
    return out;
}

// PDFDocEncoding for 0x18..0x1F and 0x80..0xA0; every other byte maps to itself.
constexpr std::array<char32_t, 8> kDoc18 = {0x02D8, 0x02C7, 0x02C6, 0x02D9,
                                            0x02DD, 0x02DB, 0x02DA, 0x02DC};
constexpr std::array<char32_t, 33> kDoc80 = {
    0x2022, 0x2020, 0x2021, 0x2026, 0x2014, 0x2013, 0x0192, 0x2044, 0x2039, 0x203A,       0x2212,
    0x2030, 0x201E, 0x201C, 0x201D, 0x2018, 0x2019, 0x201A, 0x2122, 0xFB01, 0xFB02,       0x0141,
    0x0152, 0x0160, 0x0178, 0x017D, 0x0131, 0x0142, 0x0153, 0x0161, 0x017E, kReplacement, 0x20AC};

std::string decode_pdfdoc(std::span<const std::uint8_t> s) {
    std::string out;
    out.reserve(s.size());
    for (std::uint8_t b : s) {
        char32_t cp = b;
        if (b >= 0x18 && b <= 0x1F) cp = kDoc18[b - 0x18];
        if (b >= 0x80 && b <= 0xA0) cp = kDoc80[b - 0x80];
        utf8::append(out, cp);
    }
    return out;
}

}  // namespace

PdfString encode_text_string(std::string_view text) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(text.data());
    const std::span<const std::uint8_t> bytes(p, text.size());
    bool plain = true;
    for (std::uint8_t b : bytes) {
        if (!((b >= 0x20 && b <= 0x7E) || b == 0x09 || b == 0x0A || b == 0x0D)) {
            plain = false;
            break;
        }
    }
    if (plain) return PdfString(Bytes(bytes.begin(), bytes.end()), false);

    Bytes out{0xFE, 0xFF};
    out.reserve(2 + bytes.size() * 2);
    auto put_unit = [&](char32_t u) {
        out.push_back(static_cast<std::uint8_t>(u >> 8));
        out.push_back(static_cast<std::uint8_t>(u & 0xFF));
    };
    std::size_t i = 0;
    while (i < bytes.size()) {
        const char32_t cp = utf8::next(utf8::as_chars(bytes), i, utf8::Resync::InvalidPrefix)
                                .value_or(kReplacement);
        if (cp >= 0x10000) {
            const char32_t v = cp - 0x10000;
            put_unit(0xD800 + (v >> 10));
            put_unit(0xDC00 + (v & 0x3FF));
        } else {
            put_unit(cp);
        }
    }
    return PdfString(std::move(out), false);
}

std::string decode_text_string(std::span<const std::uint8_t> bytes) {
    std::string text;
    if (bytes.size() >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF) {
        text = decode_utf16be(bytes.subspan(2));
    } else if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
        text = utf8::lossy(bytes.subspan(3));
    } else {
        bool high = false;
        for (std::uint8_t b : bytes) high |= b >= 0x80;
        text = (high && utf8::is_valid(bytes)) ? std::string(bytes.begin(), bytes.end())
                                               : decode_pdfdoc(bytes);
    }
    // Leading U+FEFF (EF BB BF in UTF-8), however many, is never part of the text.
    std::size_t skip = 0;
    while (text.compare(skip, 3, "\xEF\xBB\xBF") == 0) skip += 3;
    return text.substr(skip);
}

}  // namespace kv::cos
