#include "fonts/appearance_embed.h"

#include <ft2build.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include FT_FREETYPE_H
#include <gtest/gtest.h>

#include "cos/save_options.h"
#include "font_fixtures.h"
#include "fonts/appearance_faces.h"

namespace fonts {
namespace {

// A one-page document whose page draws `content` with `fonts` as its font resources.
std::vector<std::uint8_t> page_pdf(cos::Document& doc, const cos::Dictionary& fonts,
                                   const std::string& content) {
    const auto catalog = doc.get_object(doc.trailer().get_reference("Root")->number);
    const auto pages_id = *catalog->as_dictionary()->get_reference("Pages");
    const auto stream = doc.add_object(cos::Object::stream(cos::Stream::make(
        cos::Dictionary(), std::vector<std::uint8_t>(content.begin(), content.end()))));
    cos::Dictionary resources;
    resources.set("Font", cos::Object::dictionary(fonts));
    cos::Dictionary page;
    page.set("Type", cos::Object::name("Page"));
    page.set("Parent", cos::Object::reference(pages_id));
    page.set("MediaBox",
             cos::Object::array({cos::Object::integer(0), cos::Object::integer(0),
                                 cos::Object::integer(600), cos::Object::integer(200)}));
    page.set("Resources", cos::Object::dictionary(std::move(resources)));
    page.set("Contents", cos::Object::reference(stream));
    const auto page_id = doc.add_object(std::move(page));
    cos::Dictionary pages;
    pages.set("Type", cos::Object::name("Pages"));
    pages.set("Kids", cos::Object::array({cos::Object::reference(page_id)}));
    pages.set("Count", cos::Object::integer(1));
    doc.set_object(pages_id.number, pages_id.generation, cos::Object::dictionary(std::move(pages)));
    cos::SaveOptions options;
    options.object_streams = false;
    return doc.write_full(options).value();
}

std::string pdftotext(const std::vector<std::uint8_t>& pdf) {
    char path[] = "/tmp/kv_fonts_embed_XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) return "<no temp file>";
    ::close(fd);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(pdf.data()), std::streamsize(pdf.size()));
    std::string out;
    if (FILE* p = popen((std::string("pdftotext -q ") + path + " - 2>/dev/null").c_str(), "r")) {
        char buf[4096];
        std::size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        pclose(p);
    }
    std::remove(path);
    // The extractor brackets right-to-left lines with embedding marks of its own.
    for (const char* mark : {"\u202A", "\u202B", "\u202C"}) {
        for (std::size_t at = out.find(mark); at != std::string::npos; at = out.find(mark))
            out.erase(at, 3);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == '\f' || out.back() == ' '))
        out.pop_back();
    return out;
}

class EmbedTest : public fonts::testing::BuiltinFacesTest {};

TEST_F(EmbedTest, RowsRoundTripThroughATextExtractor) {
    if (std::system("pdftotext -v >/dev/null 2>&1") != 0) GTEST_SKIP() << "pdftotext not available";
    const char* rows[] = {
        "Grüße aus Łódź",
        "\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD",
        "\u0645\u0631\u062D\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645",
        "\u0E2A\u0E27\u0E31\u0E2A\u0E14\u0E35\u0E04\u0E23\u0E31\u0E1A",
        "\u65E5\u672C\u8A9E\u306E\u30C6\u30AD\u30B9\u30C8",
    };
    // No lam-alef in the samples: the extractor reverses the two characters of a ligature
    // glyph in right-to-left text, although the font maps the glyph to them in reading order.
    for (const char* text : rows) {
        auto row = shape_text(text, "Helvetica");
        ASSERT_TRUE(row) << row.error();
        cos::Document doc = cos::Document::create();
        cos::Dictionary fonts;
        std::string content;
        auto done = embed_appearance_font(*row, doc, fonts, content, 20, 100, 14);
        ASSERT_TRUE(done) << done.error();
        const auto pdf = page_pdf(doc, fonts, content);
        EXPECT_EQ(pdftotext(pdf), text);
    }
}

