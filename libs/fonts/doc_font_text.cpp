#include "fonts/doc_font_text.h"

#include <algorithm>
#include <set>

#include "fonts/font_dict_utils.h"
#include "fonts/standard_tables.h"
#include "fonts/standard_text.h"
#include "fonts/text_util.h"

namespace fonts {

namespace {

// Range-and-character checks one encoding call may spend. Real fonts and rows need a few
// thousand; a hostile ToUnicode map with half a million ranges must not stall an edit.
constexpr std::uint64_t kMaxEncodeSteps = 1u << 24;

std::size_t code_length_at(const LoadedFont& font, std::span<const std::uint8_t> bytes,
                           std::size_t at) {
    switch (font.codespace.kind) {
        case Codespace::Kind::NotSet:
            return font.composite ? 2 : 1;
        case Codespace::Kind::Identity:
            return 2;
        case Codespace::Kind::Ranges:
            break;
    }
    const auto& ranges = font.codespace.ranges;
    if (ranges.empty()) return 1;
    for (const CodespaceRange& r : ranges) {
        if (r.length == 0 || at + r.length > bytes.size()) continue;
        const std::size_t k = std::min({r.length, r.low.size(), r.high.size()});
        bool fits = true;
        for (std::size_t i = 0; i < k && fits; ++i)
            fits = bytes[at + i] >= r.low[i] && bytes[at + i] <= r.high[i];
        if (fits) return r.length;
    }
    return ranges.front().length;
}

}  // namespace

std::vector<SplitCode> split_codes(const LoadedFont& font, std::span<const std::uint8_t> bytes) {
    std::vector<SplitCode> out;
    for (std::size_t at = 0; at < bytes.size();) {
        std::size_t n = std::min(code_length_at(font, bytes, at), bytes.size() - at);
        n = std::max<std::size_t>(n, 1);
        std::uint32_t code = 0;
        for (std::size_t i = 0; i < n; ++i) code = (code << 8) | bytes[at + i];
        out.push_back({code, n});
        at += n;
    }
    return out;
}

std::optional<std::string> code_to_unicode(const LoadedFont& font, std::uint32_t code) {
    return font.to_unicode.lookup_text(code);
}

std::string decode_text(const LoadedFont& font, std::span<const std::uint8_t> bytes) {
    std::string out;
    std::string scratch;
    for (const SplitCode& c : split_codes(font, bytes)) {
        if (auto text = font.to_unicode.lookup(c.code, scratch)) out += *text;
    }
    return out;
}

double code_advance(const LoadedFont& font, std::uint32_t code) {
    return font.advance(code);
}

bool code_matches_char(const LoadedFont& font, std::uint32_t code, char32_t ch) {
    return font.can_encode(code, ch);
}

std::optional<std::string> encode_text_for_font(const LoadedFont& font, std::string_view text) {
    const std::u32string chars = utf8_chars(text);
    const std::set<char32_t> distinct(chars.begin(), chars.end());
    ReverseCodeMap table;
    for (char32_t ch : distinct) {
        if (auto it = font.code_for_char.find(ch); it != font.code_for_char.end())
            keep_lowest_code(table, ch, it->second);
    }
    std::uint64_t steps = 0;
    for (const RangeMapping& range : font.to_unicode.ranges) {
        if (steps > kMaxEncodeSteps) break;
        if (range.high < range.low) continue;
        const std::uint64_t span = range.high - range.low;
        const auto& units = range.start_units;
        for (char32_t ch : distinct) {
            ++steps;
            if (ch == 0xFFFD) {
                if (units.size() != 1) continue;
                // Codes whose unit is a surrogate or U+FFFD itself decode to U+FFFD.
                for (std::uint64_t offset = 0; offset <= span && offset <= 0xFFFF;
                     ++offset, ++steps) {
                    const std::uint32_t unit = (units[0] + offset) & 0xFFFF;
                    if (!((unit >= 0xD800 && unit <= 0xDFFF) || unit == 0xFFFD)) continue;
                    const std::uint32_t code = range.low + static_cast<std::uint32_t>(offset);
                    if (code_matches_char(font, code, ch)) {
                        keep_lowest_code(table, ch, code);
                        break;
                    }
                }
                continue;
            }
            std::uint32_t offset = 0;
            if (units.size() == 2) {
                if (ch <= 0xFFFF) continue;
                const std::uint32_t high = 0xD800 + ((ch - 0x10000) >> 10);
                const std::uint32_t low = 0xDC00 + ((ch - 0x10000) & 0x3FF);
                if (high != units[0]) continue;
                offset = (low - units[1]) & 0xFFFF;
            } else if (units.size() == 1) {
                if (ch > 0xFFFF) continue;
                offset = (static_cast<std::uint32_t>(ch) - units[0]) & 0xFFFF;
            } else {
                continue;
            }
            if (offset > span) continue;
            const std::uint64_t code = std::uint64_t(range.low) + offset;
            if (code > 0xFFFFFFFFu) continue;
            if (code_matches_char(font, static_cast<std::uint32_t>(code), ch)) {
                keep_lowest_code(table, ch, static_cast<std::uint32_t>(code));
            }
        }
    }
    const std::size_t width = std::clamp<std::size_t>(font.code_length, 1, 4);
    std::string out;
    for (char32_t ch : chars) {
        auto it = table.find(ch);
        if (it == table.end()) return std::nullopt;
        for (std::size_t i = width; i-- > 0;)
            out.push_back(static_cast<char>((it->second >> (8 * i)) & 0xFF));
    }
    return out;
}

}  // namespace fonts
