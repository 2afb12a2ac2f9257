#include "fonts/shaping_appearance.h"

#include <hb.h>
#include <unicode/ubidi.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "fonts/appearance_faces.h"
#include "fonts/fallback_faces.h"
#include "fonts/hb_shaping.h"
#include "fonts/standard_text.h"
#include "fonts/text_util.h"

namespace fonts {

namespace {

bool is_neutral(const std::string& script) {
    return script == "Zinh" || script == "Zyyy" || script == "Zzzz";
}

struct Run {
    std::size_t first = 0;  // char index
    std::size_t count = 0;
    bool rtl = false;
};

// UAX #9 visual runs of the row as ranges of characters, in visual order.
std::optional<std::vector<Run>> visual_runs(const std::u32string& chars, bool rtl) {
    std::vector<UChar> utf16;
    std::vector<std::size_t> char_of_unit;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const char32_t c = chars[i];
        if (c > 0xFFFF) {
            utf16.push_back(static_cast<UChar>(0xD800 + ((c - 0x10000) >> 10)));
            utf16.push_back(static_cast<UChar>(0xDC00 + ((c - 0x10000) & 0x3FF)));
            char_of_unit.push_back(i);
            char_of_unit.push_back(i);
        } else {
            utf16.push_back(static_cast<UChar>(c));
            char_of_unit.push_back(i);
        }
    }
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UBiDi, void (*)(UBiDi*)> bidi(ubidi_open(), ubidi_close);
    if (!bidi) return std::nullopt;
    ubidi_setPara(bidi.get(), utf16.data(), static_cast<int32_t>(utf16.size()), rtl ? 1 : 0,
                  nullptr, &status);
    const int32_t count = ubidi_countRuns(bidi.get(), &status);
    if (U_FAILURE(status)) return std::nullopt;
    std::vector<Run> runs;
    for (int32_t r = 0; r < count; ++r) {
        int32_t start = 0, length = 0;
        const UBiDiDirection dir = ubidi_getVisualRun(bidi.get(), r, &start, &length);
        if (length <= 0) continue;
        const std::size_t first = char_of_unit[static_cast<std::size_t>(start)];
        const std::size_t last = char_of_unit[static_cast<std::size_t>(start + length - 1)];
        runs.push_back({first, last - first + 1, dir == UBIDI_RTL});
    }
    return runs;
}

struct Group {
    std::size_t face = 0;
    std::string text;
};

}  // namespace

