#include "edit/indic_order.h"

#include <algorithm>
#include <array>
#include <utility>

#include "fonts/standard_text.h"
#include "fonts/text_util.h"

namespace kv::edit {

namespace {

constexpr std::array<char32_t, 13> kPrebase = {0x093F, 0x09BF, 0x09C7, 0x09C8, 0x0A3F,
                                               0x0ABF, 0x0B3F, 0x0BC6, 0x0BC7, 0x0BC8,
                                               0x0D46, 0x0D47, 0x0D48};
constexpr std::pair<char32_t, char32_t> kFollowing[] = {
    {0x0901, 0x0903}, {0x0981, 0x0983}, {0x0A01, 0x0A03}, {0x0A81, 0x0A83}, {0x0B01, 0x0B03}};
constexpr std::pair<char32_t, char32_t> kConsonants[] = {
    {0x0915, 0x0939}, {0x0958, 0x095F}, {0x0978, 0x097F}, {0x0995, 0x09B9},
    {0x09DC, 0x09DF}, {0x0A15, 0x0A39}, {0x0A59, 0x0A5E}, {0x0A95, 0x0AB9},
    {0x0B15, 0x0B39}, {0x0B5C, 0x0B5F}, {0x0B95, 0x0BB9}, {0x0C15, 0x0C39},
    {0x0C58, 0x0C5A}, {0x0C95, 0x0CB9}, {0x0CDE, 0x0CDE}, {0x0D15, 0x0D3A}};
constexpr std::array<char32_t, 5> kNukta = {0x093C, 0x09BC, 0x0A3C, 0x0ABC, 0x0B3C};
constexpr std::array<char32_t, 9> kVirama = {0x094D, 0x09CD, 0x0A4D, 0x0ACD, 0x0B4D,
                                             0x0BCD, 0x0C4D, 0x0CCD, 0x0D4D};

template <typename Set>
bool in(const Set& set, char32_t c) {
    return std::find(std::begin(set), std::end(set), c) != std::end(set);
}
template <std::size_t N>
bool in_ranges(const std::pair<char32_t, char32_t> (&ranges)[N], char32_t c) {
    for (const auto& [lo, hi] : ranges) {
        if (c >= lo && c <= hi) return true;
    }
    return false;
}

bool is_prebase(char32_t c) {
    return in(kPrebase, c);
}
bool is_following(char32_t c) {
    return in_ranges(kFollowing, c);
}
bool is_consonant(char32_t c) {
    return in_ranges(kConsonants, c);
}
bool is_joiner(char32_t c) {
    return c == 0x200C || c == 0x200D;
}

std::string to_utf8(std::u32string_view chars) {
    std::string out;
    for (char32_t cp : chars) fonts::append_utf8(out, cp);
    return out;
}

}  // namespace

std::size_t indic_cluster_end(std::u32string_view s, std::size_t p) {
    if (p >= s.size() || !is_consonant(s[p])) return p;
    while (true) {
        std::size_t i = p + 1;
        if (i < s.size() && in(kNukta, s[i])) ++i;
        if (i >= s.size() || !in(kVirama, s[i])) return i;
        p = i + 1;
        if (p < s.size() && is_joiner(s[p])) ++p;
        if (p >= s.size() || !is_consonant(s[p])) return p;
    }
}

std::string reorder_indic_prebase_vowels(std::string_view text) {
    const std::u32string s = fonts::utf8_chars(text);
    std::u32string out;
    out.reserve(s.size());
    std::size_t b = 0;
    while (b < s.size()) {
        if (!is_consonant(s[b])) {
            out += s[b++];
            continue;
        }
        const std::size_t e = indic_cluster_end(s, b);
        if (e < s.size() && is_prebase(s[e])) {
            std::size_t f = e + 1;
            while (f < s.size() && is_following(s[f])) ++f;
            out.append(s, e, f - e);
            out.append(s, b, e - b);
            b = f;
        } else {
            out.append(s, b, e - b);
            b = e;
        }
    }
    return to_utf8(out);
}

std::string restore_indic_logical_order(std::string_view text) {
    const std::u32string s = fonts::utf8_chars(text);
    std::u32string out;
    out.reserve(s.size());
    std::size_t a = 0;
    while (a < s.size()) {
        if (!is_prebase(s[a])) {
            out += s[a++];
            continue;
        }
        std::size_t i = a + 1;
        while (i < s.size() && is_following(s[i])) ++i;
        const std::size_t e = indic_cluster_end(s, i);
        if (e > i) {
            out.append(s, i, e - i);
            out.append(s, a, i - a);
            a = e;
        } else {
            out += s[a++];
        }
    }
    return to_utf8(out);
}

}  // namespace kv::edit
