#include "organize/document_info.h"

#include <gtest/gtest.h>

#include "organize/tests/fixtures.h"
#include "organize/xmp_packet.h"

namespace kv::organize {
namespace {

std::string packet_of(const cos::Document& doc, std::uint32_t number) {
    const auto object = doc.get_object(number);
    const auto data = object->as_stream()->decoded_data_default();
    return data ? std::string(data->begin(), data->end()) : "";
}

TEST(DocumentInfo, WritesInfoAndPacketTogether) {
    auto doc = test::load_text(test::numbered_pages(
        1, "/Metadata 90 0 R",
        R"(90 0 obj << /Type /Metadata /Subtype /XML /DL 5 /Length {{length}} >> stream
<x:xmpmeta><rdf:RDF><rdf:Description rdf:about="" xmlns:dc="d"><dc:title><rdf:Alt><rdf:li xml:lang="x-default">Old</rdf:li></rdf:Alt></dc:title></rdf:Description></rdf:RDF></x:xmpmeta>
endstream
endobj
)"));
    ASSERT_TRUE(write_document_info(doc, "Title", "  New & improved  "));
    EXPECT_EQ(info_string(doc, "Title"), "New & improved");
    EXPECT_NE(packet_of(doc, 90).find(">New &amp; improved<"), std::string::npos);
    EXPECT_FALSE(doc.get_object(90)->as_stream()->dict.contains_key("DL"));
    ASSERT_TRUE(write_document_info(doc, "title", "other"));
    EXPECT_EQ(packet_of(doc, 90).find("other"), std::string::npos);
    ASSERT_TRUE(write_document_info(doc, "Title", "   "));
    EXPECT_FALSE(info_string(doc, "Title"));
    EXPECT_EQ(packet_of(doc, 90).find("dc:title"), std::string::npos);

    const auto path = test::save_to(doc, "info");
    EXPECT_EQ(test::qpdf_problems(path), "");
}

TEST(DocumentInfo, DirectAndBrokenInfoDictionaries) {
    auto doc = test::load_text(test::numbered_pages(1));
    doc.set_trailer_entry("Info", cos::Object::dictionary([] {
                              cos::Dictionary d;
                              d.set("Author", cos::Object::string(cos::PdfString::literal("A")));
                              return d;
                          }()));
    ASSERT_TRUE(write_document_info(doc, "Author", ""));
    EXPECT_EQ(info_string(doc, "Author"), "A");
    ASSERT_TRUE(write_document_info(doc, "Title", "T"));
    EXPECT_TRUE(doc.trailer().get("Info")->is_reference());
    EXPECT_EQ(info_string(doc, "Author"), "A");

    doc.set_trailer_entry("Info", cos::Object::reference(4, 0));
    doc.set_object(4, 0, cos::Object::integer(3));
    ASSERT_TRUE(write_document_info(doc, "Title", "only"));
    EXPECT_FALSE(info_string(doc, "Author"));
    EXPECT_EQ(info_string(doc, "Title"), "only");
}

TEST(OutputIdentity, CarriedToANewDocument) {
    auto source = std::make_shared<const cos::Document>(test::load_text(test::numbered_pages(
        1,
        "/OutputIntents [<< /S /GTS_PDFX /OutputConditionIdentifier (FOGRA39) >>] /Metadata 90 0 R",
        R"(90 0 obj << /Type /Metadata /Length {{length}} >> stream
<x pdf:Trapped="False" pdfxid:GTS_PDFXVersion="PDF/X-4"/>
endstream
endobj
)")));
    const OutputIdentity identity = read_output_identity(*source);
    ASSERT_EQ(identity.intents.size(), 1u);
    EXPECT_EQ(identity.intents[0].condition_identifier, "FOGRA39");
    EXPECT_EQ(identity.pdfx_version, "PDF/X-4");
    EXPECT_EQ(identity.trapped, "False");
    EXPECT_TRUE(identity.has_metadata);

    OutputIdentity other = identity;
    other.output_intents.reset();
    other.has_metadata = false;
    EXPECT_TRUE(same_output_identity(identity, other));
    other.trapped = "True";
    EXPECT_FALSE(same_output_identity(identity, other));

    cos::Document target = cos::Document::create();
    ASSERT_TRUE(apply_output_identity(target, source, identity, {}));
    EXPECT_EQ(info_string(target, "GTS_PDFXVersion"), "PDF/X-4");
    const OutputIdentity carried = read_output_identity(target);
    EXPECT_TRUE(same_output_identity(identity, carried));
    EXPECT_EQ(apply_output_identity(target, nullptr, identity, {}).error().message(),
              "the output intents' source document was not kept");
}

}  // namespace
}  // namespace kv::organize
