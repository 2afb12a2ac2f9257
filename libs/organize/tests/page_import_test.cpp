#include "organize/page_import.h"

#include <gtest/gtest.h>

#include "fixture.h"
#include "fixtures.h"
#include "organize/pages.h"
#include "organize/registration.h"

namespace {

using namespace kv;
using namespace kv::organize;
using organize_test::load_objects;
using organize_test::object_text;
using organize_test::text_of;

const cos::Dictionary& dict(const cos::Document& doc, cos::ObjectId id) {
    static const cos::Dictionary empty;
    const cos::Dictionary* d = doc.get_object(id.number)->dict_of();
    return d ? *d : empty;
}

std::vector<std::string> full_field_names(const cos::Document& doc) {
    std::vector<std::string> names;
    auto roots = collect_field_roots(doc);
    FieldNameSet set;
    ObjectIdSet visited;
    for (auto id : *roots) collect_field_names(doc, id, "", visited, 0, set);
    names.assign(set.begin(), set.end());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(ImportPages, InsertsABlockAtThePositionAndKeepsTheText) {
    auto target = test::load_text(test::numbered_pages(2));
    auto source = test::load_text(test::numbered_pages(3));
    auto result = import_pages(target, source, {2, 0}, 1, FieldRenaming::Rename);
    ASSERT_TRUE(result) << result.error().message();
    EXPECT_EQ(result->new_pages.size(), 2u);
    const auto path = test::save_to(target, "import-block");
    EXPECT_EQ(test::qpdf_problems(path), "");
    EXPECT_EQ(test::page_texts(path),
              (std::vector<std::string>{"Page 1", "Page 3", "Page 1", "Page 2"}));
    // The copy carries the media box it inherited in the source.
    EXPECT_EQ(text_of(*dict(target, result->new_pages[0]).get("MediaBox")), "[0 0 300 300]");

    auto past_end = import_pages(target, source, {0}, 99, FieldRenaming::Rename);
    ASSERT_TRUE(past_end);
    EXPECT_EQ(test::page_texts(test::save_to(target, "import-end")).back(), "Page 1");
}

TEST(ImportPages, RefusesAMissingPageBeforeWriting) {
    auto target = test::load_text(test::numbered_pages(1));
    auto source = test::load_text(test::numbered_pages(3));
    auto result = import_pages(target, source, {0, 3}, 0, FieldRenaming::Rename);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().message(), "page 4 does not exist");
    EXPECT_TRUE(target.edited_objects().empty());
}

constexpr const char* kLinkedSource =
    R"(1 0 obj << /Type /Catalog /Pages 2 0 R /Dests << /there [4 0 R /Fit] >> >> endobj
2 0 obj << /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 /Resources << /Font << /F1 9 0 R >> >> >> endobj
3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources << /XObject << /X 8 0 R >> >> /Annots [6 0 R 7 0 R << /Subtype /Link /Rect [0 0 5 5] /Dest /there >>] /StructParents 3 /Thumb 8 0 R >> endobj
4 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >> endobj
5 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >> endobj
6 0 obj << /Type /Annot /Subtype /Link /Rect [0 0 10 10] /Dest [4 0 R /XYZ 0 0 0] /P 3 0 R /StructParent 1 >> endobj
7 0 obj << /Type /Annot /Subtype /Link /Rect [0 0 10 10] /A << /S /GoTo /D [5 0 R /Fit] >> >> endobj
8 0 obj << /Type /XObject /Subtype /Form /BBox [0 0 1 1] /Length 0 >> stream

endstream endobj
9 0 obj << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> endobj
)";

