#include "annot/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace kv::annot {
namespace {

struct Case {
    double value;
    const char* written;
};

TEST(FormatNumber, WritesTheTableOfEdgeCases) {
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {1.0, "1"},
        {100.0, "100"},
        {0.5, "0.5"},
        {-2.25, "-2.25"},
        {12.3456, "12.346"},
        {595.2756, "595.276"},
        {0.1 + 0.2, "0.3"},
        {0.0004, "0"},
        {-0.0004999, "0"},
        {0.0005, "0.001"},
        {-0.0005, "-0.001"},
        {0.0625, "0.062"},
        {0.1875, "0.188"},
        {1.0005, "1"},
        {2.0005, "2.001"},
        {1e21, "1000000000000000000000"},
        {std::nan(""), "NaN"},
        {inf, "inf"},
        {-inf, "-inf"},
        {-0.0014, "-0.001"},
        {-0.0004, "0"},
        {10.1, "10.1"},
        {-1e-300, "0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(format_number(c.value), c.written) << "value " << c.value;
    }
}

TEST(FormatNumber, FiniteResultsNeverEndInPointOrFractionZero) {
    for (int i = -5000; i <= 5000; ++i) {
        const double value = i * 0.0137;
        const std::string text = format_number(value);
        ASSERT_FALSE(text.empty());
        EXPECT_NE(text.back(), '.') << text;
        if (text.find('.') != std::string::npos) {
            EXPECT_NE(text.back(), '0') << text;
        }
        EXPECT_EQ(text.find('e'), std::string::npos) << text;
    }
}

}  // namespace
}  // namespace kv::annot
