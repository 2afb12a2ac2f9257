#pragma once
// Shared helpers for the fonts tests: the data folder of the build tree and small
// byte-level edits of real font files (a renamed table, a patched field).

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <tl/expected.hpp>
#include <utility>
#include <vector>

#include "fonts/face.h"

namespace fonts::testing {

// The error text of a failed result, "<ok>" for a value.
template <class T>
std::string error_of(const tl::expected<T, std::string>& r) {
    return r ? std::string("<ok>") : r.error();
}

inline void use_build_data_dir() {
    ::setenv("KV_DATA_DIR", KV_DATA_DIR_FOR_TESTS, 1);
}

inline std::vector<std::uint8_t> read_font(const std::string& name) {
    std::ifstream in(std::string(KV_DATA_DIR_FOR_TESTS) + "/fonts/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Tests over the built-in faces of the build tree's data; skipped where the font data is not
// installed.
class BuiltinFacesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        use_build_data_dir();
        if (builtin_faces().empty() || builtin_faces().front().file().empty())
            GTEST_SKIP() << "font data not installed";
    }
};

// Tests over the Liberation Sans program in `latin`; skipped where the font data is not installed.
class LatinFontTest : public ::testing::Test {
  protected:
    void SetUp() override {
        latin = read_font("LiberationSans-Regular.ttf");
        if (latin.empty()) GTEST_SKIP() << "font data not installed";
    }
    std::vector<std::uint8_t> latin;
};

// Offset of a table's directory entry, or 0.
inline std::size_t table_entry(const std::vector<std::uint8_t>& f, const char* tag) {
    const std::size_t count = (f[4] << 8) | f[5];
    for (std::size_t i = 0; i < count; ++i)
        if (std::memcmp(&f[12 + i * 16], tag, 4) == 0) return 12 + i * 16;
    return 0;
}

inline std::size_t table_offset(const std::vector<std::uint8_t>& f, const char* tag) {
    const std::size_t e = table_entry(f, tag);
    return e ? (std::size_t(f[e + 8]) << 24 | std::size_t(f[e + 9]) << 16 |
                std::size_t(f[e + 10]) << 8 | f[e + 11])
             : 0;
}

inline void rename_table(std::vector<std::uint8_t>& f, const char* from, const char* to) {
    const std::size_t e = table_entry(f, from);
    if (e) std::memcpy(&f[e], to, 4);
}

inline void set_u16(std::vector<std::uint8_t>& f, std::size_t at, std::uint16_t v) {
    f[at] = static_cast<std::uint8_t>(v >> 8);
    f[at + 1] = static_cast<std::uint8_t>(v & 0xFF);
}

}  // namespace fonts::testing

namespace fonts::testing {

// A minimal OpenType font with CFF outlines (only a CFF header: nothing here draws): two
// glyphs with advances 500 and 600, "A" mapped to glyph 1, 1000 units per em.
inline std::vector<std::uint8_t> minimal_cff_font() {
    using Table = std::pair<std::string, std::vector<std::uint8_t>>;
    auto u16 = [](std::vector<std::uint8_t>& v, std::uint16_t x) {
        v.push_back(static_cast<std::uint8_t>(x >> 8));
        v.push_back(static_cast<std::uint8_t>(x));
    };
    std::vector<std::uint8_t> head(54, 0);
    head[0] = 0, head[1] = 1;  // version 1.0
    set_u16(head, 18, 1000);   // units per em
    set_u16(head, 38, static_cast<std::uint16_t>(-200));
    set_u16(head, 40, 900);
    set_u16(head, 42, 800);
    std::vector<std::uint8_t> hhea(36, 0);
    hhea[1] = 1;
    set_u16(hhea, 4, 800);
    set_u16(hhea, 6, static_cast<std::uint16_t>(-200));
    set_u16(hhea, 34, 2);
    std::vector<std::uint8_t> hmtx;
    u16(hmtx, 500), u16(hmtx, 0), u16(hmtx, 600), u16(hmtx, 0);
    std::vector<std::uint8_t> maxp = {0, 0, 0x50, 0, 0, 2};
    std::vector<std::uint8_t> cmap;
    u16(cmap, 0), u16(cmap, 1), u16(cmap, 3), u16(cmap, 1), u16(cmap, 0), u16(cmap, 12);
    u16(cmap, 4), u16(cmap, 32), u16(cmap, 0), u16(cmap, 4), u16(cmap, 4), u16(cmap, 1),
        u16(cmap, 0);
    u16(cmap, 0x41), u16(cmap, 0xFFFF), u16(cmap, 0);               // end codes, pad
    u16(cmap, 0x41), u16(cmap, 0xFFFF);                             // start codes
    u16(cmap, static_cast<std::uint16_t>(1 - 0x41)), u16(cmap, 1);  // deltas
    u16(cmap, 0), u16(cmap, 0);                                     // range offsets
    std::vector<std::uint8_t> cff = {1, 0, 4, 1};
    const std::vector<Table> tables = {{"CFF ", cff},  {"cmap", cmap}, {"head", head},
                                       {"hhea", hhea}, {"hmtx", hmtx}, {"maxp", maxp}};
    std::vector<std::uint8_t> font = {'O', 'T', 'T', 'O'};
    u16(font, static_cast<std::uint16_t>(tables.size())), u16(font, 64), u16(font, 2),
        u16(font, 32);
    std::size_t offset = 12 + tables.size() * 16;
    std::vector<std::uint8_t> body;
    for (const auto& [tag, data] : tables) {
        font.insert(font.end(), tag.begin(), tag.end());
        u16(font, 0), u16(font, 0);  // checksum (not checked)
        u16(font, static_cast<std::uint16_t>(offset >> 16)),
            u16(font, static_cast<std::uint16_t>(offset));
        u16(font, 0), u16(font, static_cast<std::uint16_t>(data.size()));
        body.insert(body.end(), data.begin(), data.end());
        while (body.size() % 4) body.push_back(0);
        offset = 12 + tables.size() * 16 + body.size();
    }
    font.insert(font.end(), body.begin(), body.end());
    return font;
}

}  // namespace fonts::testing
