#include "measure/listing.h"

#include <gtest/gtest.h>

#include "measure/tests/fixtures.h"

namespace kv::measure {
namespace {

const std::string kScale =
    "/Measure << /R (1:1) /X [<< /U (pt) /C 1 >>] /D [<< /U (pt) /C 1 >>] /A [<< /U (sq) /C 1 "
    ">>] >>";

TEST(MeasureListing, ListsByIntentAndKeepsUnreadableOnesApart) {
    const cos::Document doc = testing::one_page(
        "/Annots [4 0 R 5 0 R 6 0 R 7 0 R << /IT /PolyLineDimension " + kScale +
            " /Vertices [0 0 1 0 1 3] /T (Bo) >>]",
        // A line without an intent is no measurement; any subtype with one is.
        "4 0 obj << /Subtype /Line " + kScale + " /L [0 0 3 4] >> endobj\n" +
            "5 0 obj << /Subtype /Square /IT /PolygonDimension " + kScale +
            " /Vertices [0 0 2 0 2 2 0 2] /OVMeasureLabel (=SUM\"x\") >> endobj\n" +
            "6 0 obj << /Subtype /Line /IT /LineDimension /Measure << /X [<< /U (pt) /C 1 >> << "
            "/U (in) /C 1 >>] >> /L [0 0 3 4] >> endobj\n" +
            "7 0 obj << /Subtype /Line /IT /LineDimension " + kScale + " /L [0 0 3 4] >> endobj\n");
    const MeasurementList list = list_measurements(doc);
    EXPECT_FALSE(list.truncated);
    ASSERT_EQ(list.measurements.size(), 3u);
    EXPECT_EQ(list.measurements[0].annotation_index, 1u);
    EXPECT_EQ(list.measurements[0].value.kind, MeasurementKind::Area);
    EXPECT_EQ(list.measurements[1].annotation_index, 3u);
    EXPECT_EQ(list.measurements[2].value.kind, MeasurementKind::Perimeter);
    ASSERT_EQ(list.unsupported.size(), 1u);
    EXPECT_EQ(list.unsupported[0].reason, "compound measurement units are not supported yet");
    EXPECT_EQ(list.unsupported[0].annotation_index, 2u);

    EXPECT_EQ(measurements_csv(list.measurements),
              "Page,Index,Type,Value,Unit,Label,Author,Scale\r\n"
              "1,2,area,4,\"sq\",\"'=SUM\"\"x\"\"\",\"\",\"1:1\"\r\n"
              "1,4,distance,5,\"pt\",\"\",\"\",\"1:1\"\r\n"
              "1,5,perimeter,4,\"pt\",\"\",\"Bo\",\"1:1\"\r\n");
    EXPECT_EQ(measurements_csv({}), "Page,Index,Type,Value,Unit,Label,Author,Scale\r\n");
}

TEST(MeasureListing, StopsAfterTheEntryLimit) {
    std::string annots;
    for (std::size_t i = 0; i < kMaxListedAnnotationEntries; ++i) annots += "null ";
    const std::string line = "<< /IT /LineDimension " + kScale + " /L [0 0 3 4] >>";
    const MeasurementList at_limit =
        list_measurements(testing::one_page("/Annots [" + annots.substr(5) + line + "]"));
    EXPECT_FALSE(at_limit.truncated);
    EXPECT_EQ(at_limit.measurements.size(), 1u);
    const MeasurementList over =
        list_measurements(testing::one_page("/Annots [" + annots + line + "]"));
    EXPECT_TRUE(over.truncated);
    EXPECT_TRUE(over.measurements.empty());
}

TEST(MeasureListing, CsvFieldsGuardFormulas) {
    struct Case {
        const char* text;
        const char* field;
    };
    for (const Case& c :
         {Case{"", "\"\""}, Case{"  ", "\"  \""}, Case{"=1+1", "\"'=1+1\""},
          Case{"  -5", "\"'  -5\""}, Case{"a-b", "\"a-b\""}, Case{"\tx", "\"'\tx\""},
          Case{"\rx", "\"'\rx\""}, Case{"@home", "\"'@home\""}, Case{"\xc2\xa0+", "\"'\xc2\xa0+\""},
          Case{"say \"hi\"", "\"say \"\"hi\"\"\""}}) {
        EXPECT_EQ(csv_field(c.text), c.field) << c.text;
    }
    SavedMeasurement tiny;
    tiny.value.value = 0.0000001;
    tiny.page_index = std::numeric_limits<std::size_t>::max();
    EXPECT_EQ(measurements_csv({tiny}).substr(
                  std::string_view("Page,Index,Type,Value,Unit,Label,Author,Scale\r\n").size()),
              std::to_string(std::numeric_limits<std::size_t>::max()) +
                  ",1,distance,0.0000001,\"\",\"\",\"\",\"\"\r\n");
}

}  // namespace
}  // namespace kv::measure
