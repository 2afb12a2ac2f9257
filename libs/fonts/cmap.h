#pragma once
// Reading CMap streams: the token reader, the code-to-text map of a ToUnicode CMap and
// the code space and CID ranges of an embedded encoding CMap. Reading is tolerant and
// bounded: bad entries are skipped one by one, and a ToUnicode stream stops adding
// entries when its budget is spent.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace fonts {

// ---- Tokens ----

struct CMapToken {
    enum class Kind { End, Error, ArrayBegin, ArrayEnd, Raw, Hex };
    Kind kind = Kind::End;
    std::string_view raw;           // Raw: a slice of the stream
    std::vector<std::uint8_t> hex;  // Hex: the decoded bytes

    bool is_raw(std::string_view text) const { return kind == Kind::Raw && raw == text; }
};

struct CMapReader {
    std::span<const std::uint8_t> data;
    std::size_t position = 0;
};

CMapToken next_cmap_token(CMapReader& reader);

// The next `size` tokens of a section, or none when a raw token equal to `end_keyword`
// or the end of input comes first (the partial group is dropped).
std::optional<std::vector<CMapToken>> read_cmap_group(CMapReader& reader,
                                                      std::string_view end_keyword,
                                                      std::size_t size);

// An unsigned decimal CID ("+" allowed, no sign, no overflow) from a raw token.
std::optional<std::uint32_t> parse_cid(const CMapToken& token);

// Big-endian value of a source code, keeping its low 32 bits.
std::uint32_t code_value(std::span<const std::uint8_t> bytes);

// ---- Encoding CMaps ----

struct CodespaceRange {
    std::vector<std::uint8_t> low;
    std::vector<std::uint8_t> high;
    std::size_t length = 0;
};

struct CidRange {
    std::uint32_t low = 0;
    std::uint32_t high = 0;
    std::uint32_t first_cid = 0;
};

struct Codespace {
    enum class Kind { NotSet, Identity, Ranges };
    Kind kind = Kind::NotSet;
    std::vector<CodespaceRange> ranges;  // Ranges only, sorted by length ascending
};

// Replaces `cid_ranges` with the stream's CID ranges and, when it defines at least one
// code-space range, `codespace` with its ranges.
void read_encoding_cmap(std::span<const std::uint8_t> data, Codespace& codespace,
                        std::vector<CidRange>& cid_ranges);

// The code-space ranges of a predefined multi-byte CMap named by a composite font's
// /Encoding (Shift-JIS, EUC, GBK, Big Five, UHC, UTF-8/16/32 forms); none for Identity
// and for names not known here.
std::optional<std::vector<CodespaceRange>> predefined_codespace(std::string_view cmap_name);

// ---- ToUnicode map ----

struct RangeMapping {
    std::vector<std::uint16_t> start_units;
    std::uint32_t low = 0;
    std::uint32_t high = 0;
    std::uint32_t sequence = 0;
};

struct RangeSegment {
    std::uint64_t start = 0;
    bool has_range = false;
    std::size_t range_index = 0;
};

// Units one ToUnicode stream may spend: a single costs 1, a range 2.
inline constexpr std::uint64_t kToUnicodeBudget = 1'048'576;
// A bfrange covering more codes than this is not a mapping but an attack on memory.
inline constexpr std::uint64_t kMaxRangeSpan = 65'536;

class ToUnicodeMap {
  public:
    std::unordered_map<std::uint32_t, std::string> encoding_texts;
    std::unordered_map<std::uint32_t, std::pair<std::uint32_t, std::string>> singles;
    std::vector<RangeMapping> ranges;
    std::vector<RangeSegment> segments;
    std::vector<std::uint32_t> range_table;
    std::vector<std::uint64_t> single_bits;

    bool insert_single(std::uint64_t& budget, std::uint32_t& counter, std::uint32_t code,
                       std::string text);
    bool insert_range(std::uint64_t& budget, std::uint32_t& counter, std::uint32_t low,
                      std::uint32_t high, std::vector<std::uint16_t> units);

    // Reads a decoded ToUnicode stream, then finishes the map.
    void read_cmap(std::span<const std::uint8_t> data);
    // Rebuilds segments, range_table and single_bits from ranges and singles.
    void finish();

    // The code's text. Single and encoding texts are handed out in place; a range text is
    // built into `scratch` and the view points there.
    std::optional<std::string_view> lookup(std::uint32_t code, std::string& scratch) const;
    std::optional<std::string> lookup_text(std::uint32_t code) const;
};

std::string range_text(const RangeMapping& range, std::uint32_t code);

}  // namespace fonts
