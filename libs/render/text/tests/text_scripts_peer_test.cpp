// Word spaces of scripts that peers get right and a naive gap rule does not:
// Korean set with kerning, vowelled Arabic, pointed Hebrew and Thai with
// combining marks, and text placed outside the page. Each page is built here,
// extracted through the real interpreter and compared, word by word, with
// pdftotext and mutool.

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <hb.h>
#include <unicode/normalizer2.h>
#include <unicode/unistr.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <span>

#include "fonts/opentype.h"
#include "render/page_job.h"
#include "render/text/text_query.h"
#include "render/text/text_unicode.h"
#include "testsupport/commands.h"
#include "testsupport/files.h"
#include "testsupport/page_text.h"
#include "testsupport/pdf_builder.h"

namespace kv::render {
namespace {

namespace fs = std::filesystem;
using testsupport::command_output;
using testsupport::read_file;

SharedPageText extract(const std::string& pdf) { return testsupport::extract_page_text(pdf); }

std::string all_text(const PageText& p) {
    return char_range_text(p, 0, p.chars.size());
}

std::vector<std::string> words(const std::string& s) {
    std::vector<std::string> out;
    std::string word;
    for (char32_t c : utf8_code_points(s)) {
        if (is_white_space(c) || c == 0x0C) {
            if (!word.empty()) out.push_back(std::move(word));
            word.clear();
        } else {
            append_utf8(word, c);
        }
    }
    if (!word.empty()) out.push_back(std::move(word));
    return out;
}

bool have(const char* tool) {
    return std::system(fmt::format("command -v {} > /dev/null 2>&1", tool).c_str()) == 0;
}

// The peers write a right-to-left line left to right: mutool its characters,
// pdftotext its words (each word itself in logical order, wrapped in
// embedding controls, which are not text). A line made only of right-to-left
// words (no left-to-right letter) reads back in logical order when that is
// reversed.
enum class Visual { Characters, Words };
std::string logical_lines(const std::string& visual, Visual unit) {
    std::string out;
    std::u32string line;
    auto flush = [&] {
        bool rtl = false, ltr = false;
        for (char32_t c : line) {
            rtl = rtl || strong_direction(c) == StrongDir::Rtl;
            ltr = ltr || strong_direction(c) == StrongDir::Ltr;
        }
        if (rtl && !ltr) {
            std::reverse(line.begin(), line.end());
            if (unit == Visual::Words) {
                for (auto b = line.begin(); b != line.end();) {
                    auto e =
                        std::find_if(b, line.end(), [](char32_t c) { return is_white_space(c); });
                    std::reverse(b, e);
                    b = e == line.end() ? e : e + 1;
                }
            }
        }
        for (char32_t c : line) append_utf8(out, c);
        line.clear();
    };
    for (char32_t c : utf8_code_points(visual)) {
        if (c == U'\n') {
            flush();
            out.push_back('\n');
        } else if (!((c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0x200E ||
                     c == 0x200F)) {
            line.push_back(c);
        }
    }
    flush();
    return out;
}

// Marks of one letter may come in any order that means the same text.
std::string canonical(const std::string& s) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
    if (U_FAILURE(status)) return s;
    std::string out;
    nfd->normalize(icu::UnicodeString::fromUTF8(s), status).toUTF8String(out);
    return U_FAILURE(status) ? s : out;
}

// The words each installed peer reads on the page, by peer name.
std::map<std::string, std::vector<std::string>> peer_words(const std::string& pdf) {
    std::map<std::string, std::vector<std::string>> out;
    const fs::path file =
        fs::temp_directory_path() / fmt::format("kv-text-peer-{}.pdf", ::getpid());
    {
        std::ofstream f(file, std::ios::binary);
        f << pdf;
    }
    if (have("pdftotext"))
        out["pdftotext"] = words(canonical(logical_lines(
            command_output(fmt::format("pdftotext -q -raw -enc UTF-8 '{}' -", file.string())),
            Visual::Words)));
    if (have("mutool"))
        out["mutool"] = words(canonical(
            logical_lines(command_output(fmt::format(
                              "mutool draw -q -F txt -o - '{}' 1 2>/dev/null", file.string())),
                          Visual::Characters)));
    fs::remove(file);
    return out;
}

// Our words must be those of at least one peer, in the same order; the
// message shows them all.
void expect_peer_words(const std::string& pdf, const PageText& text) {
    const auto peers = peer_words(pdf);
    if (peers.empty()) return;
    const auto ours = words(canonical(all_text(text)));
    std::string shown;
    bool agreed = false;
    for (const auto& [name, theirs] : peers) {
        agreed = agreed || theirs == ours;
        shown += name + ":";
        for (const auto& w : theirs) shown += " [" + w + "]";
        shown += "\n";
    }
    EXPECT_TRUE(agreed) << "ours: " << all_text(text) << "\n" << shown;
}

// ---------------------------------------------------------------- shaped pages

struct ShapedLine {
    std::string text;
    float x = 72, y = 700, size = 20;
    // Drawn on where the line before ends (x is not used), shaped on its own
    // in its own direction: pieces of a line of mixed direction as it is
    // displayed.
    bool continues = false;
};

struct FontSpec {
    const char* path;
    // Width of the PDF font's space in thousandths when set, instead of the
    // advance the shaping gives it.
    std::optional<int> space_width;
    // Spaces are left out, the words placed apart as the shaping sets them.
    bool draw_spaces = true;
};

// One page drawing each line shaped with HarfBuzz, glyph by glyph at its
// shaped position (marks with their offsets and no advance), in visual order,
// with the font program embedded as an Identity-H composite font whose
// widths and ToUnicode map come from the shaping. Every character must make
// its own glyph.
std::string shaped_page(const FontSpec& spec, const std::vector<ShapedLine>& lines,
                        std::string* error) {
    const std::string program = read_file(spec.path);
    if (program.empty()) {
        *error = "font not installed";
        return {};
    }
    std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(program.data()),
                                        program.size());
    auto font = fonts::OpenFont::open(bytes);
    if (!font) {
        *error = "font does not open";
        return {};
    }
    const double upem = font->units_per_em();
    hb_font_set_scale(font->font(), static_cast<int>(upem), static_cast<int>(upem));
    std::map<std::uint32_t, int> widths;  // thousandths
    std::map<std::uint32_t, std::u16string> texts;
    std::string content = "BT /F1 1 Tf\n";
    double pen = 0, origin = 0;
    for (const auto& line : lines) {
        if (!line.continues) pen = 0, origin = line.x;
        hb_buffer_t* buf = hb_buffer_create();
        hb_buffer_set_cluster_level(buf, HB_BUFFER_CLUSTER_LEVEL_CHARACTERS);
        hb_buffer_add_utf8(buf, line.text.data(), static_cast<int>(line.text.size()), 0,
                           static_cast<int>(line.text.size()));
        hb_buffer_guess_segment_properties(buf);
        hb_shape(font->font(), buf, nullptr, 0);
        unsigned len = 0;
        const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &len);
        const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, nullptr);
        std::vector<std::uint32_t> clusters;
        for (unsigned i = 0; i < len; ++i) clusters.push_back(info[i].cluster);
        std::sort(clusters.begin(), clusters.end());
        for (unsigned i = 0; i < len; ++i) {
            const std::uint32_t start = info[i].cluster;
            auto next = std::upper_bound(clusters.begin(), clusters.end(), start);
            const std::uint32_t end =
                next == clusters.end() ? static_cast<std::uint32_t>(line.text.size()) : *next;
            if (std::count(clusters.begin(), clusters.end(), start) != 1) {
                *error = "a character makes several glyphs: " + line.text;
                hb_buffer_destroy(buf);
                return {};
            }
            std::u16string utf16;
            for (char32_t c :
                 utf8_code_points(std::string_view(line.text).substr(start, end - start))) {
                if (c >= 0x10000) {
                    utf16.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
                    utf16.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
                } else {
                    utf16.push_back(static_cast<char16_t>(c));
                }
            }
            const std::uint32_t gid = info[i].codepoint;
            auto known = texts.find(gid);
            if (known != texts.end() && known->second != utf16) {
                *error = "one glyph stands for two texts: " + line.text;
                hb_buffer_destroy(buf);
                return {};
            }
            texts[gid] = utf16;
            int width = static_cast<int>(std::lround(pos[i].x_advance * 1000.0 / upem));
            if (spec.space_width && utf16 == u" ") width = *spec.space_width;
            widths.emplace(gid, width);
            const double x = origin + (pen + pos[i].x_offset) * line.size / upem;
            const double y = line.y + pos[i].y_offset * line.size / upem;
            if (spec.draw_spaces || utf16 != u" ")
                content += fmt::format("{} 0 0 {} {:.3f} {:.3f} Tm <{:04X}> Tj\n", line.size,
                                       line.size, x, y, gid);
            pen += pos[i].x_advance;
        }
        hb_buffer_destroy(buf);
    }
    content += "ET";
    std::string w = "[";
    for (auto [gid, width] : widths) w += fmt::format(" {} [{}]", gid, width);
    w += " ]";
    std::string cmap =
        "/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n"
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
        "/CMapName /Adobe-Identity-UCS def /CMapType 2 def\n"
        "1 begincodespacerange <0000> <FFFF> endcodespacerange\n";
    cmap += fmt::format("{} beginbfchar\n", texts.size());
    for (const auto& [gid, text] : texts) {
        std::string hex;
        for (char16_t u : text) hex += fmt::format("{:04X}", static_cast<unsigned>(u));
        cmap += fmt::format("<{:04X}> <{}>\n", gid, hex);
    }
    cmap += "endbfchar\nendcmap CMapName currentdict /CMap defineresource pop end end";
    return testsupport::build_pdf(R"(%PDF-1.7
1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj
2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj
3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792]
  /Resources << /Font << /F1 5 0 R >> >> /Contents 4 0 R >> endobj
