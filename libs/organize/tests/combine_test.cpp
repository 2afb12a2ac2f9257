#include "organize/combine.h"

#include <gtest/gtest.h>

#include "fixture.h"
#include "fixtures.h"
#include "organize/document_info.h"
#include "organize/embedded_files.h"
#include "organize/outline_editor.h"

namespace {

using namespace kv;
using namespace kv::organize;
using organize_test::text_of;

// Three pages; bookmarks One (open) > Two (open) > Deep, Gone (to page 3) and Web (a link);
// one embedded file.
std::string source_a() {
    return test::numbered_pages(
        3,
        "/Outlines 100 0 R /Names << /EmbeddedFiles << /Names [(report.xml) 110 0 R] >> >> "
        "/AcroForm << /Fields [120 0 R] >>",
        R"(100 0 obj << /Type /Outlines /First 101 0 R /Last 104 0 R /Count 3 >> endobj
101 0 obj << /Title (One) /Parent 100 0 R /Next 103 0 R /First 102 0 R /Last 102 0 R /Count 1 /Dest [10 0 R /Fit] >> endobj
102 0 obj << /Title (Two) /Parent 101 0 R /First 105 0 R /Last 105 0 R /Count 1 /A << /S /GoTo /D [12 0 R /XYZ 0 0 0] >> >> endobj
103 0 obj << /Title (Gone) /Parent 100 0 R /Prev 101 0 R /Next 104 0 R /Dest [14 0 R /Fit] >> endobj
104 0 obj << /Title (Web) /Parent 100 0 R /Prev 103 0 R /A << /S /URI /URI (http://example.com/) >> >> endobj
105 0 obj << /Title (Deep) /Parent 102 0 R /Dest [12 0 R /Fit] >> endobj
110 0 obj << /Type /Filespec /F (report.xml) /EF << /F 111 0 R >> >> endobj
111 0 obj << /Type /EmbeddedFile /Length 5 >> stream
hello
endstream endobj
120 0 obj << /FT /Tx /T (total) /Type /Annot /Subtype /Widget /Rect [0 0 10 10] >> endobj
)");
}

std::string source_b() {
    return test::numbered_pages(
        2, "/Names << /EmbeddedFiles 110 0 R >> /AcroForm << /Fields [120 0 R] >>",
        R"(110 0 obj << /Kids [112 0 R] >> endobj
112 0 obj << /Names [(report.xml) 113 0 R] >> endobj
113 0 obj << /Type /Filespec /F (report.xml) /EF << /F 114 0 R >> >> endobj
114 0 obj << /Type /EmbeddedFile /Length 5 >> stream
world
endstream endobj
120 0 obj << /FT /Tx /T (total) /Type /Annot /Subtype /Widget /Rect [0 0 10 10] >> endobj
)");
}

// Titles of an outline level with counts, children in brackets, actions and missing
// destinations marked.
std::string level(const cos::Document& doc, cos::ObjectId node, ObjectIdSet& visited) {
    std::string out;
    for (cos::ObjectId child : outline_children(doc, node, visited)) {
        const cos::Dictionary& d = *doc.get_object(child.number)->dict_of();
        if (!out.empty()) out += " ";
        out += cos::decode_text_string(*d.get("Title")->as_string());
        if (auto count = d.get_integer("Count")) out += ":" + std::to_string(*count);
        if (d.contains_key("A"))
            out += "@" + std::string(*d.get("A")->as_dictionary()->get_name("S"));
        if (!d.contains_key("Dest") && !d.contains_key("A")) out += "!";
        const std::string inner = level(doc, child, visited);
        if (!inner.empty()) out += "[" + inner + "]";
    }
    return out;
}

// Puts the field-and-widget object 120 on the first page.
void add_widget(cos::Document& doc) {
    cos::Object page = *doc.get_object(test::page_number(0));
    page.as_dictionary_mut()->set("Annots", cos::Object::array({cos::Object::reference(120, 0)}));
    doc.set_object(test::page_number(0), 0, std::move(page));
}

TEST(CombineSelections, JoinsPagesBookmarksFilesAndFields) {
    auto a = test::load_text(source_a());
    auto b = test::load_text(source_b());
    add_widget(a);
    add_widget(b);
    std::vector<CombineInput> inputs = {
        {"First file", &a, 1, std::vector<std::uint64_t>{0, 1}},
        {"Zweite Datei \xc3\xbc", &b, 2, std::nullopt},
        {"First file again", &a, 1, std::vector<std::uint64_t>{0}},
    };
    auto combined = combine_selections(inputs, FieldRenaming::Rename);
    ASSERT_TRUE(combined) << combined.error().message();
    EXPECT_EQ(combined->field_renames, (std::vector<RenamedField>{{"total", "total-1"}}));
    const auto path = test::save_to(combined->document, "combine");
    EXPECT_EQ(test::qpdf_problems(path), "");
    EXPECT_EQ(test::page_texts(path),
              (std::vector<std::string>{"Page 1", "Page 2", "Page 1", "Page 2", "Page 1"}));

    const cos::Document& doc = combined->document;
    const auto root = outline_root(doc);
    ASSERT_TRUE(root);
    ObjectIdSet visited{*root};
    // One bookmark per document (A once); open captured bookmarks count what they show.
    EXPECT_EQ(level(doc, *root, visited),
              "First file:-5[One:2[Two:1[Deep]] Gone! Web@URI] Zweite Datei \xc3\xbc");
    EXPECT_EQ(doc.get_object(root->number)->dict_of()->get_integer("Count"), 2);

    const std::string attachments = testsupport::command_output(
        "qpdf --list-attachments " + testsupport::shell_quote(path.string()));
    EXPECT_EQ(attachments.substr(0, attachments.find(" ->")), "report.xml");
    EXPECT_NE(attachments.find("report.xml (2) ->"), std::string::npos) << attachments;

    // One page of A and its font: A was imported once, and the fonts merged.
    std::size_t fonts = 0;
    for (std::uint32_t n : doc.object_numbers()) {
        const cos::Dictionary* d = doc.get_object(n)->dict_of();
        if (d != nullptr && d->get_name("Type") == std::string_view("Font")) ++fonts;
    }
    EXPECT_EQ(fonts, 1u);
}

TEST(CombineSelections, RefusesAMissingPageFirst) {
    auto a = test::load_text(test::numbered_pages(2));
    auto combined =
        combine_selections({{"a", &a, 1, std::vector<std::uint64_t>{2}}}, FieldRenaming::Rename);
    ASSERT_FALSE(combined);
    EXPECT_EQ(combined.error().message(), "page 3 does not exist");
}

TEST(CombineSelections, KeepsAPdfxIdentityOnlyWhenAllAgree) {
    const auto document = [](const char* version) {
        return organize_test::load_objects(
            R"(1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj
2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj
3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] >> endobj
4 0 obj << /GTS_PDFXVersion ()" +
                std::string(version) +
                R"() /Trapped /False >> endobj
)",
            "/Info 4 0 R");
    };
    auto a = document("PDF/X-1:2001");
    auto b = document("PDF/X-1:2001");
    auto c = document("PDF/X-3:2002");
    auto same = combine_selections({{"a", &a, 1, std::nullopt}, {"b", &b, 2, std::nullopt}},
                                   FieldRenaming::Rename);
    ASSERT_TRUE(same) << same.error().message();
    EXPECT_EQ(info_string(same->document, "GTS_PDFXVersion"), "PDF/X-1:2001");
    auto differ = combine_selections({{"a", &a, 1, std::nullopt}, {"c", &c, 2, std::nullopt}},
                                     FieldRenaming::Rename);
    ASSERT_TRUE(differ) << differ.error().message();
    EXPECT_EQ(info_string(differ->document, "GTS_PDFXVersion"), std::nullopt);
}

