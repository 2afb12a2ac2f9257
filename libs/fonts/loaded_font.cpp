#include "fonts/loaded_font.h"

#include <algorithm>
#include <cmath>

#include "fonts/face.h"
#include "fonts/standard_tables.h"
#include "fonts/standard_text.h"
#include "fonts/text_util.h"

namespace fonts {
namespace {

using cos::Object;

// Decoded font streams may be large CMaps, never more than this.
constexpr std::uint64_t kFontStreamDecodeLimit = 1ull << 30;

cos::SharedObject resolved(const cos::Document& doc, const cos::Dictionary& dict,
                           std::string_view key) {
    const Object* value = dict.get(key);
    if (!value) return nullptr;
    return doc.resolve(*value);
}

std::optional<double> number_of(const cos::SharedObject& obj) {
    if (!obj) return std::nullopt;
    return obj->as_number();
}

std::optional<std::string> name_of(const cos::SharedObject& obj) {
    if (!obj) return std::nullopt;
    if (auto n = obj->as_name()) return std::string(*n);
    return std::nullopt;
}

std::uint32_t clamp_u32(double v) {
    if (!(v > 0)) return 0;
    if (v >= 4294967295.0) return 0xFFFFFFFFu;
    return static_cast<std::uint32_t>(v);
}

void read_cid_widths(const cos::Document& doc, const cos::Array& w, LoadedFont& font) {
    std::size_t p = 0;
    while (p < w.size()) {
        auto first = number_of(doc.resolve(w[p]));
        if (!first || p + 1 >= w.size()) break;
        const std::uint32_t c = clamp_u32(*first);
        const auto next = doc.resolve(w[p + 1]);
        if (const cos::Array* list = next ? next->as_array() : nullptr) {
            std::uint64_t cid = c;
            for (const Object& element : *list) {
                if (cid > 0xFFFFFFFFu) break;
                if (auto width = number_of(doc.resolve(element)))
                    font.cid_widths[static_cast<std::uint32_t>(cid)] = *width;
                ++cid;
            }
            p += 2;
        } else {
            auto last = number_of(next);
            auto width = p + 2 < w.size() ? number_of(doc.resolve(w[p + 2])) : std::nullopt;
            if (last && width) font.cid_width_ranges.push_back({c, clamp_u32(*last), *width});
            p += 3;
        }
    }
}

bool has_subset_tag(std::string_view name) {
    if (name.size() < 7 || name[6] != '+') return false;
    return std::all_of(name.begin(), name.begin() + 6, [](char c) { return c >= 'A' && c <= 'Z'; });
}

bool contains_any(std::string_view text, std::initializer_list<std::string_view> words) {
    return std::any_of(words.begin(), words.end(),
                       [&](std::string_view w) { return text.find(w) != std::string_view::npos; });
}

}  // namespace

LoadedFont LoadedFont::new_default() {
    LoadedFont f;
    f.base_font = "Helvetica";
    for (std::uint32_t code = 32; code <= 126; ++code) {
        f.to_unicode.encoding_texts[code] = std::string(1, static_cast<char>(code));
        f.code_for_char[code] = code;
    }
    return f;
}

std::vector<double> read_number_array(const cos::Document& document, const Object* value) {
    std::vector<double> out;
    if (!value) return out;
    const auto array = document.resolve(*value);
    const cos::Array* items = array ? array->as_array() : nullptr;
    if (!items) return out;
    out.reserve(items->size());
    for (const Object& item : *items) out.push_back(number_of(document.resolve(item)).value_or(0));
    return out;
}

std::optional<cos::Dictionary> resolve_dict(const cos::Document& document, const Object* value) {
    if (!value) return std::nullopt;
    const auto object = document.resolve(*value);
    if (!object) return std::nullopt;
    if (const cos::Dictionary* d = object->dict_of()) return *d;
    return std::nullopt;
}

void insert_code_for_char(std::unordered_map<char32_t, std::uint32_t>& map, char32_t ch,
                          std::uint32_t code) {
    auto [it, inserted] = map.emplace(ch, code);
    if (!inserted) it->second = std::min(it->second, code);
}

LoadedFont read_font_metrics(const cos::Document& doc, const cos::Dictionary& dict) {
    LoadedFont font = LoadedFont::new_default();
    font.standard_metrics = kNoStandardMetrics;
    const std::string subtype = name_of(resolved(doc, dict, "Subtype")).value_or("Type1");
    const bool type3 = subtype == "Type3";
    std::optional<cos::Dictionary> descriptor;

    if (subtype == "Type0") {
        font.composite = true;
        font.default_width = 1000;
        font.codespace = Codespace{Codespace::Kind::Identity, {}};
        if (auto encoding = resolved(doc, dict, "Encoding")) {
            if (const cos::Stream* stream = encoding->as_stream()) {
                if (auto data = stream->decoded_data(kFontStreamDecodeLimit))
                    read_encoding_cmap(*data, font.codespace, font.cid_ranges);
            } else if (auto name = encoding->as_name()) {
                // Multi-byte predefined CMaps keep their real code spaces, so a code is never cut
                // in half; their CID tables are not carried, so CIDs stay equal to codes.
                if (auto ranges = predefined_codespace(*name))
                    font.codespace = Codespace{Codespace::Kind::Ranges, std::move(*ranges)};
            }
        }
        const auto descendants = resolved(doc, dict, "DescendantFonts");
        const cos::Array* list = descendants ? descendants->as_array() : nullptr;
        std::optional<cos::Dictionary> cid_font;
        if (list && !list->empty()) cid_font = resolve_dict(doc, &list->front());
        if (cid_font) {
            if (auto dw = number_of(resolved(doc, *cid_font, "DW"))) font.default_width = *dw;
            if (auto w = resolved(doc, *cid_font, "W"); w && w->as_array())
                read_cid_widths(doc, *w->as_array(), font);
            descriptor = resolve_dict(doc, cid_font->get("FontDescriptor"));
        }
    } else {
        if (auto first = number_of(resolved(doc, dict, "FirstChar")))
            font.first_char = clamp_u32(*first);
        font.widths = read_number_array(doc, dict.get("Widths"));
        descriptor = resolve_dict(doc, dict.get("FontDescriptor"));
        font.default_width =
            descriptor ? number_of(resolved(doc, *descriptor, "MissingWidth")).value_or(0) : 0;
        if (type3) {
            const auto matrix = read_number_array(doc, dict.get("FontMatrix"));
            if (matrix.size() == 6) {
                font.glyph_scale = matrix[0];
                const auto bbox = read_number_array(doc, dict.get("FontBBox"));
                const double d = matrix[3];
                if (bbox.size() == 4 && d != 0) {
                    font.ascent = std::max(d * bbox[3], 0.5);
                    font.descent = d * bbox[1] < -0.1 ? d * bbox[1] : -0.1;
                }
            }
        } else if (font.widths.empty()) {
            const auto base = name_of(resolved(doc, dict, "BaseFont"));
            const auto standard = base ? standard_font_index(utf8_lossy(*base)) : std::nullopt;
            font.standard_metrics = standard ? standard->index : 0;
        }
    }
    if (!descriptor) return font;

    std::uint32_t flags = 0;
    if (auto f = number_of(resolved(doc, *descriptor, "Flags"));
        f && std::trunc(*f) >= 0 && std::trunc(*f) <= 4294967295.0)
        flags = static_cast<std::uint32_t>(std::trunc(*f));
    const auto italic_angle = number_of(resolved(doc, *descriptor, "ItalicAngle"));
    const auto weight = number_of(resolved(doc, *descriptor, "FontWeight"));
    if ((flags & 0x40u) || (italic_angle && std::fabs(*italic_angle) > 0.1)) font.italic = true;
    if ((flags & 0x40000u) || (weight && *weight >= 600)) font.bold = true;
    const auto ascent = number_of(resolved(doc, *descriptor, "Ascent"));
    if (!(type3 && !ascent)) {
        const double a = ascent.value_or(0) / 1000;
        font.ascent = a > 0.3 ? std::min(a, 1.5) : 0.9;
    }
    const auto descent = number_of(resolved(doc, *descriptor, "Descent"));
    if (!(type3 && !descent)) {
        const double d = descent.value_or(0) / 1000;
        font.descent = d < -0.05 ? std::max(d, -0.6) : -0.25;
    }
    return font;
}

LoadedFont LoadedFont::from_pdf(const cos::Document& doc, const cos::Dictionary& dict) {
    LoadedFont font = read_font_metrics(doc, dict);
    const auto base_name = name_of(resolved(doc, dict, "BaseFont"));
    std::string name;
    if (base_name) {
        name = utf8_lossy(*base_name);
    } else if (name_of(resolved(doc, dict, "Subtype")) == "Type3") {
        if (auto descriptor = resolve_dict(doc, dict.get("FontDescriptor")))
            if (auto font_name = name_of(resolved(doc, *descriptor, "FontName")))
                name = utf8_lossy(*font_name);
    }
    font.subset = name.size() >= 8 && has_subset_tag(name);
    std::string words = ascii_lower(name);
    if (const auto plus = words.find('+'); plus != std::string::npos)
        words = words.substr(plus + 1);
    if (contains_any(words, {"bold", "black", "heavy", "semibold", "demi"})) font.bold = true;
    if (contains_any(words, {"italic", "oblique", "slanted"})) font.italic = true;
    font.base_font = name;
    switch (font.codespace.kind) {
        case Codespace::Kind::NotSet:
            font.code_length = 1;
            break;
        case Codespace::Kind::Identity:
            font.code_length = 2;
            break;
        case Codespace::Kind::Ranges:
            font.code_length = font.codespace.ranges.back().length;
            break;
    }

    ToUnicodeMap map;
    if (!font.composite) {
        std::optional<BaseEncoding> table = BaseEncoding::Standard;
        if (base_name) {
            const auto standard = standard_font_index(utf8_lossy(*base_name));
            if (standard && (standard->index == 12 || standard->index == 13)) table = std::nullopt;
        }
        const auto encoding = resolved(doc, dict, "Encoding");
        const cos::Dictionary* encoding_dict = encoding ? encoding->as_dictionary() : nullptr;
        std::optional<std::string> base_encoding = name_of(encoding);
        if (!base_encoding && encoding_dict)
            if (auto n = encoding_dict->get_name("BaseEncoding")) base_encoding = std::string(*n);
        if (base_encoding == "WinAnsiEncoding")
            table = BaseEncoding::WinAnsi;
        else if (base_encoding == "StandardEncoding")
            table = BaseEncoding::Standard;
        else if (base_encoding == "MacRomanEncoding")
            table = BaseEncoding::MacRoman;
        else if (base_encoding == "MacExpertEncoding")
            table = std::nullopt;
        if (table)
            for (std::uint32_t code = 0; code < 256; ++code)
                if (auto ch = base_encoding_char(*table, static_cast<std::uint8_t>(code))) {
                    std::string text;
                    append_utf8(text, *ch);
                    map.encoding_texts[code] = std::move(text);
                }
        if (encoding_dict) {
            const auto differences = resolved(doc, *encoding_dict, "Differences");
            if (const cos::Array* items = differences ? differences->as_array() : nullptr) {
                std::uint32_t code = 0;
                for (const Object& item : *items) {
                    if (auto i = item.as_integer()) {
                        code = *i < 0              ? 0
                               : *i > 0xFFFFFFFFll ? 0xFFFFFFFFu
                                                   : static_cast<std::uint32_t>(*i);
                    } else if (auto glyph = item.as_name()) {
                        if (auto text = glyph_name_to_unicode(*glyph))
                            map.encoding_texts[code] = std::move(*text);
                        else
                            map.encoding_texts.erase(code);
                        if (code != 0xFFFFFFFFu) ++code;
                    }
                }
            }
        }
    }
    if (auto to_unicode = resolved(doc, dict, "ToUnicode")) {
        if (const cos::Stream* stream = to_unicode->as_stream())
            if (auto data = stream->decoded_data(kFontStreamDecodeLimit)) map.read_cmap(*data);
    }
    font.to_unicode = std::move(map);

    font.code_for_char.clear();
    const auto consider = [&](std::uint32_t code, const std::string& text) {
        if (auto ch = single_char(text); ch && font.can_encode(code, *ch))
            insert_code_for_char(font.code_for_char, *ch, code);
    };
    for (const auto& [code, entry] : font.to_unicode.singles) consider(code, entry.second);
    for (const auto& [code, text] : font.to_unicode.encoding_texts) consider(code, text);

    if (is_legacy_devanagari_font(font.base_font, font.to_unicode)) font.legacy_devanagari = true;
    return font;
}

std::uint32_t LoadedFont::cid_for_code(std::uint32_t code) const {
    if (cid_ranges.empty()) return code;
    for (const CidRange& r : cid_ranges) {
        if (code < r.low || code > r.high) continue;
        const std::uint64_t cid = static_cast<std::uint64_t>(r.first_cid) + (code - r.low);
        return cid > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<std::uint32_t>(cid);
    }
    return 0;
}

bool LoadedFont::can_encode(std::uint32_t code, char32_t ch) const {
    std::string scratch;
    const auto text = to_unicode.lookup(code, scratch);
    if (!text || single_char(*text) != ch) return false;
    if (composite) {
        const std::uint32_t cid = cid_for_code(code);
        if (cid_widths.count(cid)) return true;
        for (const CidWidthRange& r : cid_width_ranges)
            if (cid >= r.first && cid <= r.last) return true;
        return !subset;
    }
    if (!widths.empty()) {
        if (code < first_char || code - first_char >= widths.size()) return false;
        return widths[code - first_char] > 0 || code == 32;
    }
    return !subset;
}

double LoadedFont::advance(std::uint32_t code) const {
    if (composite) {
        const std::uint32_t cid = cid_for_code(code);
        if (auto it = cid_widths.find(cid); it != cid_widths.end()) return it->second * glyph_scale;
        for (const CidWidthRange& r : cid_width_ranges)
            if (cid >= r.first && cid <= r.last) return r.width * glyph_scale;
        return default_width * glyph_scale;
    }
    if (code >= first_char && code - first_char < widths.size())
        return widths[code - first_char] * glyph_scale;
    if (standard_metrics < 14 && code <= 255) {
        // A standard font measures the character the code stands for under this font's own
        // encoding (a base encoding and /Differences), not the code as if it were the
        // built-in encoding. Symbol and ZapfDingbats only have their built-in codes.
        std::uint16_t width = 0;
        if (standard_metrics >= 12) {
            width = kStandardFontWidths[standard_metrics][code];
        } else if (auto it = to_unicode.encoding_texts.find(code);
                   it != to_unicode.encoding_texts.end()) {
            if (auto ch = single_char(it->second))
                width = standard_char_width(standard_metrics, *ch).value_or(0);
        }
        if (width != 0) return width / 1000.0;
    }
    return default_width * glyph_scale;
}

bool is_legacy_devanagari_font(std::string_view base_font, const ToUnicodeMap& map) {
    std::string_view name = base_font;
    if (name.find('+') == 6 && has_subset_tag(name)) name.remove_prefix(7);
    const std::string key = ascii_lower(name);
    if (key.size() < 3) return false;
    const bool family =
        contains_any(key, {"kruti", "devlys", "chanakya", "shusha", "shivaji", "walkman"}) ||
        key.rfind("aps-", 0) == 0 || key.rfind("dv-", 0) == 0;
    if (!family) return false;
    const auto indic = [](char32_t c) { return c >= 0x0900 && c <= 0x0D7F; };
    const auto text_has_indic = [&](const std::string& text) {
        auto cps = decode_utf8(text);
        return cps && std::any_of(cps->begin(), cps->end(), indic);
    };
    for (const auto& [code, entry] : map.singles)
        if (text_has_indic(entry.second)) return true;
    for (const auto& [code, text] : map.encoding_texts)
        if (text_has_indic(text)) return true;
    for (const RangeMapping& r : map.ranges)
        if (std::any_of(r.start_units.begin(), r.start_units.end(),
                        [&](std::uint16_t u) { return indic(u); }))
            return true;
    return false;
}

}  // namespace fonts
