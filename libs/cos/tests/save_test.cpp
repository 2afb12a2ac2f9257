#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "cos/document.h"
#include "cos/document_internal.h"
#include "cos/pdf_date.h"
#include "cos/security_setup.h"
#include "document_fixture.h"
#include "qpdf_check.h"
#include "testsupport/pdf_builder.h"

namespace {

using namespace kv;
using cos::Bytes;
using cos::Dictionary;
using cos::Document;
using cos::Object;
using cos::SaveOptions;
using cos_test::load;

constexpr const char* kSimplePdf = R"(%PDF-1.4
1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj
2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj
3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R >> endobj
4 0 obj << /Length {{length}} >> stream
0 0 m 10 10 l S
endstream endobj
5 0 obj << /Title (Old) >> endobj
6 0 obj (unreferenced) endobj
{{xref}}
trailer << /Size {{size}} /Root 1 0 R /Info 5 0 R >>
{{startxref}})";

Document load_text(const std::string& text) {
    return load(Bytes(text.begin(), text.end()));
}

std::string text_of(const Bytes& b) {
    return std::string(b.begin(), b.end());
}

SaveOptions options_with_date() {
    SaveOptions o;
    o.mod_date = cos::format_pdf_date(1700000000);
    return o;
}

// The /Info dictionary of a document, through the trailer.
Dictionary info_of(const Document& doc) {
    const auto ref = doc.trailer().get_reference("Info");
    if (!ref) return {};
    const auto object = doc.get_object(ref->number);
    return object->is_dictionary() ? *object->as_dictionary() : Dictionary{};
}

void require_qpdf() {
    if (!qpdf_tool::have_qpdf()) GTEST_SKIP() << "qpdf is not installed";
}

TEST(SaveIncremental, AppendsAfterTheLoadedBytesAndReloads) {
    const auto built = testsupport::build_pdf(kSimplePdf);
    Document doc = load(built.bytes());
    Dictionary page = *doc.get_object(3)->as_dictionary();
    page.set("Rotate", Object::integer(90));
    doc.set_object(3, 0, Object::dictionary(page));

    const auto saved = doc.save(options_with_date());
    ASSERT_TRUE(saved) << saved.error().message();
    const Bytes original = built.bytes();
    ASSERT_GT(saved->size(), original.size());
    EXPECT_TRUE(std::equal(original.begin(), original.end(), saved->begin()));
    // The document itself is unchanged by saving.
    EXPECT_EQ(doc.edited_objects().size(), 1u);
    EXPECT_FALSE(doc.get_object(5)->as_dictionary()->contains_key("ModDate"));

    const std::string added = text_of(*saved).substr(original.size());
    EXPECT_NE(added.find("/Prev " + std::to_string(built.xref_offsets.back())), std::string::npos)
        << added;
    EXPECT_EQ(added.find("6 0 obj"), std::string::npos);  // untouched objects are not written again

    Document back = load(*saved);
    EXPECT_EQ(back.get_object(3)->as_dictionary()->get_integer("Rotate"), 90);
    const Dictionary info = info_of(back);
    EXPECT_EQ(info.get("Title")->as_string()->view(), "Old");
    EXPECT_EQ(info.get("ModDate")->as_string()->view(), "D:20231114221320Z");
    EXPECT_TRUE(back.trailer().get("ID") != nullptr);

    require_qpdf();
    const std::string report = qpdf_tool::qpdf_check(*saved);
    EXPECT_TRUE(qpdf_tool::qpdf_accepts(report)) << report;
}

TEST(SaveIncremental, EmptyUpdateAndLineEnds) {
    // Without edits or date: an empty table section.
    std::string text = testsupport::build_pdf(kSimplePdf).text;
    ASSERT_EQ(text.back(), '\n');
    text.pop_back();  // ends in "%%EOF" without a line feed
    Document doc = load_text(text);
    const auto saved = doc.save({});
    ASSERT_TRUE(saved);
    const std::string added = text_of(*saved).substr(text.size());
    EXPECT_EQ(added.substr(0, 11), "\nxref\n0 0\nt") << added;

    // A file ending in a carriage return gets no extra byte.
    text += "\r";
    Document cr = load_text(text);
    const auto saved_cr = cr.save({});
    ASSERT_TRUE(saved_cr);
    EXPECT_EQ(text_of(*saved_cr).substr(text.size(), 5), "xref\n");

    require_qpdf();
    EXPECT_TRUE(qpdf_tool::qpdf_accepts(qpdf_tool::qpdf_check(*saved)));
    EXPECT_TRUE(qpdf_tool::qpdf_accepts(qpdf_tool::qpdf_check(*saved_cr)));
}

