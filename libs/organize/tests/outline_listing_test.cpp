#include "organize/outline_listing.h"

#include <gtest/gtest.h>

#include "fixture.h"
#include "organize/outline_editor.h"
#include "organize/outline_headings.h"

namespace {

using namespace kv;
using namespace kv::organize;
using organize_test::load_objects;

// Pages 3, 4, 5. Top level: A (open; kids A1 and A2), B (looping /Next back to A), C.
constexpr const char* kOutline =
    R"(1 0 obj << /Type /Catalog /Pages 2 0 R /Outlines 10 0 R /Dests 30 0 R >> endobj
2 0 obj << /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 >> endobj
3 0 obj << /Type /Page /Parent 2 0 R >> endobj
4 0 obj << /Type /Page /Parent 2 0 R >> endobj
5 0 obj << /Type /Page /Parent 2 0 R >> endobj
10 0 obj << /Type /Outlines /First 11 0 R /Last 13 0 R /Count 4 >> endobj
11 0 obj << /Title <FEFF0041002000000000> /Next 12 0 R /First 14 0 R /Last 15 0 R /Count 2 /Dest [2 /Fit] >> endobj
12 0 obj << /Title (  ) /Next 13 0 R /Count 0 /A << /S /URI /URI (http://x/) >> >> endobj
13 0 obj << /Title /C#c3#a9 /Next 11 0 R /Count -1 /A << /S /GoTo /D [4 0 R /Fit] >> >> endobj
14 0 obj << /Title (A1) /Next 15 0 R /Dest /named >> endobj
15 0 obj << /Title (A2) /Dest 16 0 R >> endobj
16 0 obj [5 0 R /XYZ 0 0 0] endobj
30 0 obj << /named << /D [3 0 R /Fit] >> >> endobj
)";

std::string describe(const OutlineListing& listing) {
    std::string out;
    for (const OutlineItem& item : listing.items) {
        if (!out.empty()) out += " | ";
        out += item.title + " [";
        for (std::size_t i = 0; i < item.path.size(); ++i) {
            out += (i ? "," : "") + std::to_string(item.path[i]);
        }
        out += "] " + (item.page ? std::to_string(*item.page) : std::string("-")) +
               (item.open ? " open" : "");
    }
    if (listing.has_more) out += " ... " + std::to_string(listing.next_offset);
    return out;
}

TEST(OutlineListing, ListsInDocumentOrderWithPages) {
    auto doc = load_objects(kOutline);
    EXPECT_EQ(describe(list_outline_items(doc, 0, 0)), "A [0] 2 open |  [1] - | C\xc3\xa9 [2] 1");
    EXPECT_EQ(describe(list_outline_items(doc, 1, 0)),
              "A [0] 2 open | A1 [0,0] 0 | A2 [0,1] 2 |  [1] - | C\xc3\xa9 [2] 1");
    EXPECT_EQ(describe(list_outline_items(doc, 1, 1, 2)), "A1 [0,0] 0 | A2 [0,1] 2 ... 3");
    EXPECT_EQ(describe(list_outline_items(doc, 0, 0, 3)),
              "A [0] 2 open |  [1] - | C\xc3\xa9 [2] 1");
    EXPECT_EQ(describe(list_outline_items(doc, 0, 3)), "");
    EXPECT_FALSE(list_outline_items(doc, 0, 9).has_more);
}

TEST(OutlineFromHeadings, NestsByLevelAboveTheOldBookmarks) {
    auto doc = load_objects(kOutline);
    std::vector<HeadingEntry> headings = {
        {"One", 0, cos::ObjectId{3, 0}, 1}, {"One.a", 1, std::nullopt, 2},
        {"One.b", 1, std::nullopt, 2},      {"Two", 2, std::nullopt, 1},
        {"Two.x", 2, std::nullopt, 3},      {"", 0, std::nullopt, 1},
    };
    auto path = outline_from_headings(doc, "Untitled", headings);
    ASSERT_TRUE(path) << path.error().message();
    EXPECT_EQ(*path, BookmarkPath{0});
    EXPECT_EQ(describe(list_outline_items(doc, 9, 0, 9)),
              "Untitled [0] - open | One [0,0] 0 open | One.a [0,0,0] 1 | One.b [0,0,1] 1 | "
              "Two [0,1] 2 open | Two.x [0,1,0] 2 |  [0,2] 0 | A [1] 2 open | A1 [1,0] 0 ... 9");
    const auto root = outline_root(doc);
    // Six headings and the new bookmark, then A with its two children, B and C.
    EXPECT_EQ(doc.get_object(root->number)->dict_of()->get_integer("Count"), 7 + 5);
    const OutlineItem one = list_outline_items(doc, 1, 1, 1).items.front();
    EXPECT_EQ(doc.get_object(one.id.number)->dict_of()->get_reference("SE"), (cos::ObjectId{3, 0}));

    ASSERT_TRUE(outline_from_headings(doc, "Untitled", {{"Again", 0, std::nullopt, 1}}));
    EXPECT_EQ(describe(list_outline_items(doc, 0, 0, 2)),
              "Untitled [0] - open | Untitled [1] - open ... 2");
}

TEST(OutlineFromHeadings, RefusesBeforeWriting) {
    auto doc = load_objects(kOutline);
    auto none = outline_from_headings(doc, "Untitled", {});
    ASSERT_FALSE(none);
    EXPECT_EQ(none.error().message(),
              "this document has no tagged headings to make bookmarks from");
    auto missing = outline_from_headings(doc, "Untitled", {{"x", 3, std::nullopt, 1}});
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().message(), "page 4 does not exist");
    EXPECT_TRUE(doc.edited_objects().empty());
}

}  // namespace
