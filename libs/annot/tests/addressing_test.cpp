#include <gtest/gtest.h>

#include "annot/comment_dict.h"
#include "annot/page_annotations.h"
#include "annot/page_ids.h"
#include "annot/tests/doc_fixtures.h"

namespace kv::annot {
namespace {

using namespace kv::annot::testing;

std::string page_tree_result(std::string_view objects) {
    cos::Document doc =
        load_pdf(std::string("%PDF-1.7\n") + std::string(objects) +
                 "{{xref}}\ntrailer << /Size {{size}} /Root 1 0 R >>\n{{startxref}}");
    const auto ids = collect_page_ids(doc);
    if (!ids) return ids.error().message();
    std::string out;
    for (const auto& id : *ids) out += std::to_string(id.number) + ' ';
    return out;
}

TEST(CollectPageIds, WalksTheTreeOnceInDocumentOrder) {
    const std::pair<const char*, const char*> cases[] = {
        {"1 0 obj << /Pages 2 0 R >> endobj\n2 0 obj << /Type /Page >> endobj\n", "2 "},
        {"1 0 obj << /Pages 2 0 R >> endobj\n2 0 obj << /Kids [3 0 R 4 0 R] >> endobj\n"
         "3 0 obj << /Kids [5 0 R 6 0 R] >> endobj\n4 0 obj << >> endobj\n5 0 obj << >> endobj\n"
         "6 0 obj << >> endobj\n",
         "5 6 4 "},
        {"1 0 obj << /Pages 2 0 R >> endobj\n2 0 obj << /Kids [3 0 R 2 0 R 3 0 R 4 0 R] >> endobj\n"
         "3 0 obj << >> endobj\n4 0 obj << /Type /Page /Kids [5 0 R] >> endobj\n"
         "5 0 obj << >> endobj\n",
         "3 4 "},
        {"1 0 obj << /Pages 2 0 R >> endobj\n2 0 obj << /Type /Pages /Kids [] >> endobj\n", ""},
        {"1 0 obj << /Pages 2 0 R >> endobj\n2 0 obj << /Kids 3 0 R >> endobj\n"
         "3 0 obj [4 0 R 9 0 R 7] endobj\n4 0 obj << >> endobj\n",
         "4 "},
        {"1 0 obj << /Pages << /Kids [] >> >> endobj\n", "the document has no page tree"},
    };
    for (const auto& [objects, expected] : cases)
        EXPECT_EQ(page_tree_result(objects), expected) << objects;

    cos::Document no_root;
    EXPECT_EQ(collect_page_ids(no_root).error(), AnnotError::no_page_tree());
    cos::Document root_not_a_dictionary;
    const cos::ObjectId array = root_not_a_dictionary.add_object(cos::Object::array({}));
    root_not_a_dictionary.set_trailer_entry("Root", cos::Object::reference(array));
    EXPECT_EQ(collect_page_ids(root_not_a_dictionary).error(), AnnotError::no_page_tree());
}

TEST(PageAnnotations, ReadsDirectAndIndirectListsUnresolved) {
    cos::Document direct = three_pages("[10 0 R << /Subtype /Text >> null]");
    const auto list = page_annotations(direct, {3, 0});
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0], cos::Object::reference(10, 0));
    EXPECT_TRUE(list[1].is_dictionary());
    EXPECT_TRUE(list[2].is_null());

    cos::Document indirect = three_pages("8 0 R", "8 0 obj [10 0 R 11 0 R] endobj\n");
    EXPECT_EQ(page_annotations(indirect, {3, 0}).size(), 2u);
    cos::Document dangling = three_pages("9 0 R");
    EXPECT_TRUE(page_annotations(dangling, {3, 0}).empty());
    cos::Document odd = three_pages("<< /A 1 >>");
    EXPECT_TRUE(page_annotations(odd, {3, 0}).empty());
    EXPECT_TRUE(page_annotations(odd, {4, 0}).empty());
    EXPECT_TRUE(page_annotations(odd, {99, 0}).empty());
}

TEST(SetPageAnnotations, KeepsAnIndirectArrayIndirect) {
    cos::Document indirect = three_pages("8 0 R", "8 0 obj [10 0 R] endobj\n");
    ASSERT_TRUE(set_page_annotations(indirect, {3, 0}, {}));
    EXPECT_EQ(*indirect.get_object(8), cos::Object::array({}));
    EXPECT_EQ(dict_of(indirect, {3, 0}).get_reference("Annots"), cos::ObjectId(8, 0));

    cos::Document to_null = three_pages("8 0 R", "8 0 obj null endobj\n");
    ASSERT_TRUE(set_page_annotations(to_null, {3, 0}, {cos::Object::reference(10, 0)}));
    EXPECT_EQ(*dict_of(to_null, {3, 0}).get("Annots"),
              cos::Object::array({cos::Object::reference(10, 0)}));
    ASSERT_TRUE(set_page_annotations(to_null, {3, 0}, {}));
    EXPECT_FALSE(dict_of(to_null, {3, 0}).contains_key("Annots"));

    cos::Document not_a_page = three_pages("", "8 0 obj [1 2] endobj\n");
    EXPECT_EQ(set_page_annotations(not_a_page, {8, 0}, {}).error().message(),
              "object 8 0 R is not a dictionary");
}