TEST(ImportPages, RetargetsLinksToCopiedPagesAndDropsTheOthers) {
    auto source = load_objects(kLinkedSource);
    auto target = cos::Document::create();
    auto result = import_pages(target, source, {0, 1}, 0, FieldRenaming::Skip);
    ASSERT_TRUE(result) << result.error().message();
    const cos::ObjectId first = result->new_pages[0];
    const cos::ObjectId second = result->new_pages[1];
    const cos::Dictionary& page = dict(target, first);
    EXPECT_FALSE(page.contains_key("StructParents") || page.contains_key("Thumb"));
    // Resources: the page's own XObject plus the Font inherited from the root.
    const auto resources = page.get("Resources")->as_dictionary();
    ASSERT_NE(resources, nullptr);
    EXPECT_TRUE(resources->contains_key("XObject") && resources->contains_key("Font"));

    const cos::Array& annots = *page.get("Annots")->as_array();
    ASSERT_EQ(annots.size(), 3u);
    const cos::Dictionary& to_copied = dict(target, *annots[0].as_reference());
    EXPECT_EQ(text_of(*to_copied.get("Dest")),
              text_of(cos::Object::array({cos::Object::reference(second), cos::Object::name("XYZ"),
                                          cos::Object::integer(0), cos::Object::integer(0),
                                          cos::Object::integer(0)})));
    EXPECT_EQ(to_copied.get_reference("P"), first);
    EXPECT_FALSE(to_copied.contains_key("StructParent"));
    // The go-to action names a page that was not copied: it is dropped.
    EXPECT_FALSE(dict(target, *annots[1].as_reference()).contains_key("A"));
    // The named destination resolves to the copied second page.
    const cos::Dictionary& named = dict(target, *annots[2].as_reference());
    EXPECT_EQ(named.get("Dest")->as_array()->front().as_reference(), second);

    const auto path = test::save_to(target, "import-links");
    EXPECT_EQ(test::qpdf_problems(path), "");
}

constexpr const char* kFormSource =
    R"(1 0 obj << /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R] /DR << /Font << /Helv 6 0 R /ZaDb 9 0 R >> >> /DA (/Helv 0 Tf 0 g) >> /OCProperties << /OCGs [7 0 R 8 0 R] /D << /OFF [8 0 R] >> >> >> endobj
2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj
3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Annots [5 0 R] /Resources << /Properties << /A 7 0 R /B 8 0 R >> >> >> endobj
4 0 obj << /FT /Tx /T (Name) /Kids [5 0 R] /DA (/Helv 9 Tf 0 g) >> endobj
5 0 obj << /Type /Annot /Subtype /Widget /Rect [0 0 50 20] /Parent 4 0 R >> endobj
6 0 obj << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> endobj
7 0 obj << /Type /OCG /Name (On) >> endobj
8 0 obj << /Type /OCG /Name (Off) >> endobj
9 0 obj << /Type /Font /Subtype /Type1 /BaseFont /ZapfDingbats >> endobj
)";

constexpr const char* kFormTarget =
    R"(1 0 obj << /Type /Catalog /Pages 2 0 R /AcroForm 7 0 R >> endobj
2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj
3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Annots [5 0 R] >> endobj
4 0 obj << /FT /Tx /T (Name) /Kids [5 0 R] >> endobj
5 0 obj << /Type /Annot /Subtype /Widget /Rect [0 0 50 20] /Parent 4 0 R >> endobj
6 0 obj << /Type /Font /Subtype /Type1 /BaseFont /Courier >> endobj
7 0 obj << /Fields [4 0 R] /DR << /Font << /Helv 6 0 R >> >> /DA (/Helv 0 Tf 0 g) >> endobj
)";

TEST(ImportPages, RenamesClashingFieldsAndKeepsTheirFonts) {
    auto target = load_objects(kFormTarget);
    auto source = load_objects(kFormSource);
    auto result = import_pages(target, source, {0}, 1, FieldRenaming::Rename);
    ASSERT_TRUE(result) << result.error().message();
    EXPECT_EQ(result->field_renames, (std::vector<RenamedField>{{"Name", "Name-1"}}));
    EXPECT_EQ(full_field_names(target), (std::vector<std::string>{"Name", "Name-1"}));

    const cos::Dictionary& form = dict(target, {7, 0});
    EXPECT_EQ(form.get("Fields")->as_array()->size(), 2u);
    // The imported Helvetica cannot take the name the target gives Courier.
    const cos::Dictionary& fonts = *form.get("DR")->as_dictionary()->get("Font")->as_dictionary();
    ASSERT_TRUE(fonts.contains_key("Helv_1"));
    // A font no imported field uses stays behind.
    EXPECT_FALSE(fonts.contains_key("ZaDb"));
    EXPECT_EQ(dict(target, *fonts.get("Helv_1")->as_reference()).get_name("BaseFont"),
              std::string_view("Helvetica"));
    const cos::ObjectId field = *form.get("Fields")->as_array()->back().as_reference();
    EXPECT_EQ(text_of(*dict(target, field).get("DA")), "(/Helv_1 9 Tf 0 g)");

    // Optional content: the group that was off stays off.
    const cos::Dictionary& catalog = dict(target, {1, 0});
    const cos::Dictionary& config =
        *catalog.get("OCProperties")->as_dictionary()->get("D")->as_dictionary();
    EXPECT_EQ(config.get("ON")->as_array()->size(), 1u);
    ASSERT_EQ(config.get("OFF")->as_array()->size(), 1u);
    EXPECT_EQ(dict(target, *config.get("OFF")->as_array()->front().as_reference())
                  .get("Name")
                  ->as_string()
                  ->view(),
              "Off");
    EXPECT_EQ(config.get("Order")->as_array()->size(), 2u);
    EXPECT_EQ(test::qpdf_problems(test::save_to(target, "import-form")), "");
}

