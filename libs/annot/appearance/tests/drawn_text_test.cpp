#include "annot/appearance/drawn_text.h"

#include <gtest/gtest.h>

#include "text_fixtures.h"

namespace kv::annot {
namespace {

using testing::dict;
using testing::name;
using testing::text;

class DrawnTextTest : public testing::FallbackFacesTest {};

std::string describe(const std::optional<UndrawableChar>& found) {
    if (!found) return "none";
    return found->field_description + " U+" +
           std::to_string(static_cast<unsigned>(found->character));
}

TEST_F(DrawnTextTest, FieldTable) {
    const cos::Object yes = cos::Object::boolean(true);
    const cos::Object no = cos::Object::boolean(false);
    const std::string omega = "\u03A9";
    const std::string chinese = "\u4E2D\u6587";
    const std::string japanese = "\u65E5\u672C\u306E";
    struct Case {
        const char* what;
        cos::Dictionary annotation;
        std::optional<UndrawableChar> expected;
    } cases[] = {
        {"measure plain",
         dict({{"Subtype", name("Line")}, {"OVMeasureValue", text("12.5 cm")}}),
         {}},
        {"measure degree",
         dict({{"Subtype", name("PolyLine")}, {"OVMeasureValue", text("45\u00B0")}}),
         {}},
        {"measure omega",
         dict({{"Subtype", name("Polygon")}, {"OVMeasureValue", text("3 " + omega)}}),
         UndrawableChar{"the measurement label", U'\u03A9'}},
        {"stamp without flag", dict({{"Subtype", name("Stamp")}, {"OVByLine", text(chinese)}}), {}},
        {"stamp flag false",
         dict({{"Subtype", name("Stamp")}, {"OVStamp", no}, {"OVByLine", text(chinese)}}),
         {}},
        {"stamp flag as name",
         dict({{"Subtype", name("Stamp")}, {"OVStamp", name("true")}, {"OVByLine", text(chinese)}}),
         {}},
        {"stamp by-line",
         dict({{"Subtype", name("Stamp")}, {"OVStamp", yes}, {"OVByLine", text(chinese)}}),
         UndrawableChar{"the stamp's \"By\" line", U'\u4E2D'}},
        {"redact reference",
         dict({{"Subtype", name("Redact")}, {"OverlayText", cos::Object::reference(9, 0)}}),
         {}},
        {"redact direct", dict({{"Subtype", name("Redact")}, {"OverlayText", text("x" + omega)}}),
         UndrawableChar{"the redaction's overlay text", U'\u03A9'}},
        {"free text drawable by fallback",
         dict({{"Subtype", name("FreeText")}, {"Contents", text(omega + japanese)}}),
         {}},
        {"free text no face",
         dict({{"Subtype", name("FreeText")}, {"Contents", text("a\U00010000")}}),
         UndrawableChar{"the comment's text", U'\U00010000'}},
        {"line breaks are not reported",
         dict({{"Subtype", name("Line")}, {"OVMeasureValue", text("1\r\n2\t3")}}),
         {}},
        {"form feed is", dict({{"Subtype", name("Line")}, {"OVMeasureValue", text("1\f2")}}),
         UndrawableChar{"the measurement label", U'\f'}},
        {"other kind", dict({{"Subtype", name("Square")}, {"Contents", text(omega)}}), {}},
        {"lower-case kind",
         dict({{"Subtype", name("freetext")}, {"Contents", text("\U00010000")}}),
         {}},
        {"subtype not a name",
         dict({{"Subtype", text("Line")}, {"OVMeasureValue", text(omega)}}),
         {}},
        {"no subtype", dict({{"OVMeasureValue", text(omega)}}), {}},
        {"label a name", dict({{"Subtype", name("Line")}, {"OVMeasureValue", name("x")}}), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(describe(find_undrawable_char(c.annotation)), describe(c.expected));
    }
}

TEST_F(DrawnTextTest, FirstEntryWithTheKeyDecides) {
    cos::Dictionary d = dict({{"Subtype", name("Redact")}, {"OverlayText", text("fine")}});
    d.push_back("OverlayText", text("\u03A9"));
    EXPECT_FALSE(find_undrawable_char(d));
}

}  // namespace
}  // namespace kv::annot