TEST(LocateAnnotation, ChecksPageThenPositionThenEntry) {
    cos::Document doc =
        three_pages("[10 0 R << /Type /Annot /Subtype /Square >> 11 0 R 12 0 R 9 0 R 7]",
                    "10 0 obj << /Subtype /Link >> endobj\n"
                    "11 0 obj << /Subtype /Text /Length 0 >> stream\n\nendstream endobj\n"
                    "12 0 obj [1 2] endobj\n");
    EXPECT_EQ(locate_annotation(doc, 0, 0), (CommentIds{{3, 0}, {10, 0}}));
    EXPECT_EQ(locate_annotation(doc, 0, 2), (CommentIds{{3, 0}, {11, 0}}));
    const std::tuple<std::uint64_t, std::uint64_t, std::string> refusals[] = {
        {3, 99, "page 4 does not exist"},          {0, 6, "there is no comment 6 on page 0"},
        {0, 3, "there is no comment 3 on page 0"}, {0, 4, "there is no comment 4 on page 0"},
        {0, 5, "there is no comment 5 on page 0"}, {1, 0, "there is no comment 0 on page 1"},
    };
    for (const auto& [page, comment, message] : refusals) {
        EXPECT_EQ(locate_annotation(doc, page, comment).error().message(), message);
    }
}

TEST(LocateAnnotation, PromotesAnInlineCommentToAnObject) {
    cos::Document doc = three_pages("[10 0 R << /Type /Annot /Subtype /Square >> 11 0 R]");
    const std::uint32_t next = doc.next_object_number();
    const auto ids = locate_annotation(doc, 0, 1);
    ASSERT_TRUE(ids);
    EXPECT_EQ(ids->annotation, cos::ObjectId(next, 0));
    EXPECT_EQ(dict_of(doc, ids->annotation).get_name("Subtype"), "Square");
    const auto list = page_annotations(doc, {3, 0});
    EXPECT_EQ(list, (std::vector<cos::Object>{cos::Object::reference(10, 0),
                                              cos::Object::reference(next, 0),
                                              cos::Object::reference(11, 0)}));
    EXPECT_EQ(locate_annotation(doc, 0, 1), ids);
    EXPECT_EQ(doc.next_object_number(), next + 1);

    cos::Document indirect = three_pages("8 0 R", "8 0 obj [<< /Subtype /Text >>] endobj\n");
    const cos::Dictionary page_before = dict_of(indirect, {3, 0});
    ASSERT_TRUE(locate_annotation(indirect, 0, 0));
    EXPECT_EQ(dict_of(indirect, {3, 0}), page_before);
    EXPECT_TRUE((*indirect.get_object(8)->as_array())[0].is_reference());
}

TEST(ModifiedDate, WrittenByteForByteOnlyWithADate) {
    cos::Dictionary d;
    d.set("M", cos::Object(cos::PdfString::literal("old")));
    set_modified_date(d, {"name", std::nullopt});
    EXPECT_EQ(d.get("M")->as_string()->view(), "old");
    set_modified_date(d, {"", std::string("")});
    EXPECT_EQ(d.get("M")->as_string()->view(), "");
    set_modified_date(d, {"", std::string("D:20260101120000Z\xc3\xa9")});
    EXPECT_EQ(d.get("M")->as_string()->view(), "D:20260101120000Z\xc3\xa9");
    EXPECT_FALSE(d.get("M")->as_string()->hex);
}

TEST(NewAnnotationDictionary, CommonKeysInTheirFixedOrder) {
    const cos::Dictionary bare =
        new_annotation_dictionary("Square", 10, 20, 5, 8, {3, 0}, "", "", {});
    EXPECT_EQ(keys_of(bare),
              (std::vector<std::string>{"Type", "Subtype", "Rect", "Contents", "P", "F"}));
    EXPECT_EQ(*bare.get("Rect"), real_array({10, 20, 5, 8}));
    EXPECT_EQ(bare.get("Contents")->as_string()->view(), "");

    const cos::Dictionary full = new_annotation_dictionary(
        "Text", 0, 0, 1, 1, {3, 0}, "line\nbreak", "Zo\xc3\xab", {"id-1", std::string("D:2026")});
    EXPECT_EQ(keys_of(full), (std::vector<std::string>{"Type", "Subtype", "Rect", "Contents", "T",
                                                       "M", "CreationDate", "NM", "P", "F"}));
    EXPECT_EQ(full.get("Contents")->as_string()->view(), "line\nbreak");
    EXPECT_TRUE(full.get("T")->as_string()->view().starts_with("\xfe\xff"));
    EXPECT_EQ(*full.get("M"), *full.get("CreationDate"));
    EXPECT_EQ(*full.get("F"), cos::Object::integer(4));
}

TEST(DestinationPageIndex, FollowsThePageIdsOrANumber) {
    cos::Document doc = three_pages("", "8 0 obj [4 0 R /Fit] endobj\n");
    const std::vector<cos::ObjectId> pages{{3, 0}, {4, 0}, {5, 0}};
    EXPECT_EQ(destination_page_index(doc, pages, cos::Object::reference(8, 0)), 1u);
    EXPECT_EQ(destination_page_index(doc, pages, cos::Object::array({cos::Object::integer(7)})),
              7u);
    EXPECT_EQ(destination_page_index(doc, pages, cos::Object::array({cos::Object::integer(-1)})),
              std::nullopt);
    EXPECT_EQ(destination_page_index(doc, pages, cos::Object::array({})), std::nullopt);
    EXPECT_EQ(
        destination_page_index(doc, pages, cos::Object::array({cos::Object::reference(4, 1)})),
        std::nullopt);
    EXPECT_EQ(destination_page_index(doc, pages, cos::Object::name("Chapter")), std::nullopt);
}

}  // namespace
}  // namespace kv::annot
