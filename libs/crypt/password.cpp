#include "crypt/password.h"

#include <stringprep.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

namespace kv::crypt {

const std::array<std::uint8_t, kPaddedPasswordSize> kPasswordPadding = {
    0x28, 0xBF, 0x4E, 0x5E, 0x4E, 0x75, 0x8A, 0x41, 0x64, 0x00, 0x4E, 0x56, 0xFF, 0xFA, 0x01, 0x08,
    0x2E, 0x2E, 0x00, 0xB6, 0xD0, 0x68, 0x3E, 0x80, 0x2F, 0x0C, 0xA9, 0xFE, 0x64, 0x53, 0x69, 0x7A,
};

namespace {

// The characters PDFDocEncoding places where Latin-1 has control characters
// or the C1 range, with their bytes.
struct PdfDocExtra {
    char32_t c;
    std::uint8_t byte;
};

constexpr PdfDocExtra kPdfDocExtras[] = {
    {0x02D8, 0x18}, {0x02C7, 0x19}, {0x02C6, 0x1A}, {0x02D9, 0x1B}, {0x02DD, 0x1C}, {0x02DB, 0x1D},
    {0x02DA, 0x1E}, {0x02DC, 0x1F}, {0x2022, 0x80}, {0x2020, 0x81}, {0x2021, 0x82}, {0x2026, 0x83},
    {0x2014, 0x84}, {0x2013, 0x85}, {0x0192, 0x86}, {0x2044, 0x87}, {0x2039, 0x88}, {0x203A, 0x89},
    {0x2212, 0x8A}, {0x2030, 0x8B}, {0x201E, 0x8C}, {0x201C, 0x8D}, {0x201D, 0x8E}, {0x2018, 0x8F},
    {0x2019, 0x90}, {0x201A, 0x91}, {0x2122, 0x92}, {0xFB01, 0x93}, {0xFB02, 0x94}, {0x0141, 0x95},
    {0x0152, 0x96}, {0x0160, 0x97}, {0x0178, 0x98}, {0x017D, 0x99}, {0x0131, 0x9A}, {0x0142, 0x9B},
    {0x0153, 0x9C}, {0x0161, 0x9D}, {0x017E, 0x9E}, {0x20AC, 0xA0},
};

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one UTF-8 sequence at `pos`, advancing it. Malformed, overlong and
// surrogate sequences give U+FFFD and consume one byte.
char32_t next_code_point(std::string_view s, std::size_t& pos) {
    const auto b0 = static_cast<unsigned char>(s[pos]);
    if (b0 < 0x80) {
        ++pos;
        return b0;
    }
    std::size_t len = 0;
    char32_t c = 0;
    char32_t min = 0;
    if ((b0 & 0xE0) == 0xC0) {
        len = 2, c = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3, c = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4, c = b0 & 0x07, min = 0x10000;
    } else {
        ++pos;
        return kReplacement;
    }
    if (pos + len > s.size()) {
        ++pos;
        return kReplacement;
    }
    for (std::size_t i = 1; i < len; ++i) {
        const auto b = static_cast<unsigned char>(s[pos + i]);
        if ((b & 0xC0) != 0x80) {
            ++pos;
            return kReplacement;
        }
        c = (c << 6) | (b & 0x3F);
    }
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ++pos;
        return kReplacement;
    }
    pos += len;
    return c;
}

bool is_valid_utf8(std::string_view s) {
    std::size_t pos = 0;
    while (pos < s.size()) {
        const std::size_t start = pos;
        const char32_t c = next_code_point(s, pos);
        if (c == kReplacement && pos - start != 3) return false;
    }
    return true;
}

struct FreeDeleter {
    void operator()(char* p) const { std::free(p); }
};

}  // namespace

std::optional<std::uint8_t> pdfdoc_byte(char32_t c) {
    if (c < 0x100) {
        if ((c >= 0x18 && c <= 0x1F) || (c >= 0x80 && c <= 0xA0)) return std::nullopt;
        return static_cast<std::uint8_t>(c);
    }
    for (const PdfDocExtra& e : kPdfDocExtras) {
        if (e.c == c) return e.byte;
    }
    return std::nullopt;
}

Bytes to_pdfdoc_password(std::string_view utf8) {
    Bytes out;
    std::size_t pos = 0;
    while (pos < utf8.size() && out.size() < kPaddedPasswordSize) {
        if (auto b = pdfdoc_byte(next_code_point(utf8, pos))) out.push_back(*b);
    }
    return out;
}

bool fits_pdfdoc(std::string_view utf8) {
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        if (!pdfdoc_byte(next_code_point(utf8, pos))) return false;
    }
    return true;
}

Bytes saslprep_password(std::string_view utf8) {
    Bytes out;
    // stringprep reads a C string and expects valid UTF-8; anything else is
    // refused by SASLprep anyway (NUL is a prohibited control character).
    const bool preparable = utf8.find('\0') == std::string_view::npos && is_valid_utf8(utf8);
    char* prepared_raw = nullptr;
    if (preparable) {
        const std::string input(utf8);
        if (stringprep_profile(input.c_str(), &prepared_raw, "SASLprep",
                               STRINGPREP_NO_UNASSIGNED) != STRINGPREP_OK) {
            std::free(prepared_raw);
            prepared_raw = nullptr;
        }
    }
    std::unique_ptr<char, FreeDeleter> prepared(prepared_raw);
    out = prepared ? to_bytes(prepared.get()) : to_bytes(utf8);
    if (out.size() > kMaxPasswordR6) out.resize(kMaxPasswordR6);
    return out;
}

std::array<std::uint8_t, kPaddedPasswordSize> pad_password(ByteView password) {
    std::array<std::uint8_t, kPaddedPasswordSize> out{};
    const std::size_t n = std::min(password.size(), kPaddedPasswordSize);
    std::copy_n(password.begin(), n, out.begin());
    std::copy_n(kPasswordPadding.begin(), kPaddedPasswordSize - n, out.begin() + n);
    return out;
}

Bytes prepare_password(EncryptionMethod method, std::string_view utf8) {
    if (method == EncryptionMethod::Aes256) return saslprep_password(utf8);
    const auto padded = pad_password(to_pdfdoc_password(utf8));
    return Bytes(padded.begin(), padded.end());
}

}  // namespace kv::crypt
