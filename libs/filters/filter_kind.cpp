#include <array>
#include <utility>

#include "filters/filters.h"

namespace kv::filters {
namespace {

constexpr std::array<std::string_view, 10> kCanonicalNames = {
    "FlateDecode", "LZWDecode", "ASCIIHexDecode", "ASCII85Decode",  "RunLengthDecode",
    "DCTDecode",   "JPXDecode", "JBIG2Decode",    "CCITTFaxDecode", "Crypt",
};

struct NameEntry {
    std::string_view name;
    FilterKind::Id id;
};

// Full names, then the abbreviations used by inline images. JPX, JBIG2 and
// Crypt have no abbreviation.
constexpr std::array<NameEntry, 17> kNames = {{
    {"FlateDecode", FilterKind::Flate},
    {"LZWDecode", FilterKind::LZW},
    {"ASCIIHexDecode", FilterKind::ASCIIHex},
    {"ASCII85Decode", FilterKind::ASCII85},
    {"RunLengthDecode", FilterKind::RunLength},
    {"DCTDecode", FilterKind::DCT},
    {"JPXDecode", FilterKind::JPX},
    {"JBIG2Decode", FilterKind::JBIG2},
    {"CCITTFaxDecode", FilterKind::CCITTFax},
    {"Crypt", FilterKind::Crypt},
    {"Fl", FilterKind::Flate},
    {"LZW", FilterKind::LZW},
    {"AHx", FilterKind::ASCIIHex},
    {"A85", FilterKind::ASCII85},
    {"RL", FilterKind::RunLength},
    {"DCT", FilterKind::DCT},
    {"CCF", FilterKind::CCITTFax},
}};

// Length of the valid UTF-8 sequence starting at `s[i]`, or 0 when the bytes
// there do not start one (overlong forms, surrogates and values past U+10FFFF
// are invalid). `bad` receives how many bytes the invalid prefix spans, so
// that each maximal invalid run becomes one replacement character.
std::size_t utf8_sequence(std::string_view s, std::size_t i, std::size_t& bad) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    bad = 1;
    if (b0 < 0x80) return 1;
    std::size_t len = 0;
    unsigned char lo = 0x80;
    unsigned char hi = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3;
        if (b0 == 0xE0) lo = 0xA0;
        if (b0 == 0xED) hi = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4;
        if (b0 == 0xF0) lo = 0x90;
        if (b0 == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    for (std::size_t k = 1; k < len; ++k) {
        if (i + k >= s.size()) return 0;
        const auto b = static_cast<unsigned char>(s[i + k]);
        const unsigned char min = k == 1 ? lo : 0x80;
        const unsigned char max = k == 1 ? hi : 0xBF;
        if (b < min || b > max) return 0;
        bad = k + 1;
    }
    return len;
}

std::string to_valid_utf8(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        std::size_t bad = 1;
        const std::size_t len = utf8_sequence(s, i, bad);
        if (len > 0) {
            out.append(s.substr(i, len));
            i += len;
        } else {
            out.append("\xEF\xBF\xBD");
            i += bad;
        }
    }
    return out;
}

}  // namespace

FilterKind FilterKind::other(std::string name) {
    FilterKind kind(Other);
    kind.other_ = std::move(name);
    return kind;
}

std::string_view FilterKind::name() const {
    if (id_ == Other) return other_;
    return kCanonicalNames[id_];
}

bool FilterKind::is_decodable() const {
    return id_ == Flate || id_ == LZW || id_ == ASCIIHex || id_ == ASCII85 || id_ == RunLength;
}

FilterKind parse_filter_name(std::string_view name) {
    if (!name.empty() && name.front() == '/') name.remove_prefix(1);
    for (const auto& entry : kNames) {
        if (entry.name == name) return FilterKind(entry.id);
    }
    return FilterKind::other(to_valid_utf8(name));
}

}  // namespace kv::filters