4 0 obj << /Length {{length}} >> stream
)" + content + R"(
endstream
endobj
5 0 obj << /Type /Font /Subtype /Type0 /BaseFont /Shaped /Encoding /Identity-H /DescendantFonts [6 0 R]
  /ToUnicode 9 0 R >> endobj
6 0 obj << /Type /Font /Subtype /CIDFontType2 /BaseFont /Shaped /CIDToGIDMap /Identity
  /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /DW 1000 /W )" +
                                  w + R"( /FontDescriptor 7 0 R >> endobj
7 0 obj << /Type /FontDescriptor /FontName /Shaped /Flags 4 /FontBBox [-500 -500 1500 1500] /ItalicAngle 0
  /Ascent 1000 /Descent -300 /CapHeight 700 /StemV 80 /FontFile2 8 0 R >> endobj
8 0 obj << /Length )" + std::to_string(program.size()) +
                                  R"( >> stream
)" + program + R"(
endstream
endobj
9 0 obj << /Length {{length}} >> stream
)" + cmap + R"(
endstream
endobj
{{xref}}
trailer << /Size {{size}} /Root 1 0 R >>
{{startxref}})")
        .text;
}

constexpr const char* kArabicFont = "/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf";
constexpr const char* kHebrewFont = "/usr/share/fonts/truetype/noto/NotoSansHebrew-Regular.ttf";
constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kDevanagariFont =
    "/usr/share/fonts/truetype/noto/NotoSansDevanagari-Regular.ttf";
