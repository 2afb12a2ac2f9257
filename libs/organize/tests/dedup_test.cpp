#include "organize/dedup.h"

#include <gtest/gtest.h>

#include "fixture.h"

namespace {

using namespace kv;
using organize::deduplicate_objects;
using organize::ExistingObjects;
using organize_test::load_objects;
using organize_test::object_text;

std::vector<cos::ObjectId> ids(std::initializer_list<std::uint32_t> numbers) {
    std::vector<cos::ObjectId> out;
    for (auto n : numbers) out.push_back({n, 0});
    return out;
}

TEST(Deduplicate, StreamsCompareRawBytesAndDictionariesInAnyOrder) {
    auto doc = load_objects(R"(1 0 obj << /Type /Catalog >> endobj
2 0 obj << /Subtype /Image /Width 1 /Length 3 >> stream
abc
endstream endobj
3 0 obj << /Length 3 /Width 1 /Subtype /Image >> stream
abc
endstream endobj
4 0 obj << /Length 3 /Width 1 /Subtype /Image /Filter /AHx >> stream
abc
endstream endobj
5 0 obj 3 endobj
6 0 obj << /Subtype /Image /Width 1 /Length 5 0 R >> stream
abc
endstream endobj
7 0 obj << /XObject << /A 2 0 R /B 3 0 R /C 4 0 R /D 6 0 R >> >> endobj
)");
    EXPECT_EQ(deduplicate_objects(doc, organize::all_object_ids(doc), ExistingObjects::Ignore), 2u);
    EXPECT_EQ(object_text(doc, 7), "<</XObject <</A 2 0 R/B 2 0 R/C 4 0 R/D 2 0 R>>>>");
    EXPECT_TRUE(doc.get_object(3)->is_null());
    EXPECT_EQ(doc.generation_of(3), 1);
    EXPECT_TRUE(doc.get_object(6)->is_null());
    EXPECT_EQ(doc.generation_of(6), 1);
}

TEST(Deduplicate, MergesBottomUpThroughResourceDictionaries) {
    // Two identical pages stay apart; their fonts merge, then the resource dictionaries
    // that differed only in which font they named.
    auto doc = load_objects(R"(1 0 obj << /Type /Catalog >> endobj
2 0 obj << /Type /Page /Resources 4 0 R >> endobj
3 0 obj << /Type /Page /Resources 5 0 R >> endobj
4 0 obj << /Font << /F1 6 0 R >> >> endobj
5 0 obj << /Font << /F1 7 0 R >> >> endobj
6 0 obj << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> endobj
7 0 obj << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> endobj
8 0 obj << /Type /Page /Resources 4 0 R >> endobj
)");
    EXPECT_EQ(deduplicate_objects(doc, organize::all_object_ids(doc), ExistingObjects::Ignore), 2u);
    EXPECT_TRUE(doc.get_object(7)->is_null());
    EXPECT_TRUE(doc.get_object(5)->is_null());
    EXPECT_EQ(object_text(doc, 3), "<</Type /Page/Resources 4 0 R>>");
    EXPECT_FALSE(doc.get_object(8)->is_null());
}

TEST(Deduplicate, IndirectWidthArraysAreNeverMerged) {
    auto doc = load_objects(R"(1 0 obj << /Type /Catalog >> endobj
2 0 obj << /Type /Font /Widths 4 0 R >> endobj
3 0 obj << /Type /Font /Widths 5 0 R >> endobj
4 0 obj [500 600] endobj
5 0 obj [500 600] endobj
6 0 obj << /Type /Font /Widths [500 600] >> endobj
7 0 obj << /Type /Font /Widths [500 600] >> endobj
8 0 obj [/ICCBased 9 0 R] endobj
9 0 obj << /N 1 /Length 1 >> stream
x
endstream endobj
10 0 obj [/ICCBased 9 0 R] endobj
)");
    EXPECT_EQ(deduplicate_objects(doc, organize::all_object_ids(doc), ExistingObjects::Ignore), 2u);
    EXPECT_FALSE(doc.get_object(3)->is_null());
    EXPECT_FALSE(doc.get_object(5)->is_null());
    EXPECT_TRUE(doc.get_object(7)->is_null());
    EXPECT_TRUE(doc.get_object(10)->is_null());
}

TEST(Deduplicate, ResourceSetMakesDirectlyNamedObjectsEligible) {
    auto doc = load_objects(R"(1 0 obj << /Type /Catalog >> endobj
2 0 obj << /Type /Page /Resources << /Font << /F1 4 0 R /F2 5 0 R >> /ExtGState 6 0 R >> >> endobj
4 0 obj [1 2] endobj
5 0 obj [1 2] endobj
6 0 obj << /G1 7 0 R /G2 8 0 R >> endobj
7 0 obj 1 endobj
8 0 obj 1.0 endobj
9 0 obj [1 2] endobj
)");
    // 4 and 5 are named directly by a Font dictionary; 9 is not named by any, and the
    // integer 1 never equals the real 1.0.
    EXPECT_EQ(deduplicate_objects(doc, organize::all_object_ids(doc), ExistingObjects::Ignore), 1u);
    EXPECT_TRUE(doc.get_object(5)->is_null());
    EXPECT_FALSE(doc.get_object(8)->is_null());
    EXPECT_FALSE(doc.get_object(9)->is_null());
}

TEST(Deduplicate, StringsIgnoreTheirHexFormAndNamesDoNotEqualStrings) {
    auto doc = load_objects(R"(1 0 obj << /Type /Catalog >> endobj
2 0 obj << /Type /Encoding /Diff (ab) >> endobj
3 0 obj << /Type /Encoding /Diff <6162> >> endobj
4 0 obj << /Type /Encoding /Diff /ab >> endobj
)");
    EXPECT_EQ(deduplicate_objects(doc, organize::all_object_ids(doc), ExistingObjects::Ignore), 1u);
    EXPECT_TRUE(doc.get_object(3)->is_null());
    EXPECT_FALSE(doc.get_object(4)->is_null());
}

TEST(Deduplicate, ExistingObjectsSurviveAndAreNeverReplaced) {
    auto doc = load_objects(R"(1 0 obj << /Type /Catalog >> endobj
2 0 obj << /Type /Font /BaseFont /Courier >> endobj
3 0 obj << /Type /Font /BaseFont /Courier >> endobj
4 0 obj << /Type /Font /BaseFont /Courier >> endobj
5 0 obj << /Type /Page /Resources << /Font << /F 4 0 R >> >> >> endobj
)");
    // Only 4 and 5 are new: 4 merges into the existing 2, while the existing 3 stays.
    EXPECT_EQ(deduplicate_objects(doc, ids({4, 5}), ExistingObjects::Include), 1u);
    EXPECT_TRUE(doc.get_object(4)->is_null());
    EXPECT_FALSE(doc.get_object(3)->is_null());
    EXPECT_EQ(object_text(doc, 5), "<</Type /Page/Resources <</Font <</F 2 0 R>>>>>>");
}

TEST(Deduplicate, NothingReplaceableChangesNothing) {
    auto doc = load_objects(R"(1 0 obj << /Type /Catalog >> endobj
2 0 obj << /Type /Font >> endobj
3 0 obj << /Type /Font >> endobj
)");
    EXPECT_EQ(deduplicate_objects(doc, {}, ExistingObjects::Include), 0u);
    EXPECT_TRUE(doc.edited_objects().empty());
}

}  // namespace