TEST(SaveIncremental, DeletedObjectsAreFreeEntries) {
    Document doc = load(testsupport::build_pdf(kSimplePdf).bytes());
    cos::detail::Internals::edited_objects(doc).insert_or_assign(
        6, cos::EditedEntry{cos::EditedEntry::Deleted{1}});
    const auto saved = doc.save({});
    ASSERT_TRUE(saved);
    EXPECT_NE(text_of(*saved).find("6 1\n0000000000 00001 f \n"), std::string::npos);
    EXPECT_TRUE(load(*saved).get_object(6)->is_null());
}

TEST(SaveIncremental, DirectInfoKeepsItsEntries) {
    const auto built = testsupport::build_pdf(R"(%PDF-1.7
1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj
2 0 obj << /Type /Pages /Kids [] /Count 0 >> endobj
{{xref}}
trailer << /Size {{size}} /Root 1 0 R /Info << /Title (Kept) /Author (Me) >> >>
{{startxref}})");
    Document doc = load(built.bytes());
    const auto saved = doc.save(options_with_date());
    ASSERT_TRUE(saved);
    const Dictionary info = info_of(load(*saved));
    ASSERT_TRUE(info.get("Title"));
    EXPECT_EQ(info.get("Title")->as_string()->view(), "Kept");
    EXPECT_EQ(info.get("Author")->as_string()->view(), "Me");
    EXPECT_TRUE(info.contains_key("ModDate"));
}

TEST(SaveIncremental, HeaderAfterJunkKeepsOneOffsetBase) {
    // Offsets counted from the header, which sits after 7 junk bytes.
    const auto built = testsupport::build_pdf(kSimplePdf);
    const std::string text = "JUNK!!\n" + built.text;
    Document doc = load_text(text);
    ASSERT_EQ(doc.header_offset(), 7u);
    Dictionary page = *doc.get_object(3)->as_dictionary();
    page.set("Rotate", Object::integer(180));
    doc.set_object(3, 0, Object::dictionary(page));
    const auto saved = doc.save({});
    ASSERT_TRUE(saved);
    const std::string out = text_of(*saved);
    // The new object's entry and startxref count from the header, like /Prev.
    const std::size_t object_at = out.rfind("3 0 obj");
    const std::size_t xref_at = out.rfind("\nxref\n") + 1;
    EXPECT_NE(out.find(fmt::format("{:010} 00000 n", object_at - 7)), std::string::npos);
    EXPECT_NE(out.find(fmt::format("startxref\n{}\n", xref_at - 7), xref_at), std::string::npos);
    Document back = load(*saved);
    EXPECT_EQ(back.get_object(3)->as_dictionary()->get_integer("Rotate"), 180);
    // Both sections are read through the chain, with no rebuild of the index.
    EXPECT_EQ(back.xref_sections().size(), 2u);
    for (const std::string& warning : back.warnings()) {
        EXPECT_NE(warning.find("retrying relative to the header"), std::string::npos) << warning;
    }
}

TEST(SaveIncremental, DecodeLimitedDocumentsAreReadOnly) {
    const auto built = testsupport::build_pdf(kSimplePdf);
    auto doc = Document::load(built.shared(), std::nullopt, 64u << 20);
    ASSERT_TRUE(doc);
    const auto saved = doc->save({});
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error().message(),
              "this document was opened read-only with a decode limit and cannot be saved");
    EXPECT_FALSE(doc->write_full({}));
}

