#include <algorithm>
#include <array>

#include "fonts/cmap.h"

namespace fonts {
namespace {

// Beyond these counts a CMap is hostile, not large.
constexpr std::size_t kMaxCodespaceRanges = 65'536;
constexpr std::size_t kMaxCidRanges = 65'536;

std::vector<std::uint8_t> hex_bytes(std::uint32_t value, std::size_t length) {
    std::vector<std::uint8_t> out(length);
    for (std::size_t i = 0; i < length; ++i)
        out[length - 1 - i] = static_cast<std::uint8_t>(value >> (8 * i));
    return out;
}

CodespaceRange make_range(std::uint32_t low, std::uint32_t high, std::size_t length) {
    return CodespaceRange{hex_bytes(low, length), hex_bytes(high, length), length};
}

bool contains(std::string_view name, std::string_view part) {
    return name.find(part) != std::string_view::npos;
}

}  // namespace

void read_encoding_cmap(std::span<const std::uint8_t> data, Codespace& codespace,
                        std::vector<CidRange>& cid_ranges) {
    CMapReader reader{data, 0};
    std::vector<CodespaceRange> spaces;
    std::vector<CidRange> cids;
    for (;;) {
        const CMapToken token = next_cmap_token(reader);
        if (token.kind == CMapToken::Kind::End) break;
        if (token.is_raw("begincodespacerange")) {
            while (auto g = read_cmap_group(reader, "endcodespacerange", 2)) {
                const auto& lo = (*g)[0];
                const auto& hi = (*g)[1];
                if (lo.kind != CMapToken::Kind::Hex || hi.kind != CMapToken::Kind::Hex ||
                    lo.hex.size() != hi.hex.size() || spaces.size() >= kMaxCodespaceRanges)
                    continue;
                spaces.push_back(CodespaceRange{lo.hex, hi.hex, lo.hex.size()});
            }
        } else if (token.is_raw("begincidrange")) {
            while (auto g = read_cmap_group(reader, "endcidrange", 3)) {
                const auto& lo = (*g)[0];
                const auto& hi = (*g)[1];
                const auto cid = parse_cid((*g)[2]);
                if (lo.kind != CMapToken::Kind::Hex || hi.kind != CMapToken::Kind::Hex || !cid ||
                    cids.size() >= kMaxCidRanges)
                    continue;
                cids.push_back(CidRange{code_value(lo.hex), code_value(hi.hex), *cid});
            }
        } else if (token.is_raw("begincidchar")) {
            while (auto g = read_cmap_group(reader, "endcidchar", 2)) {
                const auto& code = (*g)[0];
                const auto cid = parse_cid((*g)[1]);
                if (code.kind != CMapToken::Kind::Hex || !cid || cids.size() >= kMaxCidRanges)
                    continue;
                const std::uint32_t v = code_value(code.hex);
                cids.push_back(CidRange{v, v, *cid});
            }
        }
    }
    std::stable_sort(
        spaces.begin(), spaces.end(),
        [](const CodespaceRange& a, const CodespaceRange& b) { return a.length < b.length; });
    if (!spaces.empty()) codespace = Codespace{Codespace::Kind::Ranges, std::move(spaces)};
    cid_ranges = std::move(cids);
}

std::optional<std::vector<CodespaceRange>> predefined_codespace(std::string_view name) {
    using R = std::vector<CodespaceRange>;
    // Shift-JIS: single bytes for ASCII and half-width katakana, two bytes with lead 81-9F/E0-FC.
    if (contains(name, "RKSJ"))
        return R{make_range(0x00, 0x80, 1), make_range(0xA0, 0xDF, 1),
                 make_range(0x8140, 0x9FFC, 2), make_range(0xE040, 0xFCFC, 2)};
    if (contains(name, "UTF8"))
        return R{make_range(0x00, 0x7F, 1), make_range(0xC080, 0xDFBF, 2),
                 make_range(0xE08080, 0xEFBFBF, 3), make_range(0xF0808080, 0xF7BFBFBF, 4)};
    if (contains(name, "UTF16"))
        return R{make_range(0x0000, 0xD7FF, 2), make_range(0xE000, 0xFFFF, 2),
                 make_range(0xD800DC00, 0xDBFFDFFF, 4)};
    if (contains(name, "UTF32")) return R{make_range(0x00000000, 0x0010FFFF, 4)};
    if (contains(name, "GBK2K"))
        return R{make_range(0x00, 0x80, 1), make_range(0x8140, 0xFEFE, 2),
                 make_range(0x81308130, 0xFE39FE39, 4)};
    if (contains(name, "GBK") || contains(name, "UHC") || contains(name, "B5"))
        return R{make_range(0x00, 0x80, 1), make_range(0x8140, 0xFEFE, 2)};
    if (name == "EUC-H" || name == "EUC-V")  // Japanese EUC with the single-shift katakana
        return R{make_range(0x00, 0x80, 1), make_range(0x8EA0, 0x8EDF, 2),
                 make_range(0xA1A1, 0xFEFE, 2)};
    if (contains(name, "CNS-EUC"))
        return R{make_range(0x00, 0x80, 1), make_range(0xA1A1, 0xFEFE, 2),
                 make_range(0x8EA1A1A1, 0x8EA1FEFE, 4)};
    if (contains(name, "EUC"))  // GB-EUC, GBpc-EUC, KSC-EUC, KSCpc-EUC
        return R{make_range(0x00, 0x80, 1), make_range(0xA1A1, 0xFEFE, 2)};
    return std::nullopt;
}

}  // namespace fonts