TEST_F(EmbedTest, FontObjectsAreFinishedAndSubsetsLoad) {
    auto row = shape_text("abc \u05D0\u05D1 ab", "Helvetica");
    ASSERT_TRUE(row);
    cos::Document doc = cos::Document::create();
    cos::Dictionary fonts;
    std::string content;
    ASSERT_TRUE(embed_appearance_font(*row, doc, fonts, content, 0, 0, 10));
    ASSERT_EQ(fonts.size(), 2u);
    EXPECT_EQ(fonts.entries()[0].first, "OVFull0");
    EXPECT_EQ(fonts.entries()[1].first, "OVFull1");
    for (const auto& [key, ref] : fonts.entries()) {
        const auto font_id = *ref.as_reference();
        const auto font = doc.get_object(font_id.number)->as_dictionary();
        const std::string base(*font->get_name("BaseFont"));
        EXPECT_EQ(base.substr(0, 7), subset_tag(font_id.number) + "+");
        const auto descendant =
            doc.get_object(font->get("DescendantFonts")->as_array()->front().as_reference()->number)
                ->as_dictionary();
        EXPECT_EQ(descendant->get_name("BaseFont"), base);
        const auto descriptor =
            doc.get_object(descendant->get_reference("FontDescriptor")->number)->as_dictionary();
        EXPECT_EQ(descriptor->get_name("FontName"), base);
        const auto program =
            doc.get_object(descriptor->get_reference("FontFile2")->number)->as_stream();
        EXPECT_EQ(program->dict.get_name("Filter"), "FlateDecode");
        EXPECT_FALSE(program->dict.contains_key("OVFullFont"));
        const auto data = program->decoded_data(1 << 30).value();
        FT_Library lib = nullptr;
        FT_Init_FreeType(&lib);
        FT_Face face = nullptr;
        EXPECT_EQ(FT_New_Memory_Face(lib, data.data(), FT_Long(data.size()), 0, &face), 0) << key;
        if (face) FT_Done_Face(face);
        FT_Done_FreeType(lib);
    }
    // "a" and "b" repeat with the same text: codes 1 and 2 are reused.
    EXPECT_NE(content.find(" 10 Tf 1 0 0 1 0 0 Tm <0001> Tj\n"), std::string::npos) << content;
    EXPECT_EQ(content.rfind("<0005>"), std::string::npos);
    EXPECT_TRUE(content.ends_with("ET\n"));
    EXPECT_EQ(content.find("/ActualText"), std::string::npos);

    cos::Dictionary latin_fonts;
    std::string latin;
    ASSERT_TRUE(embed_appearance_font(*shape_text("\u0141\u00F3d\u017A", "Helvetica"), doc,
                                      latin_fonts, latin, 0, 0, 10));
    EXPECT_TRUE(latin.starts_with("/Span << /ActualText <FEFF014100F30064017A> >> BDC\nBT\n"))
        << latin;
    EXPECT_TRUE(latin.ends_with("ET\nEMC\n"));
}

TEST_F(EmbedTest, GeometryChecksAndEmptyRow) {
    ShapedText empty;
    cos::Document doc;
    cos::Dictionary fonts;
    std::string content;
    ASSERT_TRUE(embed_appearance_font(empty, doc, fonts, content, 0, 0, 12));
    EXPECT_EQ(content, "/Span << /ActualText <FEFF> >> BDC\nBT\nET\nEMC\n");
    EXPECT_TRUE(fonts.empty());

    struct Case {
        double x, y, size;
        std::optional<CombLayout> comb;
        const char* error;
    } cases[] = {
        {0, 0, 0, std::nullopt, "invalid appearance geometry"},
        {0, 0, -1, std::nullopt, "invalid appearance geometry"},
        {std::nan(""), 0, 10, std::nullopt, "invalid appearance geometry"},
        {0, INFINITY, 10, std::nullopt, "invalid appearance geometry"},
        {0, 0, 10, CombLayout{10, 65535}, "invalid comb geometry"},
        {0, 0, 10, CombLayout{0, 10}, "invalid comb geometry"},
    };
    for (const auto& c : cases) {
        std::string out;
        auto r = embed_appearance_font(empty, doc, fonts, out, c.x, c.y, c.size, c.comb);
        ASSERT_FALSE(r) << c.error;
        EXPECT_EQ(r.error(), c.error);
        EXPECT_TRUE(out.empty());
    }
    std::string out;
    EXPECT_TRUE(embed_appearance_font(empty, doc, fonts, out, 0, 0, 10, CombLayout{10, 65534}));
}

