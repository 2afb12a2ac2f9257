#include "organize/pages.h"

#include <gtest/gtest.h>

#include "organize/stored_entry.h"
#include "organize/tests/fixtures.h"

namespace kv::organize {
namespace {

using test::load_text;

std::vector<std::uint32_t> numbers(const std::vector<PageItem>& pages) {
    std::vector<std::uint32_t> out;
    for (const PageItem& page : pages) out.push_back(page.id.number);
    return out;
}

TEST(CollectPages, InheritsFromNearestNodeAndSurvivesDamage) {
    // Node 3 overrides the root's box; the last kid is a page written as a
    // direct dictionary (listed, with number 0); a cycle leads back to the root.
    auto doc = load_text(R"(%PDF-1.7
1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj
2 0 obj << /Type /Pages /MediaBox [0 0 100 100] /Rotate 90 /Kids [3 0 R 5 0 R 6 0 R 2 0 R << /Type /Page >>] >> endobj
3 0 obj << /Kids [4 0 R] /MediaBox [0 0 50 50] >> endobj
4 0 obj << /Type /Page /Kids [5 0 R] >> endobj
5 0 obj << /Type /Page /Rotate 180 >> endobj
6 0 obj << >> endobj
{{xref}}
trailer << /Size {{size}} /Root 1 0 R >>
{{startxref}})");
    auto pages = collect_pages(doc);
    ASSERT_TRUE(pages);
    EXPECT_EQ(numbers(*pages), (std::vector<std::uint32_t>{4, 5, 6, 0}));
    EXPECT_EQ(*(*pages)[0].inherited_value("MediaBox")->as_array(),
              (cos::Array{cos::Object::integer(0), cos::Object::integer(0),
                          cos::Object::integer(50), cos::Object::integer(50)}));
    EXPECT_EQ((*pages)[1].inherited_value("Rotate")->as_integer(), 180);
    EXPECT_EQ((*pages)[2].inherited_value("Rotate")->as_integer(), 90);
    EXPECT_EQ(page_count(doc).value(), 4u);
}

TEST(CollectPages, NoPageTree) {
    auto doc = load_text(R"(%PDF-1.7
1 0 obj << /Type /Catalog /Pages << /Kids [] >> >> endobj
{{xref}}
trailer << /Size {{size}} /Root 1 0 R >>
{{startxref}})");
    EXPECT_EQ(collect_pages(doc).error(), OrganizeError::no_page_tree());
    EXPECT_EQ(page_count(cos::Document()).error(), OrganizeError::no_page_tree());
}

TEST(MovePageBlock, MovesSortedBlockAmongUnselectedPages) {
    const struct {
        std::vector<std::uint64_t> indices;
        std::uint64_t position;
        std::vector<int> order;
    } cases[] = {
        {{3, 1, 3}, 2, {0, 2, 1, 3, 4, 5}},
        {{0}, 99, {1, 2, 3, 4, 5, 0}},
        {{}, 0, {0, 1, 2, 3, 4, 5}},
        {{5, 4}, 0, {4, 5, 0, 1, 2, 3}},
    };
    for (const auto& c : cases) {
        auto doc = load_text(test::numbered_pages(6));
        ASSERT_TRUE(move_page_block(doc, c.indices, c.position));
        std::vector<std::uint32_t> expected;
        for (int i : c.order) expected.push_back(test::page_number(i));
        EXPECT_EQ(numbers(collect_pages(doc).value()), expected) << c.position;
    }
}

TEST(MovePageBlock, FlatTreeKeepsInheritedAttributesAndPeersAgree) {
    auto doc = load_text(test::numbered_pages(3));
    ASSERT_TRUE(move_page_block(doc, {2}, 0));
    const auto root = doc.get_object(2)->dict_of();
    EXPECT_EQ(root->get_integer("Count"), 3);
    for (const char* key : {"Resources", "MediaBox", "CropBox", "Rotate", "Parent"})
        EXPECT_FALSE(root->contains_key(key)) << key;
    const auto page = doc.get_object(test::page_number(2))->dict_of();
    EXPECT_TRUE(page->contains_key("MediaBox"));
    EXPECT_TRUE(page->contains_key("Resources"));
    EXPECT_EQ(page->get_reference("Parent"), (cos::ObjectId{2, 0}));

    const auto path = test::save_to(doc, "move");
    EXPECT_EQ(test::qpdf_problems(path), "");
    EXPECT_EQ(test::page_texts(path), (std::vector<std::string>{"Page 3", "Page 1", "Page 2"}));
}

TEST(MovePageBlock, RefusesMissingPageBeforeWriting) {
    auto doc = load_text(test::numbered_pages(5));
    const auto edited = doc.edited_objects().size();
    const auto done = move_page_block(doc, {1, 5}, 0);
    ASSERT_FALSE(done);
    EXPECT_EQ(done.error().message(), "page 6 does not exist");
    EXPECT_EQ(doc.edited_objects().size(), edited);
}

TEST(SetStoredEntry, ReplacesInPlaceKeepsStreamDataAndRefusesNonDictionaries) {
    auto doc = load_text(R"(%PDF-1.7
1 0 obj << /Type /Catalog /Names << /A 1 >> /Pages 2 0 R >> endobj
2 0 obj << /Type /Pages /Kids [] >> endobj
3 0 obj << /Length {{length}} >> stream
data
endstream
endobj
{{xref}}
trailer << /Size {{size}} /Root 1 0 R >>
{{startxref}})");
    ASSERT_TRUE(set_stored_entry(doc, {1, 0}, "Names", cos::Object::dictionary({})));
    const auto& entries = doc.get_object(1)->dict_of()->entries();
    EXPECT_EQ(entries[1].first, "Names");
    EXPECT_TRUE(entries[1].second.is_dictionary());

    ASSERT_TRUE(set_stored_entry(doc, {3, 0}, "Metadata", cos::Object::reference(9, 0)));
    const auto stream = doc.get_object(3);
    ASSERT_TRUE(stream->is_stream());
    EXPECT_EQ(stream->as_stream()->decoded_data_default().value(),
              (cos::Bytes{'d', 'a', 't', 'a'}));

    const auto next = doc.next_object_number();
    EXPECT_EQ(set_stored_entry(doc, {40, 0}, "X", cos::Object::null()).error().message(),
              "object 40 0 R is not a dictionary");
    EXPECT_EQ(doc.next_object_number(), next);
}

}  // namespace
}  // namespace kv::organize
