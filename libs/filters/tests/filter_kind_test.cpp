#include <gtest/gtest.h>

#include "filters/filters.h"

namespace kv::filters {
namespace {

TEST(ParseFilterName, FullNamesAbbreviationsAndOthers) {
    struct Case {
        std::string_view input;
        FilterKind::Id id;
        std::string_view name;
    };
    const Case kCases[] = {
        {"FlateDecode", FilterKind::Flate, "FlateDecode"},
        {"/FlateDecode", FilterKind::Flate, "FlateDecode"},
        {"Fl", FilterKind::Flate, "FlateDecode"},
        {"LZW", FilterKind::LZW, "LZWDecode"},
        {"/LZWDecode", FilterKind::LZW, "LZWDecode"},
        {"AHx", FilterKind::ASCIIHex, "ASCIIHexDecode"},
        {"A85", FilterKind::ASCII85, "ASCII85Decode"},
        {"RL", FilterKind::RunLength, "RunLengthDecode"},
        {"DCT", FilterKind::DCT, "DCTDecode"},
        {"CCF", FilterKind::CCITTFax, "CCITTFaxDecode"},
        {"JPXDecode", FilterKind::JPX, "JPXDecode"},
        {"JBIG2Decode", FilterKind::JBIG2, "JBIG2Decode"},
        {"Crypt", FilterKind::Crypt, "Crypt"},
        // No abbreviations for these, and names are case-sensitive.
        {"JPX", FilterKind::Other, "JPX"},
        {"flatedecode", FilterKind::Other, "flatedecode"},
        // Only one leading slash is removed.
        {"//Fl", FilterKind::Other, "/Fl"},
        {"", FilterKind::Other, ""},
        {"Bad\xff\xfeName", FilterKind::Other, "Bad\xEF\xBF\xBD\xEF\xBF\xBDName"},
        {"Caf\xc3\xa9", FilterKind::Other, "Caf\xc3\xa9"},
        {"Cut\xe2\x82", FilterKind::Other, "Cut\xEF\xBF\xBD"},
    };
    for (const auto& c : kCases) {
        const FilterKind kind = parse_filter_name(c.input);
        EXPECT_EQ(kind.id(), c.id) << c.input;
        EXPECT_EQ(kind.name(), c.name) << c.input;
    }
}

TEST(FilterError, DisplayTexts) {
    EXPECT_EQ((FilterError{FilterError::Corrupt{"LZWDecode", "invalid Colors 0"}}.message()),
              "LZWDecode: corrupt data: invalid Colors 0");
    EXPECT_EQ((FilterError{FilterError::LimitExceeded{4096}}.message()),
              "decoded output exceeds the limit of 4096 bytes");
    EXPECT_EQ((FilterError{FilterError::Unsupported{"DCTDecode"}}.message()),
              "unsupported filter: DCTDecode");
}

}  // namespace
}  // namespace kv::filters