TEST(ImportPages, ARepeatedPageGetsItsOwnAnnotationsAndSharesItsField) {
    auto source = load_objects(kFormSource);
    auto target = cos::Document::create();
    auto result = import_pages(target, source, {0, 0}, 0, FieldRenaming::Skip);
    ASSERT_TRUE(result) << result.error().message();
    ASSERT_EQ(result->new_pages.size(), 2u);
    EXPECT_NE(result->new_pages[0], result->new_pages[1]);
    const auto widget = [&](cos::ObjectId page) {
        return *dict(target, page).get("Annots")->as_array()->front().as_reference();
    };
    EXPECT_NE(widget(result->new_pages[0]), widget(result->new_pages[1]));
    EXPECT_EQ(dict(target, widget(result->new_pages[1])).get_reference("P"), result->new_pages[1]);
    const auto field = dict(target, widget(result->new_pages[0])).get_reference("Parent");
    ASSERT_TRUE(field);
    EXPECT_EQ(dict(target, widget(result->new_pages[1])).get_reference("Parent"), field);
    EXPECT_EQ(dict(target, *field).get("Kids")->as_array()->size(), 2u);
    EXPECT_EQ(full_field_names(target), std::vector<std::string>{"Name"});
    EXPECT_EQ(test::qpdf_problems(test::save_to(target, "import-repeat")), "");
}

}  // namespace

namespace {

TEST(ImportPages, OddPagesAndInheritance) {
    // Page 3: /Annots not an array; 4 is no dictionary, so no page; page 5: no resources of
    // its own under ancestors that define different ones; node 7's /Parent loops back to 6.
    auto source = load_objects(R"(1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj
2 0 obj << /Type /Pages /Kids [6 0 R] /Count 3 /Resources << /Font << /F1 8 0 R >> /ColorSpace << /C 9 0 R >> >> >> endobj
6 0 obj << /Type /Pages /Parent 7 0 R /Kids [3 0 R 4 0 R 5 0 R] /Count 3 /MediaBox [0 0 50 50] /Resources << /Font << /F2 8 0 R >> >> >> endobj
7 0 obj << /Type /Pages /Parent 6 0 R /Resources << /XObject << >> >> >> endobj
3 0 obj << /Type /Page /Parent 6 0 R /Annots 5 >> endobj
4 0 obj 12 endobj
5 0 obj << /Type /Page /Parent 6 0 R /PieceInfo << >> >> endobj
8 0 obj << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> endobj
9 0 obj [/ICCBased 10 0 R] endobj
10 0 obj << /N 1 /Length 0 >> stream

endstream endobj
)");
    auto target = cos::Document::create();
    auto result = import_pages(target, source, {0, 1}, 0, FieldRenaming::Skip);
    ASSERT_TRUE(result) << result.error().message();
    const cos::Dictionary& first = dict(target, result->new_pages[0]);
    EXPECT_EQ(text_of(*first.get("Annots")), "[]");
    const cos::Dictionary& third = dict(target, result->new_pages[1]);
    EXPECT_FALSE(third.contains_key("PieceInfo"));
    // The loop through node 7 ends the walk up: only node 6's resources reach the page.
    const auto merged = target.resolve_dict(*third.get("Resources"));
    ASSERT_TRUE(merged);
    EXPECT_TRUE(merged->contains_key("Font"));
    EXPECT_EQ(text_of(*third.get("MediaBox")), "[0 0 50 50]");

    auto none = import_pages(target, source, {}, 0, FieldRenaming::Skip);
    ASSERT_TRUE(none);
    EXPECT_EQ(page_count(target), 2u);
    EXPECT_EQ(test::qpdf_problems(test::save_to(target, "import-odd")), "");
}

}  // namespace
