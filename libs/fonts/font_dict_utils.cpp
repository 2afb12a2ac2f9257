#include "fonts/font_dict_utils.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "fonts/standard_tables.h"
#include "fonts/text_util.h"

namespace fonts {

namespace {

std::optional<std::uint32_t> hex_value(std::string_view digits) {
    std::uint32_t v = 0;
    for (char c : digits) {
        int d;
        if (c >= '0' && c <= '9') {
            d = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            d = c - 'a' + 10;
        } else if (c >= 'A' && c <= 'F') {
            d = c - 'A' + 10;
        } else {
            return std::nullopt;
        }
        v = v * 16 + static_cast<std::uint32_t>(d);
    }
    return v;
}

std::optional<std::string> component_text(std::string_view part) {
    const auto* end = std::end(kGlyphNameTable);
    const auto* it =
        std::lower_bound(std::begin(kGlyphNameTable), end, part,
                         [](const GlyphNameEntry& e, std::string_view n) { return e.name < n; });
    std::string out;
    if (it != end && it->name == part) {
        append_utf8(out, it->value);
        return out;
    }
    if (part.size() >= 7 && part.starts_with("uni") && (part.size() - 3) % 4 == 0) {
        for (std::size_t at = 3; at < part.size(); at += 4) {
            const auto v = hex_value(part.substr(at, 4));
            if (!v || (*v >= 0xD800 && *v <= 0xDFFF)) return std::nullopt;
            append_utf8(out, *v);
        }
        return out;
    }
    if (part.size() >= 5 && part.size() <= 7 && part[0] == 'u') {
        const auto v = hex_value(part.substr(1));
        if (!v || *v > 0x10FFFF || (*v >= 0xD800 && *v <= 0xDFFF)) return std::nullopt;
        append_utf8(out, *v);
        return out;
    }
    return std::nullopt;
}

}  // namespace

std::string format_pdf_number(double value) {
    if (!(std::fabs(value) >= 0.00005)) return "0";
    std::string text = fmt::format("{:.4f}", value);
    while (!text.empty() && text.back() == '0') text.pop_back();
    while (!text.empty() && text.back() == '.') text.pop_back();
    if (text == "-0" || text.empty()) return "0";
    return text;
}

std::optional<std::string> glyph_name_text(std::string_view name) {
    name = name.substr(0, name.find('.'));
    if (name.empty()) return std::nullopt;
    std::string out;
    std::size_t start = 0;
    while (true) {
        const std::size_t underscore = name.find('_', start);
        const auto part = name.substr(
            start, underscore == std::string_view::npos ? underscore : underscore - start);
        auto text = component_text(part);
        if (!text) return std::nullopt;
        out += *text;
        if (underscore == std::string_view::npos) break;
        start = underscore + 1;
    }
    if (out.empty()) return std::nullopt;
    return out;
}

std::optional<std::uint32_t> cmap_token_u32(std::string_view raw) {
    if (!decode_utf8(raw)) return std::nullopt;
    if (!raw.empty() && raw.front() == '+') raw.remove_prefix(1);
    if (raw.empty()) return std::nullopt;
    std::uint64_t v = 0;
    for (char c : raw) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + static_cast<std::uint64_t>(c - '0');
        if (v > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
    }
    return static_cast<std::uint32_t>(v);
}

std::vector<double> number_list(const cos::Document& document, const cos::Object* value) {
    std::vector<double> out;
    if (!value) return out;
    const auto resolved = document.resolve(*value);
    if (!resolved || !resolved->is_array()) return out;
    for (const cos::Object& item : *resolved->as_array()) {
        const auto element = document.resolve(item);
        out.push_back(element && element->is_number() ? element->as_number().value_or(0) : 0);
    }
    return out;
}

void keep_lowest_code(ReverseCodeMap& map, char32_t ch, std::uint32_t code) {
    auto [it, inserted] = map.try_emplace(ch, code);
    if (!inserted) it->second = std::min(it->second, code);
}

bool add_bfchar_entry(BfcharMap& map, std::uint32_t& budget, std::uint32_t& sequence,
                      std::uint32_t code, std::string text) {
    if (budget == 0) return false;
    budget -= 1;
    if (sequence != std::numeric_limits<std::uint32_t>::max()) ++sequence;
    map[code] = {sequence, std::move(text)};
    return true;
}

bool add_bfrange_entry(BfrangeList& list, std::uint32_t& budget, std::uint32_t& sequence,
                       std::uint32_t first, std::uint32_t last, std::vector<std::uint16_t> units) {
    if (budget < 2) return false;
    budget -= 2;
    if (sequence != std::numeric_limits<std::uint32_t>::max()) ++sequence;
    list.push_back({std::move(units), first, last, sequence});
    return true;
}

}  // namespace fonts
