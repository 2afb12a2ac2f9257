#pragma once
// A one-line page of Arabic letters drawn right to left with an embedded font
// (Amiri), extracted the way the render side does it.

#include <cstdio>
#include <fstream>
#include <iterator>
#include <span>
#include <string>

#include "desktop-ui/canvas/tests/page_text_fixture.h"
#include "fonts/opentype.h"
#include "testsupport/pdf_builder.h"

namespace desktop_ui::testing {

inline constexpr const char* kAmiriPath =
    "/usr/share/fonts/opentype/fonts-hosny-amiri/Amiri-Regular.ttf";

// The program of Amiri, empty when it is not installed.
inline std::string amiri_program() {
    std::ifstream in(kAmiriPath, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// `visual` is the letters as shown, left to right; a space is a gap in the line.
inline kv::render::SharedPageText arabic_page_text(const std::string& program,
                                                   const std::u32string& visual) {
    std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(program.data()),
                                        program.size());
    auto font = ::fonts::OpenFont::open(bytes);
    if (!font) return nullptr;
    std::string content = "BT /F1 20 Tf 100 700 Td [";
    for (char32_t c : visual) {
        if (c == U' ') {
            content += " -500 ";
            continue;
        }
        const auto g = font->glyph_for(c);
        if (!g) return nullptr;
        char hex[8];
        std::snprintf(hex, sizeof hex, "<%04X>", static_cast<unsigned>(*g));
        content += hex;
    }
    content += "] TJ ET";
    const std::string pdf = kv::testsupport::build_pdf(R"(%PDF-1.7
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
8 0 obj << /Length )" + std::to_string(program.size()) +
                                                       R"( >> stream
)" + program + R"(
endstream
endobj
{{xref}}
trailer << /Size {{size}} /Root 1 0 R >>
{{startxref}})")
                                .text;
    return page_tools::testing::extract_text(
        std::make_shared<const std::vector<std::uint8_t>>(pdf.begin(), pdf.end()));
}

}  // namespace desktop_ui::testing
