#include "testsupport/pdf_builder.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "cos/parser.h"

namespace kv::testsupport {
namespace {

constexpr const char* kSimple = R"(%PDF-1.7
1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj
2 0 obj << /Type /Pages /Kids [] /Count 0 >> endobj
4 0 obj << /Length {{length}} >> stream
hello
endstream endobj
{{xref}}
trailer << /Size {{size}} /Root 1 0 R >>
{{startxref}})";

TEST(PdfBuilder, OffsetsPointAtHeaders) {
    BuiltPdf pdf = build_pdf(kSimple);
    ASSERT_EQ(pdf.offsets.size(), 3u);
    for (const auto& [number, offset] : pdf.offsets) {
        auto obj = cos::parse_indirect_object(pdf.shared(), offset, cos::no_length);
        ASSERT_TRUE(obj) << number;
        EXPECT_EQ(obj->number, number);
    }
    EXPECT_NE(pdf.text.find("/Length 5 >>"), std::string::npos);
    EXPECT_NE(pdf.text.find("/Size 5 "), std::string::npos);
    const std::uint64_t x = pdf.xref_offsets.at(0);
    EXPECT_EQ(pdf.text.substr(x, 5), "xref\n");
    EXPECT_NE(pdf.text.find("xref\n0 3\n0000000000 65535 f\r\n"), std::string::npos);
    EXPECT_NE(pdf.text.find(fmt::format("4 1\n{:010} 00000 n\r\n", pdf.offsets.at(4))),
              std::string::npos);
    EXPECT_NE(pdf.text.find(fmt::format("startxref\n{}\n%%EOF\n", x)), std::string::npos);
}

TEST(PdfBuilder, BreaksOnPurpose) {
    Breakage breakage;
    breakage.startxref_delta = 3;
    breakage.entry_delta[2] = -1;
    breakage.listed_free.insert(4);
    BuiltPdf pdf = build_pdf(kSimple, breakage);
    EXPECT_NE(pdf.text.find(fmt::format("startxref\n{}\n", pdf.xref_offsets.at(0) + 3)),
              std::string::npos);
    EXPECT_NE(pdf.text.find(fmt::format("{:010} 00000 n\r\n", pdf.offsets.at(2) - 1)),
              std::string::npos);
    EXPECT_NE(pdf.text.find("4 1\n0000000000 00000 f\r\n"), std::string::npos);
}

TEST(PdfBuilder, IncrementalUpdatesAndForwardOffsets) {
    BuiltPdf pdf = build_pdf(R"(%PDF-1.7
1 0 obj << /Next {{offset 9}} >> endobj
{{xref}}
trailer << /Size {{size}} >>
{{startxref}}1 0 obj << /V 2 >> endobj
9 0 obj null endobj
{{xref}}
trailer << /Size {{size}} /Prev {{prev}} >>
{{startxref}})");
    ASSERT_EQ(pdf.xref_offsets.size(), 2u);
    EXPECT_NE(pdf.text.find(fmt::format("/Next {} >>", pdf.offsets.at(9))), std::string::npos);
    EXPECT_NE(pdf.text.find(fmt::format("/Size 10 /Prev {} >>", pdf.xref_offsets[0])),
              std::string::npos);
    // The second table lists only what the update defines, in two runs.
    const std::string second = pdf.text.substr(pdf.xref_offsets[1]);
    EXPECT_EQ(second.substr(0, 8), "xref\n1 1");
    EXPECT_NE(second.find("9 1\n"), std::string::npos);
    EXPECT_EQ(pdf.text.substr(pdf.offsets.at(1), 17), "1 0 obj << /V 2 >");
}

}  // namespace
}  // namespace kv::testsupport
