#include "cos/page_labels.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace kv::cos {

namespace {

struct RomanPair {
    std::uint64_t value;
    std::string_view letters;
};

constexpr std::array<RomanPair, 13> kRomanTable{{
    {1000, "m"},
    {900, "cm"},
    {500, "d"},
    {400, "cd"},
    {100, "c"},
    {90, "xc"},
    {50, "l"},
    {40, "xl"},
    {10, "x"},
    {9, "ix"},
    {5, "v"},
    {4, "iv"},
    {1, "i"},
}};

std::uint64_t cap_of(std::uint64_t limit) {
    return std::min(limit, kMaxPageLabelChars);
}

}  // namespace

std::optional<std::string> format_roman(std::uint64_t number, std::uint64_t limit) {
    const std::uint64_t cap = cap_of(limit);
    std::string out;
    std::uint64_t rest = number;
    for (const RomanPair& pair : kRomanTable) {
        const std::uint64_t count = rest / pair.value;
        const std::uint64_t room = cap - out.size();
        // count * length may overflow for huge numbers; compare by division instead.
        if (count > room / pair.letters.size()) return std::nullopt;
        for (std::uint64_t i = 0; i < count; ++i) out.append(pair.letters);
        rest %= pair.value;
    }
    return out;
}

std::optional<std::string> format_letters(std::uint64_t number, std::uint64_t limit) {
    const std::uint64_t cap = cap_of(limit);
    const std::uint64_t k = number == 0 ? 0 : number - 1;
    const char letter = static_cast<char>('a' + k % 26);
    const std::uint64_t repeat = k / 26 + 1;
    if (repeat > cap) return std::nullopt;
    return std::string(static_cast<std::size_t>(repeat), letter);
}

}  // namespace kv::cos