constexpr const char* kKhmerFont = "/usr/share/fonts/truetype/noto/NotoSansKhmer-Regular.ttf";
constexpr const char* kThaiFont = "/usr/share/fonts/truetype/noto/NotoSansThai-Regular.ttf";

TEST(ScriptWords, CombiningMarksStayInTheirWord) {
    struct Case {
        const char* font;
        const char* text;
        bool rtl = false;
        // Pre-base vowels are drawn before their consonant and read back in
        // that order (so do the peers'): only the words are compared.
        bool drawn_in_logical_order = true;
    } cases[] = {
        // Vowelled Arabic: fatha, kasra, damma and sukun over and under letters.
        {kArabicFont,
         "\u0627\u0644\u0652\u0643\u0650\u062A\u064E\u0627\u0628\u064F "
         "\u0645\u064E\u0641\u0652\u062A\u064F\u0648\u062D\u064C",
         true},
        // Pointed Hebrew: shva, dagesh, tsere, hiriq and the shin dot (marks
        // in canonical order, as they are read back).
        {kHebrewFont,
         "\u05D1\u05B0\u05BC\u05E8\u05B5\u05D0\u05E9\u05B4\u05C1\u05D9\u05EA "
         "\u05D1\u05B8\u05BC\u05E8\u05B8\u05D0",
         true},
        // Thai: vowels above and below and tone marks over consonants, one
        // word, then two phrases.
        {kThaiFont, "\u0E21\u0E35\u0E1C\u0E39\u0E49\u0E1E\u0E39\u0E14"},
        {kThaiFont,
         "\u0E20\u0E32\u0E29\u0E32\u0E44\u0E17\u0E22 "
         "\u0E21\u0E35\u0E1C\u0E39\u0E49\u0E1E\u0E39\u0E14"},
        // Hindi: a conjunct, vowel signs and a pre-base vowel.
        {kDevanagariFont,
         "\u0939\u093F\u0928\u094D\u0926\u0940 \u092D\u093E\u0937\u093E "
         "\u0915\u093F\u0924\u093E\u092C",
         false, false},
        // Khmer: a subscript consonant (its text starts with the coeng mark).
        {kKhmerFont,
         "\u1797\u17B6\u179F\u17B6\u1781\u17D2\u1798\u17C2\u179A "
         "\u179F\u17BD\u179F\u17D2\u178F\u17B8",
         false, false},
    };
    for (const auto& c : cases)
        for (bool spaces : {true, false}) {
            SCOPED_TRACE(c.text);
            SCOPED_TRACE(spaces ? "spaces drawn" : "spaces left out");
            std::string error;
            const std::string pdf = shaped_page({c.font, {}, spaces}, {{c.text}}, &error);
            if (error == "font not installed") continue;
            ASSERT_TRUE(error.empty()) << error;
            auto text = extract(pdf);
            ASSERT_TRUE(text);
            if (c.drawn_in_logical_order) {
                EXPECT_EQ(all_text(*text), c.text);
            } else {
                EXPECT_EQ(words(all_text(*text)).size(), words(c.text).size()) << all_text(*text);
            }
            // Without drawn spaces the peers lose the word gaps of a
            // right-to-left line themselves.
            if (spaces || !c.rtl) expect_peer_words(pdf, *text);
        }
}

