#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "cos/document.h"
#include "cos/document_internal.h"
#include "document_fixture.h"
#include "qpdf_check.h"
#include "testsupport/pdf_builder.h"

namespace {

using namespace kv;
using cos::Bytes;
using cos::Document;
using cos::Object;
using cos_test::load;

constexpr const char* kPdf = R"(%PDF-1.7
1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj
2 0 obj << /Type /Pages /Kids [] /Count 0 >> endobj
3 0 obj (three) endobj
4 0 obj (four) endobj
{{xref}}
trailer << /Size {{size}} /Root 1 0 R >>
{{startxref}})";

TEST(EditedObjects, NumbersAndUneditedWalk) {
    Document doc = load(testsupport::build_pdf(kPdf).bytes());
    EXPECT_TRUE(doc.edited_object_numbers().empty());
    doc.set_object(4, 0, Object::integer(44));
    cos::detail::Internals::edited_objects(doc).insert_or_assign(
        3, cos::EditedEntry{cos::EditedEntry::Deleted{1}});
    const cos::ObjectId added = doc.add_object(Object::integer(5));
    EXPECT_EQ(doc.edited_object_numbers(), (std::vector<std::uint32_t>{3, 4, added.number}));

    cos::ObjectWalk walk = doc.unedited_object_walk({4, 3, added.number});
    std::vector<Object> seen;
    while (auto next = walk.next()) seen.push_back(*next->second);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].as_string()->view(), "four");
    EXPECT_EQ(seen[1].as_string()->view(), "three");
    EXPECT_TRUE(seen[2].is_null());
    // The document keeps its edits.
    EXPECT_EQ(doc.get_object(4)->as_integer(), 44);
}

TEST(XrefEntryMatches, OffsetsHeaderShiftAndObjectStreams) {
    testsupport::Breakage shifted;
    shifted.entry_delta[4] =
        -static_cast<std::int64_t>(std::string("4 0 obj (four) endobj\n").size());
    Document doc = load(testsupport::build_pdf(kPdf, shifted).bytes());
    EXPECT_TRUE(doc.xref_entry_matches(3));
    EXPECT_FALSE(doc.xref_entry_matches(4));  // the entry leads to object 3's header
    EXPECT_TRUE(doc.xref_entry_matches(99));  // not in the index

    // Offsets counted from a header that sits after junk bytes.
    const std::string junk = "abc" + testsupport::build_pdf(kPdf).text;
    Document moved = load(Bytes(junk.begin(), junk.end()));
    ASSERT_EQ(moved.header_offset(), 3u);
    EXPECT_TRUE(moved.xref_entry_matches(3));

    // An entry pointing past the end of its object stream.
    Document packed = load(testsupport::build_pdf(kPdf).bytes());
    auto index = std::make_shared<cos::XrefIndex>(*packed.xref_index());
    index->insert_or_assign(3, cos::XrefEntry::compressed(2, 7));
    cos::detail::Internals::xref_index(packed) = index;
    EXPECT_FALSE(packed.xref_entry_matches(3));
}

TEST(Authenticate, OwnerPasswordUnlocksRestrictedDocuments) {
    Document plain = load(testsupport::build_pdf(kPdf).bytes());
    EXPECT_TRUE(plain.authenticate("anything"));

    if (!qpdf_tool::have_qpdf()) GTEST_SKIP() << "qpdf is not installed";
    const auto in = qpdf_tool::write_temp_pdf(testsupport::build_pdf(R"(%PDF-1.7
1 0 obj << /Type /Catalog /Pages 2 0 R /Three 3 0 R /Four 4 0 R >> endobj
2 0 obj << /Type /Pages /Kids [] /Count 0 >> endobj
3 0 obj (three) endobj
4 0 obj (four) endobj
{{xref}}
trailer << /Size {{size}} /Root 1 0 R >>
{{startxref}})")
                                                  .bytes(),
                                              "auth_plain.pdf");
    const auto out = in.parent_path() / "auth_locked.pdf";
    ASSERT_EQ(std::system(("qpdf --encrypt user owner 128 --use-aes=y -- '" + in.string() + "' '" +
                           out.string() + "'")
                              .c_str()),
              0);
    std::ifstream file(out, std::ios::binary);
    const Bytes bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());

    Document doc = load(bytes, "user");
    ASSERT_TRUE(doc.read_security() && doc.read_security()->restricted);
    // qpdf renumbers objects: find the strings through the catalog.
    const cos::Dictionary catalog = *doc.get_object(doc.trailer_root()->number)->as_dictionary();
    const std::uint32_t three = catalog.get_reference("Three")->number;
    const std::uint32_t four = catalog.get_reference("Four")->number;
    EXPECT_EQ(doc.get_object(three)->as_string()->view(), "three");  // cached before unlocking
    const auto wrong = doc.authenticate("user");
    ASSERT_FALSE(wrong);
    EXPECT_EQ(wrong.error().message(), "the password is incorrect");
    EXPECT_TRUE(doc.read_security()->restricted);
    ASSERT_TRUE(doc.authenticate("owner"));
    EXPECT_FALSE(doc.read_security()->restricted);
    EXPECT_EQ(doc.get_object(three)->as_string()->view(), "three");
    EXPECT_EQ(doc.get_object(four)->as_string()->view(), "four");
}

}  // namespace
