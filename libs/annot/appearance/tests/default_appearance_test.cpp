#include "annot/appearance/default_appearance.h"

#include <gtest/gtest.h>

#include "text_fixtures.h"

namespace kv::annot {
namespace {

using testing::dict;
using testing::name;

cos::Dictionary with_da(std::string_view da) {
    return dict({{"DA", cos::Object::string(cos::PdfString::literal(da))}});
}

TEST(DefaultAppearanceTest, Table) {
    struct Case {
        std::string da;
        double r, g, b, size;
    } cases[] = {
        {"", 0, 0, 0, 12},
        {"12", 0, 0, 0, 12},
        {"0 0 1 rg /Helv 14 Tf", 0, 0, 1, 14},
        {"/Helv 0 Tf 0.5 g", 0.5, 0.5, 0.5, 12},
        {"/Helv -3 Tf", 0, 0, 0, 12},
        {"/Helv x Tf", 0, 0, 0, 12},
        {"1 0 0 rg 0 g", 0, 0, 0, 12},
        {"0 g 1 0 0 rg", 1, 0, 0, 12},
        {"2 -1 0.5 rg", 1, 0, 0.5, 12},
        {"/Helv 1000 Tf", 0, 0, 0, 400},
        {"x 0 0 rg", 0, 0, 0, 12},
        {"0 0 rg", 0, 0, 0, 12},
        {"1 0 0 RG /Helv 9 Tf", 0, 0, 0, 9},
        {"0 0 1 rg\n/Helv   10 Tf", 0, 0, 1, 10},
        {"/Helv 9 Tf /Helv 11 Tf /Helv 0 Tf", 0, 0, 0, 11},
        {".5 +0.25 1e-1 rg /Helv 1.5E1 Tf", 0.5, 0.25, 0.1, 15},
        // Words that some number parsers take are not numbers: nothing non-finite gets in.
        {"nan 0 0 rg /Helv inf Tf", 0, 0, 0, 12},
        {"1e999 0 0 rg /Helv 1e999 Tf", 1, 0, 0, 400},
        {"0 0 1 rg\xC2\xA0/Helv\xC2\xA0"
         "8 Tf",
         0, 0, 1, 8},
        {"1. 0 0 rg", 1, 0, 0, 12},
        {"- 0 0 rg", 0, 0, 0, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.da);
        const DefaultAppearance da = parse_default_appearance(with_da(c.da));
        EXPECT_DOUBLE_EQ(da.red, c.r);
        EXPECT_DOUBLE_EQ(da.green, c.g);
        EXPECT_DOUBLE_EQ(da.blue, c.b);
        EXPECT_DOUBLE_EQ(da.font_size, c.size);
    }
}

TEST(DefaultAppearanceTest, OnlyADirectStringIsRead) {
    for (const cos::Dictionary& d :
         {dict({}), dict({{"DA", name("Helv")}}), dict({{"DA", cos::Object::reference(3, 0)}})}) {
        const DefaultAppearance da = parse_default_appearance(d);
        EXPECT_EQ(da.red + da.green + da.blue, 0);
        EXPECT_EQ(da.font_size, 12);
    }
}

}  // namespace
}  // namespace kv::annot