TEST(ScriptWords, RightToLeftSpaceWidthIsThePdfFontsOwn) {
    // Two Arabic words a normal space apart. The PDF font's space decides: a
    // space defined three em wide makes the same gap too narrow for a word
    // space.
    const char* line = "\u0643\u062A\u0627\u0628 \u0645\u0641\u062A\u0648\u062D";
    std::string error;
    const std::string normal = shaped_page({kArabicFont, {}, false}, {{line}}, &error);
    if (error == "font not installed") GTEST_SKIP() << kArabicFont;
    ASSERT_TRUE(error.empty()) << error;
    auto text = extract(normal);
    ASSERT_TRUE(text);
    EXPECT_EQ(all_text(*text), line);
    expect_peer_words(normal, *text);

    const std::string wide = shaped_page({kArabicFont, 3000, false}, {{line}}, &error);
    ASSERT_TRUE(error.empty()) << error;
    text = extract(wide);
    ASSERT_TRUE(text);
    EXPECT_EQ(words(all_text(*text)).size(), 1u) << all_text(*text);
}

TEST(ScriptWords, MixedLineReadsInItsParagraphsDirection) {
    // "Arabic with Latin: استخدم برنامج (Word 2016) لكتابة النص." as a
    // left-to-right paragraph shows it, between two English lines; it holds
    // more Arabic than Latin letters.
    const std::string first =
        "\u0627\u0633\u062A\u062E\u062F\u0645 \u0628\u0631\u0646\u0627\u0645\u062C";
    const std::string second = "\u0644\u0643\u062A\u0627\u0628\u0629 \u0627\u0644\u0646\u0635";
    std::string error;
    const std::string pdf = shaped_page({kDejaVu, {}},
                                        {{"The examples below show text.", 72, 700, 12},
                                         {"Arabic with Latin: ", 72, 686, 12},
                                         {first, 0, 686, 12, true},
                                         {" (Word 2016) ", 0, 686, 12, true},
                                         {second, 0, 686, 12, true},
                                         {".", 0, 686, 12, true},
                                         {"Each line ends with a full stop.", 72, 672, 12}},
                                        &error);
    if (error == "font not installed") GTEST_SKIP() << kDejaVu;
    ASSERT_TRUE(error.empty()) << error;
    auto text = extract(pdf);
    ASSERT_TRUE(text);
    EXPECT_EQ(all_text(*text), "The examples below show text.\nArabic with Latin: " + first +
                                   " (Word 2016) " + second +
                                   ".\nEach line ends with a full stop.");
}