TEST(CombineSelections, MergedFileStreamsStayReachable) {
    // The same file embedded by two documents, its specification written inside the tree.
    const auto document = [] {
        return test::load_text(test::numbered_pages(
            1,
            "/Names << /EmbeddedFiles << /Names [(same.txt) << /Type /Filespec /F (same.txt) /EF "
            "<< /F 110 0 R >> >>] >> >>",
            "110 0 obj << /Type /EmbeddedFile /Length 5 >> stream\nhello\nendstream endobj\n"));
    };
    auto a = document();
    auto b = document();
    auto combined = combine_selections({{"a", &a, 1, std::nullopt}, {"b", &b, 2, std::nullopt}},
                                       FieldRenaming::Rename);
    ASSERT_TRUE(combined) << combined.error().message();
    const auto path = test::save_to(combined->document, "combine-same-file");
    EXPECT_EQ(test::qpdf_problems(path), "");
    const auto dir = path.parent_path();
    testsupport::command_output("cd " + testsupport::shell_quote(dir.string()) +
                                " && qpdf --show-attachment='same.txt (2)' out.pdf > second.txt");
    EXPECT_EQ(testsupport::read_file(dir / "second.txt"), "hello");
}

TEST(EmbeddedFiles, RenamesRepeatedNamesAsText) {
    auto doc = cos::Document::create();
    const auto utf16 = [](std::string_view text) { return cos::encode_text_string(text).bytes; };
    const auto bytes = [](std::string_view text) { return cos::Bytes(text.begin(), text.end()); };
    std::vector<NameTreeEntry> files = {
        {bytes("a (2)"), cos::Object::integer(1)},
        {bytes("a"), cos::Object::integer(2)},
        {bytes("a"), cos::Object::integer(3)},
        {utf16("\xc3\xa9t\xc3\xa9"), cos::Object::integer(4)},
        {utf16("\xc3\xa9t\xc3\xa9"), cos::Object::integer(5)},
    };
    ASSERT_TRUE(write_embedded_files(doc, std::move(files)));
    const cos::Dictionary& catalog = *doc.get_object(doc.trailer_root()->number)->dict_of();
    const auto tree = catalog.get("Names")->as_dictionary()->get_reference("EmbeddedFiles");
    const cos::Array& names = *doc.get_object(tree->number)->dict_of()->get("Names")->as_array();
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < names.size(); i += 2) {
        keys.push_back(cos::decode_text_string(*names[i].as_string()) + "=" +
                       text_of(names[i + 1]));
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"a=2", "a (2)=1", "a (3)=3", "\xc3\xa9t\xc3\xa9=4",
                                              "\xc3\xa9t\xc3\xa9 (2)=5"}));
}

}  // namespace