TEST(WriteFull, CompactRewriteWithObjectStreams) {
    const auto built = testsupport::build_pdf(R"(%PDF-1.4
1 0 obj << /Type /Catalog /Pages 2 0 R /Extra 9 0 R /Same [7 0 R 7 1 R] >> endobj
2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj
3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R >> endobj
4 0 obj << /Length {{length}} >> stream
0 0 m 10 10 l S
endstream endobj
6 0 obj (unreferenced) endobj
7 0 obj (shared) endobj
{{xref}}
trailer << /Size {{size}} /Root 1 0 R >>
{{startxref}})");
    Document doc = load(built.bytes());
    const auto saved = doc.write_full(options_with_date());
    ASSERT_TRUE(saved) << saved.error().message();
    const std::string out = text_of(*saved);
    EXPECT_EQ(out.substr(0, 9), "%PDF-1.5\n");
    EXPECT_EQ(out.substr(9, 6), "%\xE2\xE3\xCF\xD3\n");
    EXPECT_EQ(out.find("unreferenced"), std::string::npos);

    Document back = load(*saved);
    EXPECT_EQ(back.trailer_root(), (cos::ObjectId{1, 0}));
    const Dictionary catalog = *back.get_object(1)->as_dictionary();
    EXPECT_TRUE(catalog.get("Extra")->is_null());  // a reference to a missing object
    // Two references that differ only in generation still name one object.
    const auto& same = *catalog.get("Same")->as_array();
    ASSERT_EQ(same.size(), 2u);
    EXPECT_EQ(same[0], same[1]);
    EXPECT_EQ(back.get_object(same[0].as_reference()->number)->as_string()->view(), "shared");
    EXPECT_EQ(back.xref_sections().size(), 1u);
    EXPECT_TRUE(back.xref_sections().back().is_stream);
    EXPECT_TRUE(info_of(back).contains_key("ModDate"));
    EXPECT_TRUE(back.warnings().empty());

    // The same document written with a classic table.
    SaveOptions classic;
    classic.object_streams = false;
    const auto table = doc.write_full(classic);
    ASSERT_TRUE(table);
    EXPECT_EQ(text_of(*table).substr(0, 9), "%PDF-1.4\n");
    EXPECT_NE(text_of(*table).find("xref\n0 "), std::string::npos);

    require_qpdf();
    EXPECT_TRUE(qpdf_tool::qpdf_accepts(qpdf_tool::qpdf_check(*saved)))
        << qpdf_tool::qpdf_check(*saved);
    EXPECT_TRUE(qpdf_tool::qpdf_accepts(qpdf_tool::qpdf_check(*table)))
        << qpdf_tool::qpdf_check(*table);
}

TEST(WriteFull, ObjectStreamsHoldAtMostOneHundredObjects) {
    Document doc = Document::create();
    Dictionary catalog = *doc.get_object(2)->as_dictionary();
    cos::Array many;
    for (int i = 0; i < 250; ++i)
        many.push_back(Object::reference(doc.add_object(Object::integer(i))));
    catalog.set("Many", Object::array(std::move(many)));
    doc.set_object(2, 0, Object::dictionary(catalog));
    const auto saved = doc.save({});
    ASSERT_TRUE(saved);
    const std::string out = text_of(*saved);
    std::vector<std::string> counts;
    for (std::size_t at = out.find("/N "); at != std::string::npos; at = out.find("/N ", at + 1)) {
        counts.push_back(out.substr(at + 3, out.find_first_of("/>", at + 3) - at - 3));
    }
    EXPECT_EQ(counts, (std::vector<std::string>{"100", "100", "52"}));  // 250 + catalog + pages
    Document back = load(*saved);
    const auto& items =
        *back.get_object(back.trailer_root()->number)->as_dictionary()->get("Many")->as_array();
    ASSERT_EQ(items.size(), 250u);
    EXPECT_EQ(back.get_object(items[249].as_reference()->number)->as_integer(), 249);
    require_qpdf();
    EXPECT_TRUE(qpdf_tool::qpdf_accepts(qpdf_tool::qpdf_check(*saved)))
        << qpdf_tool::qpdf_check(*saved);
}

TEST(NewDocument, EmptyTreeAndOwnIdentifier) {
    Document doc = Document::create();
    EXPECT_EQ(*doc.get_object(1)->as_dictionary()->get_name("Type"), "Pages");
    EXPECT_EQ(doc.get_object(1)->as_dictionary()->get_integer("Count"), 0);
    EXPECT_EQ(doc.trailer_root(), (cos::ObjectId{2, 0}));
    EXPECT_TRUE(doc.get_object(3)->is_null());
    EXPECT_EQ(doc.add_object(Object::integer(1)).number, 3u);

    // Each new document carries an identifier of its own, kept through saving.
    const Document other = Document::create();
    ASSERT_TRUE(doc.trailer().get("ID"));
    EXPECT_NE(*doc.trailer().get("ID"), *other.trailer().get("ID"));
    const auto saved = doc.save({});
    ASSERT_TRUE(saved);
    EXPECT_EQ(*load(*saved).trailer().get("ID"), *doc.trailer().get("ID"));
    require_qpdf();
    EXPECT_TRUE(qpdf_tool::qpdf_accepts(qpdf_tool::qpdf_check(*saved)))
        << qpdf_tool::qpdf_check(*saved);
}

