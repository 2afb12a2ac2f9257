#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "inspect_fixture.h"
#include "inspect/inspect_values.h"

namespace kv::render {
namespace {

TEST(InspectValues, TextEntriesAreDecodedAndTrimmed) {
  auto bytes = testing::make_pdf(
      {"<< /Type /Catalog /A <000020205265706f72742020> /B (   ) /C /Caf#E9 /D (x\\000 ) /E <FEFF00480069> /F 5 >>"});
  for (auto& [name, doc] : testing::open_both(bytes)) {
    auto cat = doc->catalog();
    ASSERT_TRUE(cat) << name;
    const ObjDict& d = *(*cat)->as_dictionary();
    EXPECT_EQ(text_entry(*doc, d, "A"), "Report") << name;
    EXPECT_EQ(text_entry(*doc, d, "B"), std::nullopt) << name;
    EXPECT_EQ(text_entry(*doc, d, "C"), "Caf\xEF\xBF\xBD") << name;
    EXPECT_EQ(name_entry(*doc, d, "C"), "Caf\xEF\xBF\xBD") << name;
    // A NUL behind white space at an end stays.
    EXPECT_EQ(text_entry(*doc, d, "D"), std::string("x\0", 2)) << name;
    EXPECT_EQ(text_entry(*doc, d, "E"), "Hi") << name;
    EXPECT_EQ(text_entry(*doc, d, "F"), std::nullopt) << name;
    EXPECT_EQ(name_entry(*doc, d, "E"), std::nullopt) << name;
  }
}

TEST(InspectValues, RectanglesAreNormalisedFromStoredNumbers) {
  auto num = [](float v) { return InspectObject::make(v); };
  auto integer = [](std::int64_t v) { return InspectObject::make(v); };
  auto arr = [](ObjArray a) { return InspectObject::make(std::move(a)); };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    Obj input;
    Rect expected;
  } cases[] = {
      {arr({integer(100), integer(200), integer(50), integer(20)}), {50, 20, 100, 200}},
      {arr({integer(1), integer(2), integer(3), integer(4), integer(5)}), {0, 0, 0, 0}},
      {arr({integer(0), integer(0), InspectObject::make(ObjString{"x"}), integer(10)}), {0, 0, 0, 10}},
      {arr({integer(0), integer(0), InspectObject::make(ObjectId{4, 0}), integer(10)}), {0, 0, 0, 10}},
      {arr({num(nan), integer(0), integer(7), integer(10)}), {7, 0, 7, 10}},
      {InspectObject::make(ObjectId{9, 0}), {0, 0, 0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(read_rect(c.input), c.expected);
}

TEST(InspectValues, DatesDisplayAsYearMonthDayHourMinute) {
  struct Case {
    const char* stored;
    const char* shown;
  } cases[] = {
      {"D:20240315093000+01'00'", "2024-03-15 09:30"},
      {"20240315093000Z", "2024-03-15 09:30"},
      {"D:D:202403150930", "2024-03-15 09:30"},
      {"D:2024", "D:2024"},
      {"", ""},
      {"D:202403150930\xC3\xA9", "2024-03-15 09:30"},
      {"D:2024031509x0", "D:2024031509x0"},
  };
  for (const Case& c : cases) EXPECT_EQ(display_pdf_date(c.stored), c.shown) << c.stored;
}

TEST(InspectValues, DestinationViews) {
  using Ops = std::array<std::optional<float>, 4>;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(parse_destination_view("XYZ", Ops{std::nullopt, 700.0f, 0.0f}), DestinationView(ViewXyz{std::nullopt, 700.0f, std::nullopt}));
  EXPECT_EQ(parse_destination_view("XYZ", Ops{}), DestinationView(ViewXyz{}));
  EXPECT_EQ(parse_destination_view("FitR", Ops{500.0f, 100.0f, 50.0f, 700.0f}), DestinationView(ViewFitR{50, 100, 500, 700}));
  EXPECT_EQ(parse_destination_view("FitR", Ops{500.0f, 100.0f, 50.0f}), DestinationView(ViewNone{}));
  EXPECT_EQ(parse_destination_view("FitR", Ops{500.0f, 100.0f, 50.0f, INFINITY}), DestinationView(ViewNone{}));
  EXPECT_EQ(parse_destination_view("FitBH", Ops{nan}), DestinationView(ViewFitH{}));
  EXPECT_EQ(parse_destination_view("FitB", Ops{}), DestinationView(ViewFit{}));
  EXPECT_EQ(parse_destination_view("fit", Ops{}), DestinationView(ViewNone{}));
  EXPECT_EQ(parse_destination_view(std::nullopt, Ops{}), DestinationView(ViewNone{}));
}

}  // namespace
}  // namespace kv::render

#include "render/text/text_strings.h"

namespace kv::render {
namespace {

TEST(InspectValues, SearchFolding) {
  // "DİYARBAKIR" and "diyarbakir"; a Greek word with final and capital sigma.
  EXPECT_EQ(fold_for_search("D\xC4\xB0YARBAKIR"), fold_for_search("diyarbakir"));
  EXPECT_EQ(fold_for_search("\xCE\x9F\xCE\x94\xCE\x9F\xCE\xA3"), fold_for_search("\xCE\xBF\xCE\xB4\xCE\xBF\xCF\x82"));
  EXPECT_EQ(fold_for_search("\xC3\x84" "B\xC3\x80"), "\xC3\xA4" "b\xC3\xA0");
  EXPECT_EQ(fold_for_search("\xC3\x80"), "\xC3\xA0");
  EXPECT_EQ(fold_for_search(""), "");
}

}  // namespace
}  // namespace kv::render
