#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>

#include "cos/document.h"
#include "document_fixture.h"
#include "testsupport/pdf_builder.h"

namespace kv::cos {
namespace {

using cos_test::shared;

using testsupport::Breakage;
using testsupport::build_pdf;
using testsupport::BuiltPdf;

constexpr const char* kBasic = R"(%PDF-1.7
1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj
2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj
3 0 obj << /Type /Page /Parent 2 0 R /Contents 4 0 R >> endobj
4 0 obj << /Length {{length}} >> stream
BT ET
endstream endobj
{{xref}}
trailer << /Size {{size}} /Root 1 0 R /ID [<0102> <0304>] >>
{{startxref}})";

tl::expected<Document, CosError> load_text(const std::string& text,
                                           std::optional<Bytes> password = std::nullopt) {
    return Document::load(shared(text), std::move(password), kMaxDecodeLimit);
}

std::vector<std::string> warnings_of(const Document& doc) {
    return doc.warnings();
}

// The page content of a loaded kBasic-like document, through the page tree.
std::string page_content(const Document& doc) {
    auto root = doc.trailer_root();
    if (!root) return "<no root>";
    const SharedObject catalog = doc.get_object(root->number);
    const Object* pages_ref = catalog->dict_of() ? catalog->dict_of()->get("Pages") : nullptr;
    if (pages_ref == nullptr) return "<no catalog>";
    auto pages = doc.resolve_dict(*pages_ref);
    if (!pages) return "<no pages>";
    auto kids = pages->get("Kids");
    if (kids == nullptr || kids->as_array() == nullptr || kids->as_array()->empty())
        return "<no kids>";
    auto page = doc.resolve_dict(kids->as_array()->front());
    if (!page || page->get("Contents") == nullptr) return "<no page>";
    auto contents = doc.resolve(*page->get("Contents"));
    if (contents->as_stream() == nullptr) return "<no contents>";
    auto data = contents->as_stream()->decoded_data(kMaxDecodeLimit);
    return data ? std::string(data->begin(), data->end()) : "<undecodable>";
}

TEST(Load, ReadsAnIntactFile) {
    BuiltPdf pdf = build_pdf(kBasic);
    auto doc = load_text(pdf.text);
    ASSERT_TRUE(doc) << doc.error().message();
    EXPECT_EQ(doc->version(), "1.7");
    EXPECT_EQ(doc->header_offset(), 0u);
    EXPECT_TRUE(doc->warnings().empty());
    EXPECT_EQ(doc->xref_sections(), (std::vector<XrefSection>{{pdf.xref_offsets[0], false}}));
    EXPECT_EQ(doc->next_object_number(), 5u);
    EXPECT_EQ(doc->trailer_root(), (ObjectId{1, 0}));
    EXPECT_EQ(page_content(*doc), "BT ET");
    EXPECT_TRUE(doc->get_object(77)->is_null());
    EXPECT_TRUE(doc->get_object(0)->is_null());
}

TEST(Load, HeaderRules) {
    const std::string body = " 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n";
    // A file without header whose first object starts at byte 10.
    auto headerless = load_text("%garbage\n1" + body);
    ASSERT_TRUE(headerless) << headerless.error().message();
    EXPECT_EQ(headerless->version(), "1.4");
    ASSERT_GE(headerless->warnings().size(), 1u);
    EXPECT_EQ(headerless->warnings().front(),
              "the %PDF- header is missing; reading the file as PDF 1.4");
    EXPECT_EQ(headerless->trailer_root(), (ObjectId{1, 0}));

    // "%PDF-" must end within the first 1024 bytes.
    std::string late(1019, '%');
    late[1018] = '\n';
    auto found = load_text(late + "%PDF-2.0\n1" + body);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->header_offset(), 1019u);
    EXPECT_EQ(found->version(), "2.0");
    std::string too_late(1020, 'x');
    auto refused = load_text(too_late + "%PDF-1.7\n" + std::string(4000, 'x'));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message(), "not a PDF file (no %PDF- header)");
    EXPECT_FALSE(load_text(""));
    EXPECT_FALSE(load_text(" ob"));
}

