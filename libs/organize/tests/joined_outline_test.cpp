#include "organize/joined_outline.h"

#include <gtest/gtest.h>

#include "fixture.h"

namespace {

using namespace kv;
using namespace kv::organize;
using organize_test::load_objects;
using organize_test::text_of;

std::string titles(const std::vector<CapturedBookmark>& items) {
    std::string out;
    for (const CapturedBookmark& b : items) {
        if (!out.empty()) out += " ";
        out += std::string(b.title->as_string()->view()) + (b.open ? "+" : "") +
               (b.destination ? "@" : "");
        if (!b.children.empty()) out += "[" + titles(b.children) + "]";
    }
    return out;
}

TEST(CaptureOutline, ReadsStatesAndTranslatesDestinations) {
    auto source = load_objects(
        R"(1 0 obj << /Type /Catalog /Pages 2 0 R /Outlines 10 0 R /Names << /Dests << /Names [(n) [4 0 R /Fit]] >> >> >> endobj
2 0 obj << /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >> endobj
3 0 obj << /Type /Page /Parent 2 0 R >> endobj
4 0 obj << /Type /Page /Parent 2 0 R >> endobj
10 0 obj << /First 11 0 R >> endobj
11 0 obj << /Title (a) /Count 3 /Dest [3 0 R /Fit] /Next 12 0 R /First 15 0 R >> endobj
12 0 obj << /Title (b) /Count 3.0 /Dest (n) /Next 13 0 R /C [1 0 0] /F 2 >> endobj
13 0 obj << /Title (c) /Count 2.5 /A << /S /JavaScript /JS (app.alert\(1\)) >> /Next 14 0 R >> endobj
14 0 obj << /Title (d) /Count -2 /Dest [4 0 R /Fit] /Next 12 0 R >> endobj
15 0 obj << /Title (a1) /Count 0 >> endobj
)");
    auto target = cos::Document::create();
    ObjectIdMap pages{{{3, 0}, {50, 0}}};
    const auto captured = capture_outline(target, source, pages);
    // b and d name page 4, which was not imported; the chain stops when it returns to b.
    EXPECT_EQ(titles(captured), "a+@[a1] b+ c d");
    ASSERT_EQ(captured.size(), 4u);
    EXPECT_EQ(text_of(*captured[0].destination), "[50 0 R /Fit]");
    EXPECT_EQ(text_of(*captured[1].colour), "[1 0 0]");
    ASSERT_TRUE(captured[2].action);
    EXPECT_EQ(text_of(*captured[2].action->as_dictionary()->get("S")), "/JavaScript");
}

TEST(CaptureOutline, StopsBelowThirtyTwoLevels) {
    std::string objects =
        "1 0 obj << /Type /Catalog /Pages 2 0 R /Outlines 9 0 R >> endobj\n"
        "2 0 obj << /Type /Pages /Kids [] /Count 0 >> endobj\n"
        "9 0 obj << /First 10 0 R >> endobj\n";
    for (int i = 0; i < 40; ++i) {
        objects += std::to_string(10 + i) + " 0 obj << /Title (x) " +
                   (i < 39 ? "/First " + std::to_string(11 + i) + " 0 R " : "") + ">> endobj\n";
    }
    auto source = load_objects(objects);
    auto target = cos::Document::create();
    auto captured = capture_outline(target, source, {});
    int depth = 0;
    for (const std::vector<CapturedBookmark>* level = &captured; !level->empty();
         level = &level->front().children) {
        ++depth;
    }
    EXPECT_EQ(depth, 33);
}

TEST(CombinedOutline, OneClosedBookmarkPerDocument) {
    auto target = load_objects(
        R"(1 0 obj << /Type /Catalog /Pages 2 0 R /Outlines 7 0 R /PageMode /UseNone >> endobj
2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj
3 0 obj << /Type /Page /Parent 2 0 R >> endobj
7 0 obj << /Type /Outlines >> endobj
)");
    ASSERT_TRUE(write_combined_outline(target, {}));
    EXPECT_TRUE(target.edited_objects().empty());

    CapturedBookmark child;
    child.title = cos::Object::string(cos::PdfString::literal("kid"));
    CapturedBookmark open;
    open.title = cos::Object::string(cos::PdfString::literal("open"));
    open.open = true;
    open.children = {child, child};
    ASSERT_TRUE(write_combined_outline(target, {{"Plain", {3, 0}, {}}, {"Ünï", {3, 0}, {open}}}));
    const cos::Dictionary& catalog = *target.get_object(1)->dict_of();
    EXPECT_EQ(text_of(*catalog.get("PageMode")), "/UseOutlines");
    const auto root = catalog.get_reference("Outlines");
    ASSERT_TRUE(root);
    EXPECT_NE(*root, (cos::ObjectId{7, 0}));
    const cos::Dictionary& r = *target.get_object(root->number)->dict_of();
    EXPECT_EQ(r.get_integer("Count"), 2);
    const cos::Dictionary& plain = *target.get_object(r.get_reference("First")->number)->dict_of();
    EXPECT_EQ(organize_test::text_of(*plain.get("Dest")), "[3 0 R /Fit]");
    EXPECT_FALSE(plain.contains_key("Count") || plain.contains_key("First"));
    const cos::Dictionary& second = *target.get_object(r.get_reference("Last")->number)->dict_of();
    EXPECT_EQ(second.get("Title")->as_string()->bytes.front(), 0xFE);
    EXPECT_EQ(second.get_integer("Count"), -3);
    const cos::Dictionary& o = *target.get_object(second.get_reference("First")->number)->dict_of();
    EXPECT_EQ(o.get_integer("Count"), 2);
    EXPECT_FALSE(o.contains_key("Dest"));
}

}  // namespace
