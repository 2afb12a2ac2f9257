#include "organize/combine_builder.h"

#include <gtest/gtest.h>

#include "organize/pages.h"
#include "organize/tests/fixtures.h"

namespace kv::organize {
namespace {

// Pages with an output intent and a PDF/X version in the information
// dictionary, trapped as given.
cos::Document pdfx(int pages, const char* trapped) {
    cos::Document document = test::load_text(test::numbered_pages(
        pages, "/OutputIntents [<< /S /GTS_PDFX /OutputConditionIdentifier (CGATS) >>]"));
    EXPECT_TRUE(set_info_entry(document, "GTS_PDFXVersion",
                               cos::Object::string(cos::PdfString::literal("PDF/X-1a:2001"))));
    EXPECT_TRUE(set_info_entry(document, "Trapped", cos::Object::name(trapped)));
    return document;
}

std::size_t intents_of(const cos::Document& document) {
    return read_output_identity(document).intents.size();
}

TEST(CombineBuilder, IdentityKeptOnlyWhenEveryDocumentSharesIt) {
    CombineBuilder same(cos::Document::create(), false);
    ASSERT_TRUE(append_document_pages(same, "one", pdfx(3, "False"), std::nullopt));
    ASSERT_TRUE(append_document_pages(same, "two", pdfx(2, "False"), std::nullopt));
    auto kept = combine_documents(std::move(same));
    ASSERT_TRUE(kept);
    EXPECT_EQ(page_count(*kept).value(), 5u);
    EXPECT_EQ(intents_of(*kept), 1u);
    EXPECT_EQ(info_string(*kept, "GTS_PDFXVersion"), "PDF/X-1a:2001");
    const auto path = test::save_to(*kept, "combine-identity");
    EXPECT_EQ(test::qpdf_problems(path), "");
    EXPECT_EQ(test::page_texts(path),
              (std::vector<std::string>{"Page 1", "Page 2", "Page 3", "Page 1", "Page 2"}));

    CombineBuilder differing(cos::Document::create(), false);
    ASSERT_TRUE(append_document_pages(differing, "one", pdfx(1, "False"), std::nullopt));
    ASSERT_TRUE(append_document_pages(differing, "two", pdfx(1, "False"), std::nullopt));
    ASSERT_TRUE(append_document_pages(differing, "three", pdfx(1, "True"), std::nullopt));
    auto dropped = combine_documents(std::move(differing));
    ASSERT_TRUE(dropped);
    EXPECT_EQ(intents_of(*dropped), 0u);
}

TEST(CombineBuilder, PageChoicesAndRefusals) {
    CombineBuilder builder(cos::Document::create(), true);
    const cos::Document three = test::load_text(test::numbered_pages(3));
    const auto before = builder.combined_document.edited_objects().size();
    EXPECT_EQ(
        append_document_pages(builder, "x", three, std::vector<std::uint64_t>{3}).error().message(),
        "page 4 does not exist");
    EXPECT_EQ(builder.combined_document.edited_objects().size(), before);
    ASSERT_TRUE(append_document_pages(builder, "none", three, std::vector<std::uint64_t>{}));
    EXPECT_TRUE(builder.file_bookmarks.empty());
    ASSERT_TRUE(append_document_pages(builder, "some", three, std::vector<std::uint64_t>{2, 0, 2}));
    auto result = finish_combine(std::move(builder));
    ASSERT_TRUE(result);
    const auto path = test::save_to(result->document, "combine-choices");
    EXPECT_EQ(test::page_texts(path), (std::vector<std::string>{"Page 3", "Page 1", "Page 3"}));
}

}  // namespace
}  // namespace kv::organize