TEST_F(EmbedTest, CodesPerTextAndBudget) {
    const std::size_t inter = appearance_faces().size() - 1;
    ShapedText row;
    row.text = "ab";
    row.clusters = {{0, 0.5, 1}, {0.5, 0.5, 1}};
    row.glyphs = {
        {"a", inter, 0, 0, 0, 66}, {"b", inter, 0.5, 0, 1, 66}, {"", inter, 0.6, 0, 1, 66}};
    cos::Document doc;
    cos::Dictionary fonts;
    std::string content;
    ASSERT_TRUE(embed_appearance_font(row, doc, fonts, content, 0, 0, 10));
    EXPECT_NE(content.find("<0001> Tj"), std::string::npos);
    EXPECT_NE(content.find("<0002> Tj"), std::string::npos);
    EXPECT_NE(content.find("<0003> Tj"), std::string::npos);

    ShapedText huge;
    for (std::uint32_t i = 0; i < 65536; ++i)
        huge.glyphs.push_back({std::to_string(i), inter, 0, 0, 0, 66});
    huge.clusters = {{0, 0, 1}};
    std::string untouched;
    EXPECT_EQ(embed_appearance_font(huge, doc, fonts, untouched, 0, 0, 10).error(),
              "appearance CID budget");
    EXPECT_TRUE(untouched.empty());

    ShapedText bad_face = row;
    bad_face.glyphs[0].face_index = appearance_faces().size();
    EXPECT_EQ(embed_appearance_font(bad_face, doc, fonts, untouched, 0, 0, 10).error(),
              "appearance face index");
}

TEST_F(EmbedTest, CombLayout) {
    auto row = shape_text("abc", "Helvetica");
    ASSERT_TRUE(row);
    auto x_positions = [&](ShapedText r, std::uint64_t cells) {
        cos::Document doc;
        cos::Dictionary fonts;
        std::string content;
        EXPECT_TRUE(embed_appearance_font(r, doc, fonts, content, 0, 0, 10, CombLayout{20, cells}));
        std::vector<double> xs;
        for (std::size_t at = content.find(" Tm"); at != std::string::npos;
             at = content.find(" Tm", at + 1)) {
            const std::size_t start = content.rfind("1 0 0 1 ", at) + 8;
            xs.push_back(std::stod(content.substr(start, content.find(' ', start) - start)));
        }
        return xs;
    };
    const double a = row->clusters[0].advance * 10;
    auto ltr = x_positions(*row, 10);
    ASSERT_EQ(ltr.size(), 3u);
    EXPECT_NEAR(ltr[0], (20 - a) / 2, 1e-3);
    EXPECT_NEAR(ltr[1], 20 + (20 - row->clusters[1].advance * 10) / 2, 1e-3);
    ShapedText rtl = *row;
    rtl.right_to_left = true;
    EXPECT_NEAR(x_positions(rtl, 10)[0], 140 + (20 - a) / 2, 1e-3);
    EXPECT_EQ(x_positions(*row, 2).size(), 2u);
}

TEST_F(EmbedTest, TagsAndVerticalMetrics) {
    EXPECT_EQ(subset_tag(0), "AAAAAA");
    EXPECT_EQ(subset_tag(12), "MAAAAA");
    EXPECT_EQ(subset_tag(27), "BBAAAA");
    EXPECT_EQ(subset_tag(26u * 26 * 26 * 26 * 26 * 26 + 1), "BAAAAA");
    EXPECT_EQ(row_vertical_metrics(ShapedText{}), std::make_pair(0.8, -0.2));
    auto arabic = shape_text("\u0645\u0631\u062D\u0628\u0627", "Helvetica");
    ASSERT_TRUE(arabic);
    const auto [ascent, descent] = row_vertical_metrics(*arabic);
    EXPECT_GE(ascent, 0.8);
    EXPECT_LE(descent, -0.2);
}

}  // namespace
}  // namespace fonts
