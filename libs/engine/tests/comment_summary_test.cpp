#include "engine/comment_summary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "cos/limits.h"
#include "engine/tests/engine_fixture.h"
#include "testsupport/commands.h"
#include "testsupport/files.h"
#include "testsupport/pdf_builder.h"

namespace kv::engine {
namespace {

// The text pdftotext reads from the PDF, or empty without pdftotext.
std::string pdftotext_of(const SharedBytes& bytes) {
    const auto dir = testsupport::fresh_temp_dir("comment_summary");
    const auto file = dir / "summary.pdf";
    {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes->data()),
                  static_cast<std::streamsize>(bytes->size()));
    }
    std::string text = testsupport::command_output(
        "pdftotext " + testsupport::shell_quote(file.string()) + " - 2>/dev/null");
    std::filesystem::remove_all(dir);
    return text;
}

render::CommentEntry comment(std::string subtype, std::uint64_t page,
                             std::optional<std::string> author = std::nullopt,
                             std::optional<std::string> contents = std::nullopt) {
    render::CommentEntry c;
    c.subtype = std::move(subtype);
    c.page = page;
    c.author = std::move(author);
    c.contents = std::move(contents);
    return c;
}

TEST(CommentSummary, DisplayNames) {
    EXPECT_EQ(subtype_display_name("Text"), "Sticky Note");
    EXPECT_EQ(subtype_display_name("StrikeOut"), "Strikethrough");
    EXPECT_EQ(subtype_display_name("Widget"), "Widget");
    EXPECT_EQ(subtype_display_name("Foo"), "Foo");
    render::CommentEntry cloud = comment("Square", 0);
    cloud.intent = "PolygonCloud";
    EXPECT_EQ(comment_display_name(cloud), "Cloud");
    EXPECT_EQ(comment_display_name(comment("FreeText", 0)), "Text Box");
}

TEST(CommentSummary, EmptyListsAndOnlyReplies) {
    render::CommentEntry reply = comment("Text", 0);
    reply.in_reply_to = "x";
    for (const auto& list :
         {std::vector<render::CommentEntry>{}, std::vector<render::CommentEntry>{reply}}) {
        EXPECT_EQ(comment_summary_text("doc.pdf", list, SummaryOrder::Page),
                  "Summary of Comments on doc.pdf\n\nThis document has no comments.\n");
    }
}

TEST(CommentSummary, PageOrderNumbersPerPageWithRepliesIndented) {
    render::CommentEntry first = comment("Text", 1, "Ann", "two\nlines");
    first.name = "n1";
    first.modified = "2026-01-02 03:04";
    render::CommentEntry reply = comment("Text", 1, "Bo", "re: one\r\nre: two");
    reply.in_reply_to = "n1";
    reply.name = "n2";
    render::CommentEntry deeper = comment("Text", 1, "Cy", "");
    deeper.in_reply_to = "n2";
    render::CommentEntry status = comment("Text", 1, "Di", "Accepted set by Di");
    status.in_reply_to = "n1";
    status.state = "Accepted";
    const std::vector<render::CommentEntry> list = {first,
                                                    reply,
                                                    deeper,
                                                    status,
                                                    comment("Square", 1),
                                                    comment("Ink", 1, std::nullopt, ""),
                                                    comment("Circle", 2, "Zoe")};
    EXPECT_EQ(comment_summary_text("t", list, SummaryOrder::Page),
              "Summary of Comments on t\n\n"
              "Page: 2\n"
              "Number: 1  Author: Ann  Subject: Sticky Note  Date: 2026-01-02 03:04\n"
              "two\nlines\n"
              "    Author: Bo  Subject: Reply  Date: \n"
              "    re: one\n    re: two\n"
              "        Author: Cy  Subject: Reply  Date: \n"
              "\n"
              "Number: 2  Author:   Subject: Rectangle  Date: \n\n"
              "Number: 3  Author:   Subject: Pencil  Date: \n\n"
              "Page: 3\n"
              "Number: 1  Author: Zoe  Subject: Oval  Date: \n\n");
}

TEST(CommentSummary, SortedOrdersKeepNumbersAndAddPages) {
    const std::vector<render::CommentEntry> list = {comment("Text", 0, "adam"),
                                                    comment("Square", 0, "Zoe"), comment("Ink", 1)};
    EXPECT_EQ(comment_summary_text("t", list, SummaryOrder::Author),
              "Summary of Comments on t\n\n"
              "Number: 1  Author:   Subject: Pencil  Page: 2  Date: \n\n"
              "Number: 2  Author: Zoe  Subject: Rectangle  Page: 1  Date: \n\n"
              "Number: 1  Author: adam  Subject: Sticky Note  Page: 1  Date: \n\n");
    const std::string by_type = comment_summary_text("t", list, SummaryOrder::Type);
    EXPECT_LT(by_type.find("Pencil"), by_type.find("Rectangle"));
    EXPECT_LT(by_type.find("Rectangle"), by_type.find("Sticky Note"));
}

TEST(CommentSummary, DocumentIsALetterSizedPdfOfTheText) {
    DocumentSession session;
    const DocumentId id = test::open_ok(
        session, testsupport::build_pdf(
                     "%PDF-1.7\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
                     "2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n"
                     "3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots "
                     "[<< /Type /Annot /Subtype /Text /Rect [0 0 20 20] /T (Ann) /Contents "
                     "<FEFF0041200B0042> /M (D:20260102030405Z) >>] >> endobj\n"
                     "{{xref}}\ntrailer << /Size {{size}} /Root 1 0 R >>\n{{startxref}}")
                     .shared());
    EXPECT_EQ(find_document(session, id)->inspection.comments.size(), 1u);
    auto bytes = create_comment_summary_document(session, id, SummaryOrder::Page);
    ASSERT_TRUE(bytes) << bytes.error().message();
    auto summary = cos::Document::load(*bytes, std::nullopt, cos::kMaxDecodeLimit);
    ASSERT_TRUE(summary);
    const std::string text = pdftotext_of(*bytes);
    EXPECT_NE(text.find("Characters Helvetica can't draw are written as [U+XXXX] code points."),
              std::string::npos);
    EXPECT_NE(text.find("Summary of Comments on test.pdf"), std::string::npos);
    EXPECT_NE(text.find("A[U+200B]B"), std::string::npos);
    EXPECT_NE(text.find("Date: 2026-01-02 03:04"), std::string::npos);
    EXPECT_EQ(create_comment_summary_document(session, 99, SummaryOrder::Page).error(),
              EngineError::no_such_document());
}

}  // namespace
}  // namespace kv::engine
