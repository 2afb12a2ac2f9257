#include "organize/xobject_usage.h"

#include <gtest/gtest.h>

#include "organize/tests/fixtures.h"

namespace kv::organize {
namespace {

std::vector<std::string> names_of(const cos::Document& doc, std::uint32_t number) {
    std::vector<std::string> names;
    const auto object = doc.get_object(number);
    for (const auto& [name, value] : *object->dict_of()) names.push_back(name);
    return names;
}

// Page 3 shares the resources 4 (XObject dictionary 5) with its annotation's
// appearance, a tiling pattern and a soft mask; each draws one image, Im5 is
// drawn by nobody.
constexpr const char* kShared = R"(%PDF-1.7
1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj
2 0 obj << /Type /Pages /Kids [3 0 R] >> endobj
3 0 obj << /Type /Page /Resources 4 0 R /Contents 6 0 R /Annots [7 0 R] >> endobj
4 0 obj << /XObject 5 0 R /Pattern << /P1 9 0 R >> /ExtGState << /G1 << /SMask << /S /Luminosity /G 10 0 R >> >> >> >> endobj
5 0 obj << /Im1 20 0 R /Im2 20 0 R /Im3 20 0 R /Im4 20 0 R /Im5 20 0 R >> endobj
6 0 obj << /Length {{length}} >> stream
/Im1 Do /Missing Do
endstream
endobj
7 0 obj << /Type /Annot /Subtype /Square /Rect [0 0 1 1] /AP << /N 8 0 R >> >> endobj
8 0 obj << /Type /XObject /Subtype /Form /BBox [0 0 1 1] /Resources 4 0 R /Length {{length}} >> stream
/Im2 Do
endstream
endobj
9 0 obj << /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 1 1] /XStep 1 /YStep 1 /Resources 4 0 R /Length {{length}} >> stream
/Im3 Do
endstream
endobj
10 0 obj << /Type /XObject /Subtype /Form /BBox [0 0 1 1] /Group << /S /Transparency >> /Resources 4 0 R /Length {{length}} >> stream
/Im4 Do
endstream
endobj
20 0 obj << /Type /XObject /Subtype /Image /Width 1 /Height 1 /BitsPerComponent 8 /ColorSpace /DeviceGray /Length 1 >> stream
x
endstream
endobj
{{xref}}
trailer << /Size {{size}} /Root 1 0 R >>
{{startxref}})";

TEST(XObjectUsage, AppearancesPatternsAndMasksKeepWhatTheyDraw) {
    auto doc = test::load_text(kShared);
    XObjectUsage usage;
    usage.document = &doc;
    scan_page_xobjects(usage, {3, 0});
    ASSERT_FALSE(usage.stopped);
    const XObjectDictKey key{0, {5, 0}};
    EXPECT_EQ(usage.used[key],
              (std::unordered_set<std::string>{"Im1", "Missing", "Im2", "Im3", "Im4"}));
    prune_unused_xobjects(usage, doc);
    EXPECT_EQ(names_of(doc, 5), (std::vector<std::string>{"Im1", "Im2", "Im3", "Im4"}));
}

TEST(XObjectUsage, SelfInvokingFormAndBudget) {
    auto doc = test::load_text(R"(%PDF-1.7
1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj
2 0 obj << /Type /Pages /Kids [3 0 R] >> endobj
3 0 obj << /Type /Page /Resources << /XObject << /F 4 0 R /Unused 4 0 R >> >> /Contents 5 0 R >> endobj
4 0 obj << /Type /XObject /Subtype /Form /BBox [0 0 1 1] /Resources << /XObject << /F 4 0 R >> >> /Length {{length}} >> stream
/F Do
endstream
endobj
5 0 obj << /Length {{length}} >> stream
/F Do
endstream
endobj
{{xref}}
trailer << /Size {{size}} /Root 1 0 R >>
{{startxref}})");
    XObjectUsage usage;
    usage.document = &doc;
    scan_page_xobjects(usage, {3, 0});
    // A form drawing itself is scanned once per resources.
    EXPECT_EQ(usage.used[(XObjectDictKey{2, {4, 0}})], (std::unordered_set<std::string>{"F"}));
    EXPECT_EQ(usage.used[(XObjectDictKey{2, {3, 0}})], (std::unordered_set<std::string>{"F"}));
    prune_unused_xobjects(usage, doc);
    const auto page = doc.get_object(3);
    EXPECT_FALSE(page->dict_of()
                     ->get("Resources")
                     ->as_dictionary()
                     ->get("XObject")
                     ->as_dictionary()
                     ->contains_key("Unused"));

    XObjectUsage spent;
    spent.document = &doc;
    spent.budget = 2;
    mark_reachable(spent, cos::Object::reference(3, 0));
    EXPECT_TRUE(spent.stopped);
}

}  // namespace
}  // namespace kv::organize
