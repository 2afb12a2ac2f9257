#include "organize/named_destinations.h"

#include <gtest/gtest.h>

#include "organize/tests/fixtures.h"

namespace kv::organize {
namespace {

using Kind = DestinationNameKind;

// A tree with a name in both places, a repeated leaf, a key that is an
// integer, an odd pair list, a cycle and a branch 33 levels deep.
std::string tree_document() {
    std::string text = R"(%PDF-1.7
1 0 obj << /Type /Catalog /Pages 2 0 R /Names << /Dests 5 0 R >> /Dests << /both [2 0 R /Fit] /old [3 0 R /Fit] >> >> endobj
2 0 obj << /Type /Pages /Kids [] >> endobj
5 0 obj << /Kids [6 0 R 7 0 R 5 0 R 100 0 R] >> endobj
6 0 obj << /Names [(both) (tree-value) 12 (int) (dup) (first) (odd)] >> endobj
7 0 obj << /Names [(dup) (second) (ref) 8 0 R] >> endobj
8 0 obj [2 0 R /XYZ 0 0 0] endobj
)";
    // 100 -> 101 -> ... -> 132: the leaf of object 132 lies 33 levels below the root.
    for (int i = 100; i < 132; ++i)
        text +=
            std::to_string(i) + " 0 obj << /Kids [" + std::to_string(i + 1) + " 0 R] >> endobj\n";
    text += "132 0 obj << /Names [(deep) 1] >> endobj\n";
    text += "{{xref}}\ntrailer << /Size {{size}} /Root 1 0 R >>\n{{startxref}}";
    return text;
}

TEST(NamedDestinations, PicksPlaceByKindAndFallsBack) {
    auto doc = test::load_text(tree_document());
    DestinationIndex index;
    const auto string_both = lookup_named_destination(doc, index, "both", Kind::String);
    ASSERT_TRUE(string_both);
    EXPECT_EQ(string_both->as_string()->view(), "tree-value");
    const auto name_both = lookup_named_destination(doc, index, "both", Kind::Name);
    ASSERT_TRUE(name_both && name_both->is_array());
    EXPECT_TRUE(lookup_named_destination(doc, index, "old", Kind::String));
    EXPECT_EQ(lookup_named_destination(doc, index, "dup", Kind::String)->as_string()->view(),
              "first");
    EXPECT_FALSE(lookup_named_destination(doc, index, "odd", Kind::String));
    EXPECT_FALSE(lookup_named_destination(doc, index, "int", Kind::String));
    EXPECT_FALSE(lookup_named_destination(doc, index, "deep", Kind::String));
    const auto ref = lookup_named_destination(doc, index, "ref", Kind::String);
    ASSERT_TRUE(ref);
    EXPECT_EQ(ref->as_reference(), (cos::ObjectId{8, 0}));
    EXPECT_TRUE(find_named_destination(doc, "ref", Kind::Name));
}

TEST(NamedDestinations, IndexIsBuiltOnce) {
    auto doc = test::load_text(tree_document());
    DestinationIndex index;
    ASSERT_TRUE(lookup_named_destination(doc, index, "dup", Kind::String));
    doc.set_object(6, 0, cos::Object::null());
    EXPECT_TRUE(lookup_named_destination(doc, index, "dup", Kind::String));
    EXPECT_FALSE(find_named_destination(doc, "int", Kind::String));
}

}  // namespace
}  // namespace kv::organize
