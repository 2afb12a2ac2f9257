#include "organize/page_operations.h"

#include <gtest/gtest.h>

#include "organize/page_labels.h"
#include "organize/pages.h"
#include "organize/tests/fixtures.h"

namespace kv::organize {
namespace {

std::vector<std::uint32_t> page_numbers(const cos::Document& doc) {
    std::vector<std::uint32_t> out;
    const auto pages = collect_pages(doc);
    if (!pages) return out;
    for (const PageItem& page : *pages) out.push_back(page.id.number);
    return out;
}

const cos::Dictionary& object_dict(const cos::Document& doc, std::uint32_t number,
                                   cos::SharedObject& holder) {
    holder = doc.get_object(number);
    static const cos::Dictionary empty;
    return holder->dict_of() ? *holder->dict_of() : empty;
}

// Three pages (objects 10, 12, 14) with links, bookmarks, named
// destinations, a form, labels, a structure tree and an article thread that
// all lead to the second page.
std::string linked_document() {
    return test::numbered_pages(
        3,
        "/Outlines 30 0 R /OpenAction [12 0 R /Fit] /Dests << /old [12 0 R /Fit] /keep [10 0 R "
        "/Fit] >>"
        " /Names << /Dests 40 0 R >> /AcroForm << /Fields [50 0 R 53 0 R] >>"
        " /PageLabels << /Nums [0 << /S /r >> 2 << /S /D /P (A-) >>] >>"
        " /StructTreeRoot 60 0 R /Threads [70 0 R]",
        R"(30 0 obj << /First 31 0 R /Last 33 0 R >> endobj
31 0 obj << /Title (one) /Parent 30 0 R /Next 32 0 R /Dest [10 0 R /Fit] >> endobj
32 0 obj << /Title (two) /Parent 30 0 R /Prev 31 0 R /Next 33 0 R /A << /S /GoTo /D (named) >> >> endobj
33 0 obj << /Title (three) /Parent 30 0 R /Prev 32 0 R /A << /S /URI /URI (http://x) >> >> endobj
40 0 obj << /Names [(named) [12 0 R /XYZ 0 0 0] (stay) [14 0 R /Fit] (odd)] >> endobj
41 0 obj << /Type /Annot /Subtype /Link /Rect [0 0 9 9] /Dest /old >> endobj
42 0 obj << /Type /Annot /Subtype /Widget /FT /Btn /T (go) /Rect [0 0 9 9] /A << /S /GoTo /D [12 0 R /Fit] >>
  /AA << /E << /S /GoTo /D [12 0 R /Fit] >> /X << /S /JavaScript /JS (1) /Next [<< /S /GoTo /D (named) >> << /S /GoTo /D [14 0 R /Fit] >>] >> >> >> endobj
43 0 obj << /Type /Annot /Subtype /Link /Rect [0 0 9 9] /A << /S /GoTo /D [12 0 R /Fit] /Next << /S /URI /URI (http://y) >> >> >> endobj
50 0 obj << /FT /Btn /T (radio) /Kids [51 0 R 52 0 R] >> endobj
51 0 obj << /Type /Annot /Subtype /Widget /Parent 50 0 R /Rect [0 0 9 9] >> endobj
52 0 obj << /Type /Annot /Subtype /Widget /Parent 50 0 R /Rect [0 0 9 9] >> endobj
53 0 obj << /FT /Tx /T (text) /Kids [54 0 R 55 0 R] >> endobj
54 0 obj << /Type /Annot /Subtype /Widget /Parent 53 0 R /Rect [0 0 9 9] >> endobj
55 0 obj << /Type /Annot /Subtype /Widget /Parent 53 0 R /Rect [0 0 9 9] >> endobj
60 0 obj << /Type /StructTreeRoot /K [61 0 R] >> endobj
61 0 obj << /S /Document /K [62 0 R 63 0 R] >> endobj
62 0 obj << /S /P /Pg 12 0 R /K [0 1] >> endobj
63 0 obj << /S /P /Pg 10 0 R /K [0 << /Type /MCR /Pg 12 0 R /MCID 2 >> << /Type /OBJR /Obj 41 0 R >>] >> endobj
70 0 obj << /Type /Thread /F 71 0 R >> endobj
71 0 obj << /Type /Bead /T 70 0 R /P 10 0 R /N 72 0 R /V 73 0 R /R [0 0 1 1] >> endobj
72 0 obj << /Type /Bead /P 12 0 R /N 73 0 R /V 71 0 R /R [0 0 1 1] >> endobj
73 0 obj << /Type /Bead /P 14 0 R /N 71 0 R /V 72 0 R /R [0 0 1 1] >> endobj
)");
}

// numbered_pages gives each page only /Contents; these tests hang annotations
// on pages by rewriting them.
void set_annots(cos::Document& doc, std::uint32_t page, cos::Array annots) {
    cos::Object object = *doc.get_object(page);
    object.as_dictionary_mut()->set("Annots", cos::Object::array(std::move(annots)));
    doc.set_object(page, 0, std::move(object));
}

cos::Document linked() {
    auto doc = test::load_text(linked_document());
    // Page 1: two links, a widget with actions and an inline link; page 2:
    // one radio widget and one text widget; page 3: the other radio widget.
    cos::Dictionary inline_link;
    inline_link.set("Subtype", cos::Object::name("Link"));
    inline_link.set("Rect", cos::Object::array({}));
    inline_link.set("Dest", cos::Object::array({cos::Object::reference(12, 0)}));
    set_annots(doc, 10,
               {cos::Object::reference(41, 0), cos::Object::reference(42, 0),
                cos::Object::reference(43, 0), cos::Object::dictionary(inline_link),
                cos::Object::reference(55, 0)});
    set_annots(doc, 12, {cos::Object::reference(51, 0), cos::Object::reference(54, 0)});
    set_annots(doc, 14, {cos::Object::reference(52, 0)});
    return doc;
}

TEST(DeletePages, RepairsEveryTargetOfTheRemovedPage) {
    auto doc = linked();
    ASSERT_TRUE(delete_pages(doc, {1, 1, 1}));
    EXPECT_EQ(page_numbers(doc), (std::vector<std::uint32_t>{10, 14}));
    EXPECT_TRUE(doc.get_object(12)->is_null());
    cos::SharedObject held;

    const auto& catalog = object_dict(doc, 1, held);
    EXPECT_FALSE(catalog.contains_key("OpenAction"));
    const auto& dests = *catalog.get("Dests")->as_dictionary();
    EXPECT_FALSE(dests.contains_key("old"));
    EXPECT_TRUE(dests.contains_key("keep"));
    // The name tree keeps the other pair and the odd element.
    EXPECT_EQ(object_dict(doc, 40, held).get("Names")->as_array()->size(), 3u);
    // Bookmarks stay; the one to the removed name loses its action.
    EXPECT_TRUE(object_dict(doc, 31, held).contains_key("Dest"));
    EXPECT_FALSE(object_dict(doc, 32, held).contains_key("A"));
    EXPECT_TRUE(object_dict(doc, 33, held).contains_key("A"));
    // Links by name, widget actions, /AA triggers and /Next chains.
    EXPECT_FALSE(object_dict(doc, 41, held).contains_key("Dest"));
    const auto& widget = object_dict(doc, 42, held);
    EXPECT_FALSE(widget.contains_key("A"));
    const auto& aa = *widget.get("AA")->as_dictionary();
    EXPECT_FALSE(aa.contains_key("E"));
    EXPECT_EQ(aa.get("X")->as_dictionary()->get("Next")->as_array()->size(), 1u);
    EXPECT_EQ(object_dict(doc, 43, held).get("A")->as_dictionary()->get_name("S"), "URI");
    const auto& page = object_dict(doc, 10, held);
    EXPECT_FALSE(page.get("Annots")->as_array()->at(3).as_dictionary()->contains_key("Dest"));
}

TEST(DeletePages, UnlinksWidgetsShiftsLabelsAndDropsStructureAndBeads) {
    auto doc = linked();
    ASSERT_TRUE(delete_pages(doc, {1, 2}));
    cos::SharedObject held;
    // Both radio widgets went, so the radio field left /Fields; the text field
    // keeps its widget on page 1.
    const auto& form = *object_dict(doc, 1, held).get("AcroForm")->as_dictionary();
    EXPECT_EQ(*form.get("Fields")->as_array(), (cos::Array{cos::Object::reference(53, 0)}));
    EXPECT_EQ(*object_dict(doc, 50, held).get("Kids")->as_array(), cos::Array{});
    EXPECT_EQ(*object_dict(doc, 53, held).get("Kids")->as_array(),
              (cos::Array{cos::Object::reference(55, 0)}));
    // The element on the removed page loses its page and numbers; the mixed
    // one keeps its own content and object reference.
    EXPECT_FALSE(object_dict(doc, 62, held).contains_key("Pg"));
    EXPECT_FALSE(object_dict(doc, 62, held).contains_key("K"));
    EXPECT_EQ(object_dict(doc, 63, held).get("K")->as_array()->size(), 2u);
    // One bead is left, linked to itself.
    const auto& bead = object_dict(doc, 71, held);
    EXPECT_EQ(bead.get_reference("N"), (cos::ObjectId{71, 0}));
    EXPECT_EQ(bead.get_reference("V"), (cos::ObjectId{71, 0}));
    EXPECT_EQ(read_page_labels(doc).value(),
              (std::vector<LabelRange>{{"", 0, 1, LabelStyle::LowerRoman}}));
}

TEST(DeletePages, LabelsStayWithTheirPages) {
    auto doc = linked();
    // Deleting the first roman page: the second becomes page 0 and keeps "ii".
    ASSERT_TRUE(delete_pages(doc, {0}));
    EXPECT_EQ(read_page_labels(doc).value(),
              (std::vector<LabelRange>{{"", 0, 2, LabelStyle::LowerRoman},
                                       {"A-", 1, 1, LabelStyle::Decimal}}));
}

TEST(DeletePages, UnchangedLabelsAreNotRewritten) {
    auto doc = test::load_text(test::numbered_pages(3, "/PageLabels << /Nums [0 << /S /r >>] >>"));
    ASSERT_TRUE(delete_pages(doc, {2}));
    EXPECT_FALSE(doc.edited_objects().contains(1));
}

TEST(DeletePages, RefusalsChangeNothing) {
    auto doc = linked();
    const auto edited = doc.edited_objects().size();
    EXPECT_EQ(delete_pages(doc, {0, 1, 2}).error().message(),
              "a document must keep at least one page");
    EXPECT_EQ(delete_pages(doc, {5}).error().message(), "page 6 does not exist");
    EXPECT_EQ(doc.edited_objects().size(), edited);
}

TEST(DeletePages, PeersSeeACleanFile) {
    auto doc = linked();
    ASSERT_TRUE(delete_pages(doc, {0}));
    const auto path = test::save_to(doc, "delete");
    EXPECT_EQ(test::qpdf_problems(path), "");
    EXPECT_EQ(test::page_texts(path), (std::vector<std::string>{"Page 2", "Page 3"}));
}

TEST(RotatePages, AddsQuarterTurnsToTheRotationInForce) {
    const struct {
        std::vector<std::uint64_t> pages;
        std::int64_t degrees;
        std::int64_t expected;
    } cases[] = {
        {{0}, -90, 270},
        {{0, 0}, 90, 180},
        {{0}, 450, 90},
    };
    for (const auto& c : cases) {
        auto doc = test::load_text(test::numbered_pages(1));
        ASSERT_TRUE(rotate_pages(doc, c.pages, c.degrees));
        EXPECT_EQ(page_rotation(doc, 0).value(), c.expected) << c.degrees;
    }
    auto doc = test::load_text(test::numbered_pages(2));
    EXPECT_EQ(rotate_pages(doc, {7}, 45).error().message(),
              "rotation must be a multiple of 90 degrees");
    ASSERT_TRUE(rotate_pages(doc, {1}, 90));
    const auto path = test::save_to(doc, "rotate");
    EXPECT_EQ(test::qpdf_problems(path), "");
    EXPECT_EQ(test::page_rotations(path), (std::vector<int>{0, 90}));
}

TEST(InsertBlankPage, AppendsPastTheEndAndShiftsLabels) {
    auto doc = linked();
    const auto id = insert_blank_page(doc, 1, 612, 792);
    ASSERT_TRUE(id);
    EXPECT_EQ(page_numbers(doc), (std::vector<std::uint32_t>{10, id->number, 12, 14}));
    EXPECT_EQ(read_page_labels(doc).value(),
              (std::vector<LabelRange>{{"", 0, 1, LabelStyle::LowerRoman},
                                       {"A-", 3, 1, LabelStyle::Decimal}}));
    const auto end = insert_blank_page(doc, 99, 100, 200);
    ASSERT_TRUE(end);
    EXPECT_EQ(page_numbers(doc).back(), end->number);
    const auto path = test::save_to(doc, "blank");
    EXPECT_EQ(test::qpdf_problems(path), "");
    EXPECT_EQ(test::qpdf_page_count(path), 5u);
}

}  // namespace
}  // namespace kv::organize

namespace kv::organize {
namespace {

TEST(DuplicatePages, CopiesGoAfterTheLastListedPageInPageOrder) {
    auto doc = test::load_text(test::numbered_pages(6));
    ASSERT_TRUE(duplicate_pages(doc, {4, 1, 4}));
    const auto path = test::save_to(doc, "duplicate");
    EXPECT_EQ(test::qpdf_problems(path), "");
    EXPECT_EQ(test::page_texts(path),
              (std::vector<std::string>{"Page 1", "Page 2", "Page 3", "Page 4", "Page 5", "Page 2",
                                        "Page 5", "Page 6"}));
    EXPECT_EQ(duplicate_pages(doc, {8}).error().message(), "page 9 does not exist");
}

TEST(ReplacePages, KeepsPageObjectsAndTheirLinks) {
    auto doc = linked();
    auto other = test::load_text(test::numbered_pages(3));
    EXPECT_EQ(replace_pages(doc, {0, 1}, other, {0, 1, 2}).error().message(),
              "3 pages can't replace 2");
    EXPECT_EQ(replace_pages(doc, {}, other, {}).error().message(), "0 pages can't replace 0");
    // Give the target page a crop box the source page lacks.
    cos::Object page = *doc.get_object(12);
    page.as_dictionary_mut()->set("CropBox", cos::Object::array({}));
    doc.set_object(12, 0, std::move(page));

    ASSERT_TRUE(replace_pages(doc, {1}, other, {2}));
    EXPECT_EQ(page_numbers(doc), (std::vector<std::uint32_t>{10, 12, 14}));
    cos::SharedObject held;
    const auto& replaced = object_dict(doc, 12, held);
    EXPECT_FALSE(replaced.contains_key("CropBox"));
    EXPECT_TRUE(replaced.contains_key("MediaBox"));
    EXPECT_EQ(replaced.get("Annots")->as_array()->size(), 2u);
    // The open action and named destination to the page are still there.
    EXPECT_TRUE(object_dict(doc, 1, held).contains_key("OpenAction"));
    const auto path = test::save_to(doc, "replace");
    EXPECT_EQ(test::qpdf_problems(path), "");
    EXPECT_EQ(test::page_texts(path), (std::vector<std::string>{"Page 1", "Page 3", "Page 3"}));
}

}  // namespace
}  // namespace kv::organize
