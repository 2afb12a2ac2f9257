#pragma once
// Small pieces shared by the readers and writers of PDF font dictionaries: number text,
// glyph names, UTF-16 strings, CMap operands, number arrays, the lowest-code reverse map
// and the budgeted adders of ToUnicode entries.

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cos/document.h"
#include "cos/object.h"

namespace fonts {

namespace cos = kv::cos;

// Entry units one ToUnicode CMap may record; a larger map is hostile or broken.
inline constexpr std::uint32_t kToUnicodeEntryBudget = 1u << 20;

// At most four decimals, trailing zeros and point dropped, tiny magnitudes as 0.
std::string format_pdf_number(double value);
// The Unicode text a glyph name stands for ("f_f_i", "uni00410042", "u1F600", "A.swash").
std::optional<std::string> glyph_name_text(std::string_view name);
// An unsigned decimal CMap operand (optional leading "+"), given the raw text of a number
// or bare-word token; none for anything else or a value above 2^32 - 1.
std::optional<std::uint32_t> cmap_token_u32(std::string_view raw_token);
// The numbers of an array (resolved, element by element); non-numbers count as 0.
std::vector<double> number_list(const cos::Document& document, const cos::Object* value);

using ReverseCodeMap = std::map<char32_t, std::uint32_t>;
void keep_lowest_code(ReverseCodeMap& map, char32_t ch, std::uint32_t code);

// code -> (definition order, text)
using BfcharMap = std::map<std::uint32_t, std::pair<std::uint32_t, std::string>>;
struct BfrangeEntry {
    std::vector<std::uint16_t> units;
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    std::uint32_t sequence = 0;
};
using BfrangeList = std::vector<BfrangeEntry>;

bool add_bfchar_entry(BfcharMap& map, std::uint32_t& budget, std::uint32_t& sequence,
                      std::uint32_t code, std::string text);
bool add_bfrange_entry(BfrangeList& list, std::uint32_t& budget, std::uint32_t& sequence,
                       std::uint32_t first, std::uint32_t last, std::vector<std::uint16_t> units);

}  // namespace fonts
