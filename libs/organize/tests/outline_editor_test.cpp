#include "organize/outline_editor.h"

#include <gtest/gtest.h>

#include "fixture.h"

namespace {

using namespace kv;
using namespace kv::organize;
using organize_test::load_objects;
using organize_test::object_text;

constexpr const char* kPages =
    R"(2 0 obj << /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 >> endobj
3 0 obj << /Type /Page /Parent 2 0 R >> endobj
4 0 obj << /Type /Page /Parent 2 0 R >> endobj
5 0 obj << /Type /Page /Parent 2 0 R >> endobj
)";

// Top level A B C D; B holds B1 and B2 and is closed.
cos::Document outline_document() {
    return load_objects(std::string(
                            R"(1 0 obj << /Type /Catalog /Pages 2 0 R /Outlines 10 0 R >> endobj
)") + kPages + R"(10 0 obj << /Type /Outlines /First 11 0 R /Last 14 0 R /Count 4 >> endobj
11 0 obj << /Title (A) /Parent 10 0 R /Next 12 0 R >> endobj
12 0 obj << /Title (B) /Parent 10 0 R /Prev 11 0 R /Next 13 0 R /First 15 0 R /Last 16 0 R /Count -2 >> endobj
13 0 obj << /Title (C) /Parent 10 0 R /Prev 12 0 R /Next 14 0 R /A << /S /GoTo /D [3 0 R /Fit] >> >> endobj
14 0 obj << /Title (D) /Parent 10 0 R /Prev 13 0 R >> endobj
15 0 obj << /Title (B1) /Parent 12 0 R /Next 16 0 R >> endobj
16 0 obj << /Title (B2) /Parent 12 0 R /Prev 15 0 R >> endobj
)");
}

// The tree as text: titles with children in brackets and each node's /Count after a colon.
std::string tree(const cos::Document& doc, cos::ObjectId node, ObjectIdSet& visited) {
    std::string out;
    for (cos::ObjectId child : outline_children(doc, node, visited)) {
        const cos::Dictionary& d = *doc.get_object(child.number)->dict_of();
        if (!out.empty()) out += " ";
        out += cos::decode_text_string(*d.get("Title")->as_string());
        if (auto count = d.get_integer("Count")) out += ":" + std::to_string(*count);
        const std::string inner = tree(doc, child, visited);
        if (!inner.empty()) out += "[" + inner + "]";
    }
    return out;
}

std::string tree(const cos::Document& doc) {
    const auto root = outline_root(doc);
    if (!root) return "<none>";
    ObjectIdSet visited{*root};
    const auto count = doc.get_object(root->number)->dict_of()->get_integer("Count");
    return (count ? std::to_string(*count) : std::string("-")) + " " + tree(doc, *root, visited);
}

TEST(OutlineEditor, FirstBookmarkCreatesTheRoot) {
    auto doc =
        load_objects(std::string("1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n") + kPages);
    auto path = add_bookmark(doc, {}, 5, "Intro", 1);
    ASSERT_TRUE(path) << path.error().message();
    EXPECT_EQ(*path, BookmarkPath{0});
    const auto root = outline_root(doc);
    ASSERT_TRUE(root);
    const cos::Dictionary& r = *doc.get_object(root->number)->dict_of();
    EXPECT_EQ(r.get_reference("First"), r.get_reference("Last"));
    EXPECT_EQ(r.get_integer("Count"), 1);
    const cos::Dictionary& item = *doc.get_object(r.get_reference("First")->number)->dict_of();
    EXPECT_EQ(organize_test::text_of(*item.get("Dest")), "[4 0 R /XYZ null null null]");
    EXPECT_EQ(tree(doc), "1 Intro");
}

TEST(OutlineEditor, AddingOpensAClosedParentAndCountsVisibleItems) {
    auto doc = outline_document();
    ASSERT_TRUE(add_bookmark(doc, {1}, 99, "B3", 0));
    EXPECT_EQ(tree(doc), "7 A B:3[B1 B2 B3] C D");
    ASSERT_TRUE(add_bookmark(doc, {1, 0}, 0, " x ", 2));
    EXPECT_EQ(tree(doc), "8 A B:4[B1:1[ x ] B2 B3] C D");
}

TEST(OutlineEditor, MovesAdjustTheParentPathForTheRemoval) {
    auto doc = outline_document();
    auto moved = move_bookmark(doc, {0}, {}, 2);
    ASSERT_TRUE(moved);
    EXPECT_EQ(*moved, (BookmarkPath{2}));
    EXPECT_EQ(tree(doc), "4 B:-2[B1 B2] C A D");

    doc = outline_document();
    moved = move_bookmark(doc, {0}, {2}, 0);  // under C, which moves up to index 1
    ASSERT_TRUE(moved);
    EXPECT_EQ(*moved, (BookmarkPath{1, 0}));
    // C had no /Count, so it stays closed: the root counts B, C and D.
    EXPECT_EQ(tree(doc), "3 B:-2[B1 B2] C:-1[A] D");
}

TEST(OutlineEditor, RefusesBadRequestsBeforeWriting) {
    auto doc = outline_document();
    struct Case {
        const char* name;
        tl::expected<void, OutlineError> result;
        const char* message;
    };
    const auto drop = [](auto r) -> tl::expected<void, OutlineError> {
        if (!r) return tl::unexpected(r.error());
        return {};
    };
    const Case cases[] = {
        {"move into itself", drop(move_bookmark(doc, {1}, {1}, 0)),
         "a bookmark cannot be moved inside itself"},
        {"move under child", drop(move_bookmark(doc, {1}, {1, 0}, 0)),
         "a bookmark cannot be moved inside itself"},
        {"move root", drop(move_bookmark(doc, {}, {1}, 0)),
         "a bookmark cannot be moved inside itself"},
        {"blank title", drop(add_bookmark(doc, {}, 0, " \t", 0)), "the title must not be empty"},
        {"rename blank", rename_bookmark(doc, {0}, ""), "the title must not be empty"},
        {"rename root", rename_bookmark(doc, {}, "x"), "there is no bookmark at []"},
        {"delete root", delete_bookmark(doc, {}), "there is no bookmark at []"},
        {"destination of root", set_bookmark_destination(doc, {}, 0), "there is no bookmark at []"},
        {"missing path", delete_bookmark(doc, {1, 2}), "there is no bookmark at [1, 2]"},
        {"missing page", drop(add_bookmark(doc, {}, 0, "x", 3)), "page 4 does not exist"},
    };
    for (const Case& c : cases) {
        ASSERT_FALSE(c.result) << c.name;
        EXPECT_EQ(c.result.error().message(), c.message) << c.name;
    }
    EXPECT_TRUE(doc.edited_objects().empty());
}

TEST(OutlineEditor, DeletingTheOnlyChildClearsTheParent) {
    auto doc = outline_document();
    ASSERT_TRUE(delete_bookmark(doc, {1, 0}));
    ASSERT_TRUE(delete_bookmark(doc, {1, 0}));
    EXPECT_EQ(tree(doc), "4 A B C D");
    const cos::Dictionary& b = *doc.get_object(12)->dict_of();
    EXPECT_FALSE(b.contains_key("First") || b.contains_key("Last") || b.contains_key("Count"));
}

TEST(OutlineEditor, DestinationReplacesAnActionAndRenameKeepsBlanks) {
    auto doc = outline_document();
    ASSERT_TRUE(set_bookmark_destination(doc, {2}, 1));
    EXPECT_EQ(
        object_text(doc, 13),
        "<</Title (C)/Parent 10 0 R/Prev 12 0 R/Next 14 0 R/Dest [4 0 R /XYZ null null null]>>");
    ASSERT_TRUE(rename_bookmark(doc, {3}, " Zürich "));
    EXPECT_EQ(cos::decode_text_string(*doc.get_object(14)->dict_of()->get("Title")->as_string()),
              " Zürich ");
}

TEST(OutlineEditor, LoopingChainsEndAndEqualWritesStoreNothing) {
    auto doc = load_objects(std::string(
                                R"(1 0 obj << /Type /Catalog /Pages 2 0 R /Outlines 10 0 R >> endobj
)") + kPages + R"(10 0 obj << /Type /Outlines /First 11 0 R /Last 12 0 R /Count 2 >> endobj
11 0 obj << /Title (A) /Parent 10 0 R /Next 12 0 R >> endobj
12 0 obj << /Title (B) /Parent 10 0 R /Prev 11 0 R /Next 11 0 R >> endobj
)");
    ObjectIdSet visited{{10, 0}};
    EXPECT_EQ(outline_children(doc, {10, 0}, visited).size(), 2u);
    ASSERT_TRUE(recompute_outline_counts(doc));
    EXPECT_TRUE(doc.edited_objects().empty());
    ASSERT_TRUE(
        set_entry(doc, {11, 0}, "Title", cos::Object::string(cos::PdfString::literal("A"))));
    EXPECT_TRUE(doc.edited_objects().empty());
}

}  // namespace
