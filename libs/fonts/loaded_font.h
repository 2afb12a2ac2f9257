#pragma once
// A PDF font read for text work: which text a code stands for, how wide a code is, which
// code to write for a character, plus the metrics and style hints layout needs. Reading
// never fails; whatever is missing or malformed falls back to a default.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "cos/document.h"
#include "cos/object.h"
#include "fonts/cmap.h"

namespace fonts {

namespace cos = kv::cos;

struct CidWidthRange {
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    double width = 0;
};

// No standard font metrics.
inline constexpr std::uint8_t kNoStandardMetrics = 255;

struct LoadedFont {
    std::vector<double> widths;
    std::uint32_t first_char = 0;
    std::map<std::uint32_t, double> cid_widths;
    std::vector<CidWidthRange> cid_width_ranges;
    std::vector<CidRange> cid_ranges;
    ToUnicodeMap to_unicode;
    std::string base_font;
    Codespace codespace;
    std::size_t code_length = 1;
    std::unordered_map<char32_t, std::uint32_t> code_for_char;
    double default_width = 500;
    double glyph_scale = 0.001;
    double ascent = 0.9;
    double descent = -0.25;
    bool composite = false;
    bool subset = false;
    bool bold = false;
    bool italic = false;
    bool legacy_devanagari = false;
    std::uint8_t standard_metrics = 0;

    // The default font: Helvetica with ASCII texts for codes 32 to 126.
    static LoadedFont new_default();
    static LoadedFont from_pdf(const cos::Document& document, const cos::Dictionary& font);

    // The CID a code selects: the first matching CID range (CID 0 when none matches), the
    // code itself when there are no CID ranges.
    std::uint32_t cid_for_code(std::uint32_t code) const;
    bool can_encode(std::uint32_t code, char32_t ch) const;
    // Advance per unit of font size.
    double advance(std::uint32_t code) const;
};

// Widths, CID data, code space, metrics and descriptor flags; the rest default.
LoadedFont read_font_metrics(const cos::Document& document, const cos::Dictionary& font);

std::vector<double> read_number_array(const cos::Document& document, const cos::Object* value);
std::optional<cos::Dictionary> resolve_dict(const cos::Document& document,
                                            const cos::Object* value);
void insert_code_for_char(std::unordered_map<char32_t, std::uint32_t>& map, char32_t ch,
                          std::uint32_t code);

std::optional<std::string> glyph_name_to_unicode(std::string_view name);
bool is_legacy_devanagari_font(std::string_view base_font, const ToUnicodeMap& map);

enum class BaseEncoding { Standard, WinAnsi, MacRoman };
// The character a base encoding gives a code, none when it gives nothing.
std::optional<char32_t> base_encoding_char(BaseEncoding encoding, std::uint8_t code);

}  // namespace fonts
