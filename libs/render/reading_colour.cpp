#include "render/reading_colour.h"

#include <fmt/format.h>

#include "cos/utf8.h"

namespace kv::render {
namespace {

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool printable(char32_t cp) {
    if (cp < 0x20 || (cp >= 0x7f && cp < 0xa0)) return false;
    // Format characters, separators other than the space, and the replacement
    // character for undecodable bytes.
    if (cp == 0xad || (cp >= 0x200b && cp <= 0x200f) || (cp >= 0x2028 && cp <= 0x202e) ||
        (cp >= 0x2060 && cp <= 0x206f) || cp == 0xfeff || cp == 0xfffd)
        return false;
    return true;
}

}  // namespace

std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size();) {
        const char32_t cp = cos::utf8::next(text, i).value_or(cos::utf8::kReplacement);
        switch (cp) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (printable(cp)) {
                    cos::utf8::append(out, cp);
                } else {
                    out += fmt::format("\\u{{{:x}}}", static_cast<std::uint32_t>(cp));
                }
        }
    }
    out += '"';
    return out;
}

tl::expected<Rgb, std::string> parse_reading_colour(std::string_view label, std::string_view text) {
    auto reject = [&] {
        return tl::unexpected(
            fmt::format("invalid {} colour {}; expected #rrggbb (six hex digits, e.g. #00ff00)",
                        label, quoted(text)));
    };
    if (text.size() != 7 || text[0] != '#') return reject();
    Rgb rgb{};
    for (int channel = 0; channel < 3; ++channel) {
        const int hi = hex_value(text[1 + 2 * channel]);
        const int lo = hex_value(text[2 + 2 * channel]);
        if (hi < 0 || lo < 0) return reject();
        rgb[channel] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    return rgb;
}

tl::expected<ReadingColors, std::string> parse_page_colour_mode(
    std::string_view mode, std::optional<std::string_view> text,
    std::optional<std::string_view> background, std::optional<bool> only_black,
    std::optional<bool> line_art) {
    struct Preset {
        std::string_view word;
        Rgb text;
        Rgb background;
    };
    static constexpr Preset kPresets[] = {
        {"black-on-white", {0, 0, 0}, {255, 255, 255}},
        {"white-on-black", {255, 255, 255}, {0, 0, 0}},
        {"yellow-on-black", {255, 255, 0}, {0, 0, 0}},
        {"green-on-black", {0, 255, 0}, {0, 0, 0}},
    };
    if (mode == "off") return ReadingColors{};
    ReadingParams params;
    params.only_black = only_black.value_or(false);
    params.line_art = line_art.value_or(true);
    for (const auto& preset : kPresets) {
        if (mode == preset.word) {
            params.text = preset.text;
            params.background = preset.background;
            return ReadingColors{params};
        }
    }
    if (mode != "custom") {
        return tl::unexpected(
            fmt::format("unknown mode {}; expected one of: off, black-on-white, white-on-black, "
                        "yellow-on-black, "
                        "green-on-black, custom",
                        quoted(mode)));
    }
    if (!text && !background)
        return tl::unexpected(std::string("custom needs text and background as #rrggbb"));
    if (!text) return tl::unexpected(std::string("custom needs text as #rrggbb"));
    if (!background) return tl::unexpected(std::string("custom needs background as #rrggbb"));
    auto t = parse_reading_colour("text", *text);
    if (!t) return tl::unexpected(t.error());
    auto b = parse_reading_colour("background", *background);
    if (!b) return tl::unexpected(b.error());
    params.text = *t;
    params.background = *b;
    return ReadingColors{params};
}

std::uint64_t pack_colour_setting(const ReadingColors& colors) {
    if (!colors.params) return kColourSettingOff;
    const ReadingParams& p = *colors.params;
    std::uint64_t v = p.only_black ? 1 : 0;
    v |= std::uint64_t{p.line_art ? 1u : 0u} << 8;
    for (int i = 0; i < 3; ++i) {
        v |= std::uint64_t{p.text[i]} << (8 * (2 + i));
        v |= std::uint64_t{p.background[i]} << (8 * (5 + i));
    }
    return v;
}

std::optional<ReadingParams> unpack_colour_setting(std::uint64_t setting) {
    if ((setting & 0xff) == kColourSettingOff) return std::nullopt;
    ReadingParams p;
    p.only_black = (setting & 1) != 0;
    p.line_art = ((setting >> 8) & 1) != 0;
    for (int i = 0; i < 3; ++i) {
        p.text[i] = static_cast<std::uint8_t>(setting >> (8 * (2 + i)));
        p.background[i] = static_cast<std::uint8_t>(setting >> (8 * (5 + i)));
    }
    return p;
}

}  // namespace kv::render