TEST(Load, VersionTrimmedOfEveryUnicodeSpace) {
    const std::string body = "\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n";
    const std::pair<std::string, std::string> cases[] = {
        {"1.7", "1.7"},
        {" 1.", "1."},
        {"\xE2\x80\x83", ""},  // em space
        {"\xE3\x80\x80", ""},  // ideographic space
        {"\xC2\xA0"
         "2",
         "2"},                           // no-break space
        {"1\xE2\x80", "1\xEF\xBF\xBD"},  // a cut sequence is replaced, not trimmed
    };
    for (const auto& [header, version] : cases) {
        auto doc = load_text("%PDF-" + header + body);
        ASSERT_TRUE(doc) << header;
        EXPECT_EQ(doc->version(), version) << header;
    }
    // A full rewrite of a file whose version was only a space writes a real one.
    auto spaced = load_text("%PDF-\xE2\x80\x83" + body +
                            "2 0 obj << /Type /Pages /Kids [] /Count 0 >> endobj\n");
    ASSERT_TRUE(spaced);
    auto written = spaced->write_full(SaveOptions{});
    ASSERT_TRUE(written);
    EXPECT_EQ(std::string(written->begin(), written->begin() + 9), "%PDF-1.5\n");
}

TEST(Load, OffsetsCountedFromAShiftedHeader) {
    BuiltPdf pdf = build_pdf(kBasic);
    const std::string junk(300, 'j');
    auto doc = load_text(junk + pdf.text);
    ASSERT_TRUE(doc) << doc.error().message();
    EXPECT_EQ(doc->header_offset(), 300u);
    ASSERT_EQ(doc->warnings().size(), 1u);
    const std::string& warning = doc->warnings().front();
    EXPECT_EQ(warning.rfind(fmt::format("xref at {} unreadable (", pdf.xref_offsets[0]), 0), 0u)
        << warning;
    EXPECT_TRUE(warning.ends_with("); retrying relative to the header")) << warning;
    // Sections stay recorded without the header offset.
    EXPECT_EQ(doc->xref_sections().front().offset, pdf.xref_offsets[0]);
    EXPECT_EQ(page_content(*doc), "BT ET");
}

// Damaged files: each loads, its pages read, and the warnings say what was repaired.
TEST(Load, RepairsDamagedFiles) {
    const BuiltPdf intact = build_pdf(kBasic);
    const std::string& text = intact.text;
    const std::size_t startxref_at = text.rfind("startxref");
    const std::string rebuilt = "rebuilt cross-reference index from 4 object headers";

    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> warnings;
    };
    const Case kCases[] = {
        {"truncated tail",
         text.substr(0, text.find("xref\n")),
         {fmt::format("cross-reference data unreadable (syntax error at byte {}: no startxref); "
                      "rebuilding from object headers",
                      text.find("xref\n")),
          rebuilt}},
        {"startxref value is not a number",
         text.substr(0, startxref_at) + "startxref\nfoo\n%%EOF\n",
         {fmt::format(
              "cross-reference data unreadable (syntax error at byte {}: bad startxref value); "
              "rebuilding from object headers",
              startxref_at),
          rebuilt}},
        {"startxref points at garbage",
         build_pdf(kBasic, Breakage{.startxref_delta = -7}).text,
         {fmt::format(
              "cross-reference data unreadable (syntax error at byte {}: expected object header); "
              "rebuilding from object headers",
              intact.xref_offsets[0] - 7),
          rebuilt}},
        {"offsets off by a few bytes",
         build_pdf(kBasic, Breakage{.entry_delta = {{1, 4}, {2, -5}, {4, 9}}}).text,
         {}},
        {"wrong stream length",
         build_pdf(R"(%PDF-1.7
1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj
2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj
3 0 obj << /Type /Page /Parent 2 0 R /Contents 4 0 R >> endobj
4 0 obj << /Length 9999 >> stream
BT ET
endstream endobj
{{xref}}
trailer << /Size {{size}} /Root 1 0 R >>
{{startxref}})")
             .text,
         {}},
        {"root that does not exist",
         build_pdf(R"(%PDF-1.7
1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj
2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj
3 0 obj << /Type /Page /Parent 2 0 R /Contents 4 0 R >> endobj
4 0 obj << /Length {{length}} >> stream
BT ET
endstream endobj
{{xref}}
trailer << /Size {{size}} /Root 9 0 R >>
{{startxref}})")
             .text,
         {"cross-reference data does not lead to a valid catalog; rebuilding from object headers",
          rebuilt}},
    };
    for (const Case& c : kCases) {
        auto doc = load_text(c.text);
        ASSERT_TRUE(doc) << c.name << ": " << doc.error().message();
        EXPECT_EQ(warnings_of(*doc), c.warnings) << c.name;
        EXPECT_EQ(page_content(*doc), "BT ET") << c.name;
    }
}

