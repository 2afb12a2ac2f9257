#include "organize/field_renames.h"

#include <gtest/gtest.h>

#include "fixture.h"
#include "organize/registration.h"

namespace {

using namespace kv;
using namespace kv::organize;
using organize_test::load_objects;
using organize_test::text_of;

// A document whose form lists the given field objects (numbered from 10) and nothing else.
cos::Document form(const std::string& fields, const std::string& list) {
    return load_objects(R"(1 0 obj << /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [)" + list +
                        R"(] >> >> endobj
2 0 obj << /Type /Pages /Kids [] /Count 0 >> endobj
)" + fields);
}

std::vector<RenamedField> plan(const cos::Document& target_names, const cos::Document& imported,
                               std::vector<cos::ObjectId> roots) {
    FieldNameSet names;
    ObjectIdSet visited;
    const auto roots_of_target = collect_field_roots(target_names);
    EXPECT_TRUE(roots_of_target.has_value());
    if (roots_of_target) {
        for (auto root : *roots_of_target)
            collect_field_names(target_names, root, "", visited, 0, names);
    }
    std::vector<RenamedField> out;
    for (const FieldRename& r : plan_field_renames(imported, roots, names)) {
        out.push_back({r.old_full_name, r.new_full_name});
    }
    return out;
}

TEST(FieldRenames, PlansAgainstTakenNames) {
    using R = std::vector<RenamedField>;
    struct Case {
        const char* name;
        std::string target_fields, target_list, imported_fields;
        std::vector<cos::ObjectId> roots;
        R expected;
    };
    const Case cases[] = {
        {"taken",
         "10 0 obj << /T (Name) /FT /Tx >> endobj\n",
         "10 0 R",
         "20 0 obj << /T (Name) /FT /Tx >> endobj\n",
         {{20, 0}},
         R{{"Name", "Name-1"}}},
        {"next free number",
         "10 0 obj << /T (Name) >> endobj\n11 0 obj << /T (Name-1) >> endobj\n",
         "10 0 R 11 0 R",
         "20 0 obj << /T (Name) >> endobj\n",
         {{20, 0}},
         R{{"Name", "Name-2"}}},
        {"parent renamed, kid follows",
         "10 0 obj << /T (a) /Kids [11 0 R] >> endobj\n11 0 obj << /T (b) /Parent 10 0 R >> "
         "endobj\n",
         "10 0 R",
         "20 0 obj << /T (a) /Kids [21 0 R] >> endobj\n21 0 obj << /T (b) /Parent 20 0 R >> "
         "endobj\n",
         {{20, 0}},
         R{{"a", "a-1"}}},
        {"nameless parent",
         "10 0 obj << /Kids [11 0 R] >> endobj\n11 0 obj << /T (b) >> endobj\n",
         "10 0 R",
         "20 0 obj << /T (b) >> endobj\n",
         {{20, 0}},
         R{{"b", "b-1"}}},
        {"clash among imports",
         "",
         "",
         "20 0 obj << /T (x) >> endobj\n21 0 obj << /T (x) >> endobj\n",
         {{20, 0}, {21, 0}},
         R{{"x", "x-1"}}},
        {"no partial names",
         "10 0 obj << /T (Name) >> endobj\n",
         "10 0 R",
         "20 0 obj << /T /Name /Kids [21 0 R] >> endobj\n21 0 obj << /T () /Kids [22 0 R] >> "
         "endobj\n22 0 obj << /T (Name) >> endobj\n",
         {{20, 0}},
         R{{"Name", "Name-1"}}},
        {"walked once",
         "10 0 obj << /T (x) >> endobj\n",
         "10 0 R",
         "20 0 obj << /T (x) >> endobj\n",
         {{20, 0}, {20, 0}},
         R{{"x", "x-1"}}},
        {"kids cycle",
         "",
         "",
         "20 0 obj << /T (p) /Kids [21 0 R] >> endobj\n21 0 obj << /T (q) /Kids [20 0 R] >> "
         "endobj\n",
         {{20, 0}},
         R{}},
    };
    for (const Case& c : cases) {
        auto target = form(c.target_fields, c.target_list);
        auto imported = form(c.imported_fields, "");
        EXPECT_EQ(plan(target, imported, c.roots), c.expected) << c.name;
    }
}

TEST(FieldRenames, RenamingWritesTheNewPartialName) {
    auto target = form(
        "10 0 obj << /T (Total) /FT /Tx >> endobj\n"
        "20 0 obj << /FT /Tx /Ff 0 /T (Total) /V (3) >> endobj\n",
        "10 0 R");
    auto renamed = rename_imported_fields(target, {{20, 0}});
    ASSERT_TRUE(renamed);
    EXPECT_EQ(*renamed, (std::vector<RenamedField>{{"Total", "Total-1"}}));
    EXPECT_EQ(organize_test::object_text(target, 20), "<</FT /Tx/Ff 0/T (Total-1)/V (3)>>");
}

TEST(FieldRenames, PreviewRenamesLaterDocumentsAgainstEarlierOnes) {
    auto a = form("10 0 obj << /T (Total) >> endobj\n", "10 0 R");
    auto b = form("10 0 obj << /T (Total) >> endobj\n", "10 0 R");
    auto broken = load_objects("1 0 obj << /Type /Catalog >> endobj\n");
    auto c = form("10 0 obj << /T (Total) >> endobj\n", "10 0 R");
    const auto lists = preview_field_renames({&a, &b, &broken, &c});
    ASSERT_EQ(lists.size(), 4u);
    EXPECT_TRUE(lists[0].empty());
    EXPECT_EQ(lists[1], (std::vector<RenamedField>{{"Total", "Total-1"}}));
    EXPECT_TRUE(lists[2].empty());
    EXPECT_EQ(lists[3], (std::vector<RenamedField>{{"Total", "Total-2"}}));
}

TEST(Registration, ListsFieldsOnceAndMakesTheFormIndirect) {
    auto doc = load_objects(
        R"(1 0 obj << /Type /Catalog /Pages 2 0 R /AcroForm << /NeedAppearances true /Fields 3 0 R >> >> endobj
2 0 obj << /Type /Pages /Kids [] /Count 0 >> endobj
3 0 obj [4 0 R] endobj
)");
    ASSERT_TRUE(add_fields_to_acroform(doc, {{4, 0}, {5, 0}, {5, 0}}));
    const auto form = doc.get_object(1)->dict_of()->get_reference("AcroForm");
    ASSERT_TRUE(form);
    EXPECT_EQ(organize_test::object_text(doc, form->number),
              "<</NeedAppearances true/Fields [4 0 R 5 0 R]>>");

    auto bare = load_objects("1 0 obj << /Type /Catalog >> endobj\n");
    ASSERT_TRUE(register_copied_ocgs(bare, bare, {{{7, 0}, {8, 0}}}));
    EXPECT_EQ(text_of(*doc.get_object(1)->dict_of()->get("Type")), "/Catalog");
    EXPECT_EQ(text_of(*bare.get_object(1)->dict_of()->get("OCProperties")),
              "<</OCGs [8 0 R]/D <</ON [8 0 R]/OFF []/Order [8 0 R]>>>>");

    auto no_root = cos::Document();
    auto failed = add_fields_to_acroform(no_root, {{4, 0}});
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().message(), "the document has no page tree");
}

}  // namespace