// ---------------------------------------------------------------- Korean

// A non-embedded Korean CID font with a Unicode-keyed CMap; CID 1 (the
// space) is 333 thousandths wide, every other glyph one em.
std::string korean_page(const std::string& content) {
    return testsupport::build_pdf(R"(%PDF-1.7
1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj
2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj
3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792]
  /Resources << /Font << /F1 5 0 R >> >> /Contents 4 0 R >> endobj
4 0 obj << /Length {{length}} >> stream
)" + content + R"(
endstream
endobj
5 0 obj << /Type /Font /Subtype /Type0 /BaseFont /HYSMyeongJo-Medium /Encoding /UniKS-UCS2-H
  /DescendantFonts [6 0 R] >> endobj
6 0 obj << /Type /Font /Subtype /CIDFontType0 /BaseFont /HYSMyeongJo-Medium
  /CIDSystemInfo << /Registry (Adobe) /Ordering (Korea1) /Supplement 1 >> /DW 1000 /W [1 [333]]
  /FontDescriptor 7 0 R >> endobj
7 0 obj << /Type /FontDescriptor /FontName /HYSMyeongJo-Medium /Flags 6 /FontBBox [0 -148 1001 880]
  /ItalicAngle 0 /Ascent 880 /Descent -120 /CapHeight 880 /StemV 93 >> endobj
{{xref}}
trailer << /Size {{size}} /Root 1 0 R >>
{{startxref}})")
        .text;
}

TEST(ScriptWords, KoreanWordsSetWithKerningAreSpaced) {
    // "대한민국 헌법은 ..." with the word gaps made by TJ offsets of about
    // a third of an em, and one line with real spaces.
    const std::string pdf = korean_page(
        "BT /F1 12 Tf 72 700 Td [<B300D55CBBFCAD6D> -320 <D5CCBC95C740> -280 <C870C9C1> ] TJ\n"
        "0 -20 Td <B300D55CBBFCAD6D0020D5CCBC95C740> Tj ET");
    auto text = extract(pdf);
    ASSERT_TRUE(text);
    EXPECT_EQ(all_text(*text),
              "\uB300\uD55C\uBBFC\uAD6D \uD5CC\uBC95\uC740 \uC870\uC9C1\n\uB300\uD55C\uBBFC\uAD6D "
              "\uD5CC\uBC95\uC740");
    expect_peer_words(pdf, *text);
}

// ---------------------------------------------------------------- the page's edge

TEST(ScriptWords, TextWhollyOutsideTheCropBoxIsDropped) {
    const std::string pdf = testsupport::build_pdf(R"(%PDF-1.7
1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj
2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj
3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /CropBox [0 0 612 720]
  /Resources << /Font << /F1 5 0 R >> >> /Contents 4 0 R >> endobj
4 0 obj << /Length {{length}} >> stream
BT /F1 12 Tf 72 750 Td (Running header) Tj ET
BT /F1 12 Tf 72 716 Td (Straddling line) Tj ET
BT /F1 12 Tf 72 600 Td (Body text) Tj ET
BT /F1 12 Tf 640 600 Td (Right margin) Tj ET
endstream
endobj
5 0 obj << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> endobj
{{xref}}
trailer << /Size {{size}} /Root 1 0 R >>
{{startxref}})")
                                .text;
    auto text = extract(pdf);
    ASSERT_TRUE(text);
    EXPECT_EQ(all_text(*text), "Straddling line\nBody text");
    expect_peer_words(pdf, *text);
}

}  // namespace
}  // namespace kv::render