TEST(Load, RebuildPrefersTheLastDefinitionAndAStatedTrailer) {
    auto doc = load_text(R"(%PDF-1.4
1 0 obj << /Type /Catalog /Pages 2 0 R /V 1 >> endobj
1 0 obj << /Type /Catalog /Pages 2 0 R /V 2 >> endobj
3 0 obj << /Type /Catalog /Pages 2 0 R /V 3 >> endobj
trailer << /Root 1 0 R /Size 4 >>
trailer << /Root 9 0 R >>
)");
    ASSERT_TRUE(doc) << doc.error().message();
    EXPECT_EQ(doc->trailer_root(), (ObjectId{1, 0}));
    EXPECT_EQ(doc->get_object(1)->dict_of()->get_integer("V"), 2);
    EXPECT_TRUE(doc->xref_sections().empty());

    // Without a trailer keyword the first catalog by number becomes the root.
    auto made = load_text(
        "%PDF-1.4\n9 0 obj << /Type /Catalog >> endobj\n3 0 obj << /Type /Catalog >> endobj\n");
    ASSERT_TRUE(made);
    EXPECT_EQ(made->trailer().size(), 1u);
    EXPECT_EQ(made->trailer_root(), (ObjectId{3, 0}));
    EXPECT_EQ(made->next_object_number(), 10u);

    auto no_objects = load_text("%PDF-1.4\nnothing here\n");
    ASSERT_FALSE(no_objects);
    EXPECT_EQ(no_objects.error().message(), "syntax error at byte 0: no objects found");
    auto no_catalog = load_text("%PDF-1.4\n1 0 obj << /Type /Font >> endobj\n");
    ASSERT_FALSE(no_catalog);
    EXPECT_EQ(no_catalog.error().message(), "syntax error at byte 0: no document catalog found");
}

TEST(Load, IncrementalUpdatesReadNewestFirst) {
    BuiltPdf pdf = build_pdf(R"(%PDF-1.7
1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj
2 0 obj << /Type /Pages /Kids [] /Count 0 >> endobj
5 0 obj (old) endobj
7 0 obj (seven) endobj
{{xref}}
trailer << /Size {{size}} /Root 1 0 R >>
{{startxref}}5 0 obj (new) endobj
7 0 obj null endobj
{{xref}}
trailer << /Size {{size}} /Root 1 0 R /Prev {{prev}} >>
{{startxref}})");
    // The update marks 7 free: older definitions of 7 are hidden.
    std::string text = pdf.text;
    const std::string entry = fmt::format("{:010} 00000 n\r\n", pdf.offsets.at(7));
    text.replace(text.find(entry, pdf.xref_offsets[1]), entry.size(), "0000000000 00001 f\r\n");
    auto doc = load_text(text);
    ASSERT_TRUE(doc) << doc.error().message();
    EXPECT_TRUE(doc->warnings().empty());
    EXPECT_EQ(doc->get_object(5)->as_string()->view(), "new");
    EXPECT_TRUE(doc->get_object(7)->is_null());
    EXPECT_EQ(doc->xref_sections(), (std::vector<XrefSection>{{pdf.xref_offsets[0], false},
                                                              {pdf.xref_offsets[1], false}}));
    EXPECT_EQ(doc->trailer().get("Prev"), nullptr);
    EXPECT_EQ(doc->revision_ends().size(), 2u);
    EXPECT_EQ(doc->object_numbers(), (std::vector<std::uint32_t>{1, 2, 5}));
}

TEST(Load, PrevLoopStopsWithAWarning) {
    BuiltPdf pdf = build_pdf(R"(%PDF-1.7
1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj
2 0 obj << /Type /Pages /Kids [] /Count 0 >> endobj
{{xref}}
trailer << /Size {{size}} /Root 1 0 R /Prev {{startxref}})");
    // /Prev names the section itself ("startxref" after the offset is then a
    // stray keyword of the trailer, which the parser skips).
    std::string text = pdf.text;
    text.insert(text.find("/Prev ") + 6, std::to_string(pdf.xref_offsets[0]) + " >>\n");
    auto doc = load_text(text);
    ASSERT_TRUE(doc) << doc.error().message();
    EXPECT_EQ(warnings_of(*doc),
              (std::vector<std::string>{fmt::format(
                  "cross-reference chain loops at offset {}; stopped", pdf.xref_offsets[0])}));
    EXPECT_EQ(doc->trailer_root(), (ObjectId{1, 0}));
}

TEST(Load, DanglingEncryptReadsAsUnencrypted) {
    BuiltPdf pdf = build_pdf(R"(%PDF-1.7
1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj
2 0 obj << /Type /Pages /Kids [] /Count 0 >> endobj
{{xref}}
trailer << /Size {{size}} /Root 1 0 R /Encrypt 12 0 R >>
{{startxref}})");
    auto doc = load_text(pdf.text);
    ASSERT_TRUE(doc) << doc.error().message();
    EXPECT_FALSE(doc->trailer().contains_key("Encrypt"));
    EXPECT_EQ(doc->read_security(), nullptr);
    ASSERT_FALSE(doc->warnings().empty());
    EXPECT_EQ(doc->warnings().back(),
              "the trailer names an /Encrypt dictionary that does not exist; reading the file as "
              "unencrypted");
}