TEST(SaveEncrypted, IncrementalAndFullKeepProtection) {
    require_qpdf();
    const auto plain =
        qpdf_tool::write_temp_pdf(testsupport::build_pdf(kSimplePdf).bytes(), "plain.pdf");
    const auto locked = plain.parent_path() / "locked.pdf";
    ASSERT_EQ(std::system(("qpdf --encrypt user owner 256 -- '" + plain.string() + "' '" +
                           locked.string() + "'")
                              .c_str()),
              0);
    std::ifstream in(locked, std::ios::binary);
    const Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    Document doc = load(bytes, "user");
    const auto old_id = *doc.trailer().get("ID");
    const auto saved = doc.save(options_with_date());
    ASSERT_TRUE(saved) << saved.error().message();
    Document back = load(*saved, "user");
    EXPECT_EQ(info_of(back).get("ModDate")->as_string()->view(), "D:20231114221320Z");
    EXPECT_EQ(*back.trailer().get("ID"), old_id);
    EXPECT_TRUE(qpdf_tool::qpdf_accepts(qpdf_tool::qpdf_check(*saved, "user")))
        << qpdf_tool::qpdf_check(*saved, "user");

    const auto full = doc.write_full(options_with_date());
    ASSERT_TRUE(full) << full.error().message();
    Document again = load(*full, "user");
    EXPECT_EQ(again.get_object(again.trailer_root()->number)->as_dictionary()->get_name("Type"),
              "Catalog");
    EXPECT_TRUE(qpdf_tool::qpdf_accepts(qpdf_tool::qpdf_check(*full, "user")))
        << qpdf_tool::qpdf_check(*full, "user");
}

TEST(SaveEncrypted, AddingProtectionRewritesTheFile) {
    Document doc = load(testsupport::build_pdf(kSimplePdf).bytes());
    crypt::EncryptionSettings settings;
    for (std::size_t i = 0; i < settings.seed.size(); ++i)
        settings.seed[i] = static_cast<std::uint8_t>(i);
    settings.user_password = "u";
    settings.owner_password = "o";
    settings.method = crypt::EncryptionMethod::Aes128;
    ASSERT_TRUE(cos::set_encryption(doc, settings));
    const auto saved = doc.save({});
    ASSERT_TRUE(saved) << saved.error().message();
    EXPECT_EQ(text_of(*saved).find("0 0 m 10 10 l S"), std::string::npos);  // content is encrypted
    auto locked =
        Document::load(std::make_shared<const Bytes>(*saved), std::nullopt, cos::kMaxDecodeLimit);
    ASSERT_FALSE(locked);
    EXPECT_EQ(locked.error().kind(), cos::CosError::Kind::PasswordRequired);
    Document back = load(*saved, "u");
    EXPECT_EQ(back.get_object(back.trailer_root()->number)->as_dictionary()->get_name("Type"),
              "Catalog");
    require_qpdf();
    EXPECT_TRUE(qpdf_tool::qpdf_accepts(qpdf_tool::qpdf_check(*saved, "u")))
        << qpdf_tool::qpdf_check(*saved, "u");
}

TEST(SaveIncremental, CrossReferenceStreamFilesGetStreamUpdates) {
    require_qpdf();
    const auto plain =
        qpdf_tool::write_temp_pdf(testsupport::build_pdf(kSimplePdf).bytes(), "plain2.pdf");
    const auto packed = plain.parent_path() / "packed.pdf";
    ASSERT_EQ(std::system(("qpdf --object-streams=generate '" + plain.string() + "' '" +
                           packed.string() + "'")
                              .c_str()),
              0);
    std::ifstream in(packed, std::ios::binary);
    const Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Document doc = load(bytes);
    ASSERT_TRUE(doc.xref_sections().back().is_stream);
    const std::uint32_t size = static_cast<std::uint32_t>(*doc.trailer().get_integer("Size"));
    const auto saved = doc.save(options_with_date());
    ASSERT_TRUE(saved);
    const std::string added = text_of(*saved).substr(bytes.size());
    EXPECT_NE(added.find(std::to_string(size) + " 0 obj\n<<"), std::string::npos) << added;
    EXPECT_NE(added.find("/Size " + std::to_string(size + 1)), std::string::npos);
    Document back = load(*saved);
    EXPECT_EQ(back.xref_sections().size(), doc.xref_sections().size() + 1);
    EXPECT_TRUE(info_of(back).contains_key("ModDate"));
    EXPECT_TRUE(qpdf_tool::qpdf_accepts(qpdf_tool::qpdf_check(*saved)))
        << qpdf_tool::qpdf_check(*saved);
}

}  // namespace
