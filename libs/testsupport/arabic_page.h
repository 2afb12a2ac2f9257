#pragma once
// A one-line page of Arabic letters drawn right to left with an embedded font
// (Amiri by default) and no ToUnicode map, so that the text must come from the
// font program itself. Header-only: only the test suites that include it need
// the fonts library.

#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string>

#include "fonts/opentype.h"
#include "testsupport/files.h"
#include "testsupport/pdf_builder.h"

namespace kv::testsupport {

inline constexpr const char* kAmiriPath =
    "/usr/share/fonts/opentype/fonts-hosny-amiri/Amiri-Regular.ttf";

// In `visual`, kRawGlyph + g draws glyph g itself.
inline constexpr char32_t kRawGlyph = 0xF0000;

// The program of Amiri, empty when it is not installed.
inline std::string amiri_program() {
    return read_file(kAmiriPath);
}

// A page drawing `visual` (the letters as shown, left to right, one isolated
// glyph per code point; a space is a gap in the line) with `program` embedded
// as an Identity-H CID font. Empty, with `error` set when given, when the font
// does not open or lacks a letter.
inline std::string arabic_page(const std::string& program, const std::u32string& visual,
                               std::string* error = nullptr) {
    const auto fail = [error](const char* why) {
        if (error) *error = why;
        return std::string();
    };
    std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(program.data()),
                                        program.size());
    auto font = ::fonts::OpenFont::open(bytes);
    if (!font) return fail("font does not open");
    std::string content = "BT /F1 20 Tf 100 700 Td [";
    for (char32_t c : visual) {
        if (c == U' ') {
            content += " -500 ";
            continue;
        }
        const auto g =
            c >= kRawGlyph ? std::optional<std::uint32_t>(c - kRawGlyph) : font->glyph_for(c);
        if (!g) return fail("font lacks a letter");
        char hex[8];
        std::snprintf(hex, sizeof hex, "<%04X>", static_cast<unsigned>(*g));
        content += hex;
    }
    content += "] TJ ET";
    return build_pdf(R"(%PDF-1.7
1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj
2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj
3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792]
  /Resources << /Font << /F1 5 0 R >> >> /Contents 4 0 R >> endobj
4 0 obj << /Length {{length}} >> stream
)" + content + R"(
endstream
endobj
5 0 obj << /Type /Font /Subtype /Type0 /BaseFont /Amiri /Encoding /Identity-H /DescendantFonts [6 0 R] >> endobj
6 0 obj << /Type /Font /Subtype /CIDFontType2 /BaseFont /Amiri /CIDToGIDMap /Identity
  /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /DW 500 /FontDescriptor 7 0 R >> endobj
7 0 obj << /Type /FontDescriptor /FontName /Amiri /Flags 4 /FontBBox [0 -500 1000 1000] /ItalicAngle 0
  /Ascent 1000 /Descent -500 /CapHeight 700 /StemV 80 /FontFile2 8 0 R >> endobj
8 0 obj << /Length )" +
                     std::to_string(program.size()) +
                     R"( >> stream
)" + program + R"(
endstream
endobj
{{xref}}
trailer << /Size {{size}} /Root 1 0 R >>
{{startxref}})")
        .text;
}

}  // namespace kv::testsupport