TEST(Load, UnsupportedSecurityIsRefused) {
    const struct {
        const char* encrypt;
        const char* message;
    } kCases[] = {
        {"<< /Filter /FooHandler /R 3 >>",
         "unsupported security: unsupported security handler: /Filter /FooHandler"},
        {"<< /Filter /Standard /R 7 >>",
         "unsupported security: unsupported security handler: revision 7"},
        {"<< /Filter /Standard >>",
         "unsupported security: unsupported security handler: revision 0"},
        // Extreme crypt-filter key lengths must not overflow while being read.
        {"<< /Filter /Standard /V 4 /R 9 /CF << /StdCF << /Length -9223372036854775807 >> >> >>",
         "unsupported security: unsupported security handler: revision 9"},
        {"<< /Filter /Standard /V 4 /R 9 /CF << /StdCF << /Length -1e300 >> >> >>",
         "unsupported security: unsupported security handler: revision 9"},
    };
    for (const auto& c : kCases) {
        BuiltPdf pdf = build_pdf(fmt::format(R"(%PDF-1.7
1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj
2 0 obj << /Type /Pages /Kids [] /Count 0 >> endobj
{{{{xref}}}}
trailer << /Size {{{{size}}}} /Root 1 0 R /Encrypt {} >>
{{{{startxref}}}})",
                                             c.encrypt));
        auto doc = load_text(pdf.text);
        ASSERT_FALSE(doc) << c.encrypt;
        EXPECT_EQ(doc.error().message(), c.message);
    }
}

TEST(Load, NextObjectNumberFollowsSizeAndIndex) {
    BuiltPdf pdf = build_pdf(R"(%PDF-1.7
1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj
2 0 obj << /Type /Pages /Kids [] /Count 0 >> endobj
41 0 obj null endobj
{{xref}}
trailer << /Size 0 /Root 1 0 R >>
{{startxref}})");
    auto doc = load_text(pdf.text);
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->next_object_number(), 42u);
    auto sized = load_text(build_pdf(R"(%PDF-1.7
1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj
{{xref}}
trailer << /Size 100.0 /Root 1 0 R >>
{{startxref}})")
                               .text);
    ASSERT_TRUE(sized);
    EXPECT_EQ(sized->next_object_number(), 100u);
}

}  // namespace
}  // namespace kv::cos

namespace kv::cos {
namespace {

// A table section whose /XRefStm stream adds objects kept in an object stream.
std::string hybrid_layout(const std::string& xref_stm) {
    const std::string rows{'\x01', '\x63', '\x00', '\x02', '\x05', '\x00'};
    return R"(%PDF-1.5
1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj
2 0 obj << /Type /Pages /Kids [] /Count 0 >> endobj
5 0 obj << /Type /ObjStm /N 1 /First 4 /Length {{length}} >> stream
3 0 (three)
endstream endobj
6 0 obj << /Type /XRef /W [1 1 1] /Index [1 1 3 1] /Size 7 /Length {{length}} >> stream
)" + rows + R"(
endstream endobj
{{xref}}
trailer << /Size {{size}} /Root 1 0 R /XRefStm )" +
           xref_stm + R"( >>
{{startxref}})";
}

TEST(Load, HybridFilesMergeTheirStreamEntries) {
    BuiltPdf pdf = build_pdf(hybrid_layout("{{offset 6}}"));
    auto doc = load_text(pdf.text);
    ASSERT_TRUE(doc) << doc.error().message();
    EXPECT_TRUE(doc->warnings().empty()) << doc->warnings().front();
    EXPECT_EQ(doc->get_object(3)->as_string()->view(), "three");
    // The stream's different entry for object 1 does not replace the table's.
    EXPECT_EQ(doc->xref_index()->at(1), XrefEntry::in_file(pdf.offsets.at(1), 0));
    EXPECT_EQ(doc->displaced_entries(), (std::vector<DisplacedEntry>{{pdf.xref_offsets[0], 1}}));
    EXPECT_FALSE(doc->trailer().contains_key("XRefStm"));

    BuiltPdf broken = build_pdf(hybrid_layout("9"));
    auto partial = load_text(broken.text);
    ASSERT_TRUE(partial) << partial.error().message();
    ASSERT_EQ(partial->warnings().size(), 1u);
    EXPECT_TRUE(partial->warnings().front().starts_with(
        "hybrid /XRefStm at 9 unreadable: syntax error at byte "))
        << partial->warnings().front();
    EXPECT_TRUE(partial->get_object(3)->is_null());
}

}  // namespace
}  // namespace kv::cos
