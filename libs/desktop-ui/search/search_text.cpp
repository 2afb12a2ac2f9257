#include "desktop-ui/search/search_text.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf8.h>

#include <array>
#include <vector>

namespace desktop_ui::search {
namespace {

struct KeyPair {
    char32_t key;
    std::u32string_view arabic;
};

// The unshifted keys of the US layout and what they type on the standard
// Arabic layout; "b" types lam followed by alef.
constexpr std::array<KeyPair, 34> kArabicKeyboard = {{
    {U'`', U"\u0630"},       {U'q', U"\u0636"}, {U'w', U"\u0635"}, {U'e', U"\u062B"},
    {U'r', U"\u0642"},       {U't', U"\u0641"}, {U'y', U"\u063A"}, {U'u', U"\u0639"},
    {U'i', U"\u0647"},       {U'o', U"\u062E"}, {U'p', U"\u062D"}, {U'[', U"\u062C"},
    {U']', U"\u062F"},       {U'a', U"\u0634"}, {U's', U"\u0633"}, {U'd', U"\u064A"},
    {U'f', U"\u0628"},       {U'g', U"\u0644"}, {U'h', U"\u0627"}, {U'j', U"\u062A"},
    {U'k', U"\u0646"},       {U'l', U"\u0645"}, {U';', U"\u0643"}, {U'\'', U"\u0637"},
    {U'z', U"\u0626"},       {U'x', U"\u0621"}, {U'c', U"\u0624"}, {U'v', U"\u0631"},
    {U'b', U"\u0644\u0627"}, {U'n', U"\u0649"}, {U'm', U"\u0629"}, {U',', U"\u0648"},
    {U'.', U"\u0632"},       {U'/', U"\u0638"},
}};

// The full lower-case mapping of one character, without context.
void append_lower(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c));
        return;
    }
    if (c == 0x00DF || c == 0x1E9E) {
        out += "ss";
        return;
    }
    UChar src[2];
    int32_t src_len = 0;
    U16_APPEND_UNSAFE(src, src_len, static_cast<UChar32>(c));
    UChar dst[8];
    UErrorCode err = U_ZERO_ERROR;
    const int32_t n = u_strToLower(dst, 8, src, src_len, "", &err);
    if (U_FAILURE(err) || n <= 0) {
        append_utf8(out, static_cast<char32_t>(u_tolower(static_cast<UChar32>(c))));
        return;
    }
    int32_t i = 0;
    while (i < n) {
        UChar32 lc = 0;
        U16_NEXT(dst, i, n, lc);
        append_utf8(out, static_cast<char32_t>(lc));
    }
}

char32_t fold(char32_t c) {
    switch (c) {
        case 0x0622:
        case 0x0623:
        case 0x0625:
        case 0x0671:
            return 0x0627;
        case 0x0629:
            return 0x0647;
        case 0x0649:
            return 0x064A;
        default:
            break;
    }
    if (c >= 0x0660 && c <= 0x0669) return c - 0x630;
    if (c >= 0x06F0 && c <= 0x06F9) return c - 0x6C0;
    return c;
}

bool is_letter_or_digit(char32_t c) {
    if (c < 0x80) return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    const auto cp = static_cast<UChar32>(c);
    if (u_hasBinaryProperty(cp, UCHAR_ALPHABETIC)) return true;
    const auto type = u_charType(cp);
    return type == U_DECIMAL_DIGIT_NUMBER || type == U_LETTER_NUMBER || type == U_OTHER_NUMBER;
}

}  // namespace

std::u32string utf8_code_points(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    int32_t i = 0;
    while (i < length) {
        UChar32 c = 0;
        U8_NEXT(bytes, i, length, c);
        out.push_back(c < 0 ? U'\uFFFD' : static_cast<char32_t>(c));
    }
    return out;
}

void append_utf8(std::string& out, char32_t c) {
    char buf[4];
    int32_t n = 0;
    UBool error = false;
    U8_APPEND(reinterpret_cast<uint8_t*>(buf), n, 4, static_cast<UChar32>(c), error);
    if (!error) out.append(buf, static_cast<size_t>(n));
}

bool is_ignorable_mark(char32_t c) {
    return (c >= 0x0610 && c <= 0x061A) || c == 0x061C || c == 0x0640 ||
           (c >= 0x064B && c <= 0x065F) || c == 0x0670 || (c >= 0x06D6 && c <= 0x06DC) ||
           (c >= 0x06DF && c <= 0x06E4) || (c >= 0x06E7 && c <= 0x06E8) ||
           (c >= 0x06EA && c <= 0x06ED) || (c >= 0x08D3 && c <= 0x08FF) ||
           (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069) || c == 0xFEFF;
}

std::string normalize_query(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    bool pending = false;
    for (char32_t c : utf8_code_points(text)) {
        if (is_ignorable_mark(c)) continue;
        c = fold(c);
        if (is_letter_or_digit(c)) {
            if (pending && !out.empty()) out.push_back(' ');
            append_lower(out, c);
            pending = false;
        } else {
            pending = true;
        }
    }
    return out;
}

std::string latin_keys_to_arabic(std::string_view text) {
    std::string lowered;
    for (char32_t c : utf8_code_points(text)) append_lower(lowered, c);
    std::string out;
    out.reserve(lowered.size() * 2);
    for (char32_t c : utf8_code_points(lowered)) {
        const KeyPair* hit = nullptr;
        for (const auto& pair : kArabicKeyboard) {
            if (pair.key == c) {
                hit = &pair;
                break;
            }
        }
        if (hit == nullptr) {
            append_utf8(out, c);
        } else {
            for (char32_t a : hit->arabic) append_utf8(out, a);
        }
    }
    return out;
}

std::string arabic_keys_to_latin(std::string_view text) {
    std::vector<char32_t> walk;
    for (char32_t c : utf8_code_points(text)) {
        if (!is_ignorable_mark(c)) walk.push_back(c);
    }
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < walk.size(); ++i) {
        const char32_t c = walk[i];
        if (c == 0x0644 && i + 1 < walk.size()) {
            const char32_t next = walk[i + 1];
            if (next == 0x0622 || next == 0x0623 || next == 0x0625 || next == 0x0627) {
                out.push_back('b');
                ++i;
                continue;
            }
        }
        const KeyPair* hit = nullptr;
        for (const auto& pair : kArabicKeyboard) {
            if (pair.arabic.size() == 1 && pair.arabic[0] == c) {
                hit = &pair;
                break;
            }
        }
        if (hit == nullptr) {
            append_utf8(out, c);
        } else {
            append_utf8(out, hit->key);
        }
    }
    return out;
}

}  // namespace desktop_ui::search
