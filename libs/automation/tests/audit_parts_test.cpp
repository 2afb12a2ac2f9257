// The colour and text-run readers the redaction audit stands on.

#include <gtest/gtest.h>

#include <cmath>

#include "automation/fill_colour.h"
#include "automation/page_content.h"
#include "automation/text_runs.h"
#include "cos/page_tree.h"
#include "testsupport/pdf_builder.h"

namespace automation {
namespace {

kv::cos::Document load(const std::string& layout) {
    auto built = kv::testsupport::build_pdf(layout);
    auto document = kv::cos::Document::load(built.shared(), std::nullopt, 1 << 30);
    EXPECT_TRUE(document);
    return std::move(*document);
}

const std::string kSpaces =
    "%PDF-1.7\n1 0 obj << /Type /Catalog >> endobj\n"
    "2 0 obj [/Indexed /DeviceRGB 1 <FFFFFF000000>] endobj\n"
    "3 0 obj [/Lab << /WhitePoint [0.95 1 1.09] >>] endobj\n"
    "4 0 obj [/ICCBased 5 0 R] endobj\n"
    "5 0 obj << /N 4 /Length 0 >> stream\n\nendstream endobj\n"
    "6 0 obj [/Separation /None /DeviceGray 7 0 R] endobj\n"
    "7 0 obj << /FunctionType 2 /Domain [0 1] /C0 [1] /C1 [0] /N 1 >> endobj\n"
    "{{xref}}\ntrailer << /Size {{size}} /Root 1 0 R >>\n{{startxref}}";

TEST(FillColour, SpacesTheColourOperatorsName) {
    kv::cos::Document document = load(kSpaces);
    kv::cos::Dictionary table;
    table.set("Ix", kv::cos::Object::reference(2, 0));
    table.set("L", kv::cos::Object::reference(3, 0));
    table.set("Icc", kv::cos::Object::reference(4, 0));
    table.set("No", kv::cos::Object::reference(6, 0));
    kv::cos::Dictionary resources;
    resources.set("ColorSpace", kv::cos::Object::dictionary(table));
    auto name = [](const char* n) { return std::vector{kv::cos::Object::name(n)}; };
    auto numbers = [](std::initializer_list<double> values) {
        std::vector<kv::cos::Object> out;
        for (double v : values) out.push_back(kv::cos::Object::real(v));
        return out;
    };
    struct Case {
        const char* space;
        std::vector<kv::cos::Object> components;
        double luminance;  // negative: unknown
    };
    const Case cases[] = {
        {"Ix", numbers({0}), 1.0},
        {"Ix", numbers({1}), 0.0},
        {"L", numbers({100, 0, 0}), 1.0},
        {"L", numbers({0, 0, 0}), 0.0},
        {"Icc", numbers({0, 0, 0, 1}), 0.0},
        {"Icc", numbers({0, 0, 0, 0}), 1.0},
        {"DeviceGray", numbers({0.5}), 0.214},
        {"Pattern", name("P1"), -1},
    };
    for (const Case& c : cases) {
        FillColour fill;
        fill.set_space(document, name(c.space), &resources);
        fill.set_components(document, c.components);
        if (c.luminance < 0) {
            EXPECT_FALSE(fill.colour()) << c.space;
            continue;
        }
        ASSERT_TRUE(fill.colour()) << c.space;
        EXPECT_NEAR(relative_luminance(*fill.colour()), c.luminance, 0.01) << c.space;
    }
    FillColour none;
    none.set_space(document, name("No"), &resources);
    EXPECT_TRUE(none.paints_nothing());
    // Operands that do not fit the space leave the colour alone.
    FillColour rgb;
    rgb.set_rgb(numbers({1, 1, 1}));
    rgb.set_components(document, numbers({0}));
    ASSERT_TRUE(rgb.colour());
    EXPECT_EQ(rgb.colour()->g, 1.0);
}

TEST(TextRuns, ShowsJoinAlongALineWithinOneStream) {
    kv::cos::Document document = load(
        "%PDF-1.7\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
        "2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n"
        "3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 "
        "4 0 R >> >> /Contents [5 0 R 6 0 R] >> endobj\n"
        "4 0 obj << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> endobj\n"
        "5 0 obj << /Length {{length}} >> stream\n"
        "BT /F1 10 Tf 72 700 Td (Hello) Tj 30 0 Td (World) Tj 0 -20 Td 1 0 0 rg (Red) Tj ET\n"
        "BT /F1 10 Tf 300 700 Td (Split) Tj\nendstream endobj\n"
        "6 0 obj << /Length {{length}} >> stream\n( here) Tj ET\nendstream endobj\n"
        "{{xref}}\ntrailer << /Size {{size}} /Root 1 0 R >>\n{{startxref}}");
    const auto pages = kv::cos::walk_page_tree(document);
    ASSERT_EQ(pages.size(), 1u);
    const auto content = read_page_content(document, pages[0].dictionary);
    ASSERT_TRUE(content);
    const auto runs =
        page_text_runs(document, page_resources(document, pages[0].dictionary), *content);
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0].text, "Hello World");
    EXPECT_EQ(runs[0].op_indices.size(), 2u);
    EXPECT_NEAR(runs[0].box[0], 72, 0.01);
    EXPECT_GT(runs[0].box[2], 102 + 20);
    EXPECT_EQ(runs[1].text, "Red");
    ASSERT_TRUE(runs[1].fill_colour);
    EXPECT_EQ(runs[1].fill_colour->r, 1.0);
    EXPECT_EQ(runs[2].text, "Split");
    EXPECT_EQ(runs[2].stream_index, 0u);
    // The same line continued in the next content stream is a run of its own.
    EXPECT_EQ(runs[3].text, " here");
    EXPECT_EQ(runs[3].stream_index, 1u);
}

}  // namespace
}  // namespace automation