bool is_directional_format_char(char32_t c) {
    return c == 0x200E || c == 0x200F || c == 0x061C || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

bool base_direction_is_rtl(const std::u32string& chars) {
    int depth = 0;
    for (char32_t c : chars) {
        if (c == 0x2066 || c == 0x2067 || c == 0x2068) {
            ++depth;
            continue;
        }
        if (c == 0x2069) {
            if (depth > 0) --depth;
            continue;
        }
        if (depth > 0) continue;
        const auto dir = u_charDirection(static_cast<UChar32>(c));
        if (dir == U_LEFT_TO_RIGHT) return false;
        if (dir == U_RIGHT_TO_LEFT || dir == U_RIGHT_TO_LEFT_ARABIC) return true;
        if (dir == U_BLOCK_SEPARATOR) return false;
    }
    return false;
}

tl::expected<ShapedText, std::string> shape_text(std::string_view row, std::string_view family) {
    if (row.size() > kMaxAppearanceRowBytes ||
        row.find_first_of("\r\n") != std::string_view::npos) {
        return tl::unexpected(
            std::string("appearance text must be one row of at most 16384 UTF-8 bytes"));
    }
    ShapedText result;
    result.text.assign(row);
    std::replace(result.text.begin(), result.text.end(), '\t', ' ');
    if (result.text.empty()) return result;

    const std::u32string chars = utf8_chars(result.text);
    result.right_to_left = base_direction_is_rtl(chars);
    std::vector<std::string> scripts;
    scripts.reserve(chars.size());
    bool japanese = false;
    for (char32_t c : chars) {
        scripts.push_back(script_of_char(c));
        if (scripts.back() == "Kana" || scripts.back() == "Hira") japanese = true;
    }
    auto lookup = [&](char32_t c, std::string_view script, bool prefer_japanese) {
        return choose_fallback_face(c, script, family, prefer_japanese);
    };

    // First pass: the first character no face can draw, neutral characters counting as Latin.
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const char32_t c = chars[i];
        if (is_directional_format_char(c)) continue;
        const std::string script = is_neutral(scripts[i]) ? "Latn" : scripts[i];
        if (!lookup(c, script, japanese) && !lookup(c, "Latn", japanese) && !result.undrawn)
            result.undrawn = c;
    }

    const auto runs = visual_runs(chars, result.right_to_left);
    if (!runs) return tl::unexpected(std::string("appearance geometry exceeds its budget"));

    std::map<std::pair<char32_t, std::string>, std::optional<std::size_t>> memo;
    const auto& faces = appearance_faces();
    struct ShapedRun {
        bool rtl;
        std::vector<Group> groups;
    };
    std::vector<ShapedRun> shaped_runs;
    for (const Run& run : *runs) {
        ShapedRun out{run.rtl, {}};
        std::string current = "Latn";
        for (std::size_t i = run.first; i < run.first + run.count; ++i) {
            if (!is_neutral(scripts[i])) {
                current = scripts[i];
                break;
            }
        }
        for (std::size_t i = run.first; i < run.first + run.count; ++i) {
            char32_t c = chars[i];
            if (is_directional_format_char(c)) continue;
            if (!is_neutral(scripts[i])) current = scripts[i];
            auto key = std::make_pair(c, current);
            auto it = memo.find(key);
            if (it == memo.end()) it = memo.emplace(key, lookup(c, current, japanese)).first;
            std::optional<std::size_t> face = it->second;
            if (!face) face = lookup(c, "Latn", japanese);
            if (!face) {
                face = lookup(U'?', "Latn", false);
                if (!face)
                    return tl::unexpected(std::string("the bundled Latin fallback is unavailable"));
                if (!result.undrawn) result.undrawn = c;
                c = U'?';
            }
            if (out.groups.empty() || out.groups.back().face != *face)
                out.groups.push_back({*face, {}});
            append_utf8(out.groups.back().text, c);
        }
        if (run.rtl) std::reverse(out.groups.begin(), out.groups.end());
        shaped_runs.push_back(std::move(out));
    }

    double pen = 0;
    for (const ShapedRun& run : shaped_runs) {
        for (const Group& group : run.groups) {
            if (group.face >= faces.size())
                return tl::unexpected(std::string("appearance face index"));
            const AppearanceFace& face = faces[group.face];
            const double upem = face.font.units_per_em() == 0 ? 1.0 : face.font.units_per_em();
            const HbShaped shaped = shape_run(face.font.font(), group.text, run.rtl);
            // A cluster that does not hold whole characters contributes no text.
            auto cluster_text = [&](std::uint32_t value) -> std::string {
                const std::string_view piece = cluster_bytes(shaped, group.text, value);
                if (!decode_utf8(piece)) return {};
                return std::string(piece);
            };
            std::map<std::uint32_t, std::size_t> seen;
            for (const HbGlyph& g : shaped.glyphs) {
                if (g.glyph == 0)
                    return tl::unexpected(
                        std::string("an approved face cannot shape this appearance row"));
                AppearanceGlyph glyph;
                auto found = seen.find(g.cluster);
                if (found == seen.end()) {
                    glyph.text = cluster_text(g.cluster);
                    const std::size_t chars_in =
                        std::max<std::size_t>(1, utf8_chars(glyph.text).size());
                    result.clusters.push_back({pen, 0, glyph.text.empty() ? 1 : chars_in});
                    found = seen.emplace(g.cluster, result.clusters.size() - 1).first;
                }
                glyph.face_index = group.face;
                glyph.x = pen + g.x_offset / upem;
                glyph.y = g.y_offset / upem;
                glyph.cluster_index = found->second;
                glyph.glyph_id = g.glyph;
                result.glyphs.push_back(std::move(glyph));
                const double advance = g.x_advance / upem;
                result.clusters[found->second].advance += advance;
                pen += advance;
            }
        }
    }
    result.advance = pen;
    if (!std::isfinite(pen) || result.glyphs.size() >= kMaxShapedGlyphs) {
        return tl::unexpected(std::string("appearance geometry exceeds its budget"));
    }
    return result;
}

}  // namespace fonts
