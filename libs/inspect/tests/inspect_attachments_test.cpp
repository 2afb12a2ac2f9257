#include <gtest/gtest.h>

#include "inspect_fixture.h"
#include "inspect/inspect_attachments.h"

namespace kv::render {
namespace {

using testing::inspect;
using testing::make_pdf;
using testing::open_both;
using testing::with_pages;

// 1 catalog, 2 pages, 3 page with annotations; 4.. attachments.
SharedFileBytes attachment_pdf() {
  auto objects = with_pages(1, "/Names << /EmbeddedFiles 4 0 R /JavaScript << /Names [] >> >>",
                            "/Annots [9 0 R 10 0 R 11 0 R]");
  objects.push_back("<< /Kids [5 0 R] >>");                                                                  // 4
  objects.push_back("<< /Names [(both.txt) 6 0 R (both.txt) 13 0 R /named 13 0 R (ext) 14 0 R] >>");       // 5
  objects.push_back("<< /Type /Filespec /F (f-name) /UF (uf-name) /Desc ( about ) /EF << /F 7 0 R /UF 8 0 R >> >>");  // 6
  objects.push_back("<< /Length 5 >>\nstream\nFFFFF\nendstream");                                           // 7
  objects.push_back("<< /Length 2 /Params << /Size 99 >> >>\nstream\nUU\nendstream");                       // 8
  objects.push_back("<< /Subtype /FileAttachment /Rect [0 0 1 1] /FS 12 0 R /Contents (note) >>");          // 9
  objects.push_back("<< /Subtype /FileAttachment /Rect [0 0 1 1] >>");                                      // 10
  objects.push_back("<< /Subtype /FileAttachment /Rect [0 0 1 1] /FS << /F (x) >> >>");                     // 11
  objects.push_back("<< /EF << /F 15 0 R >> >>");                                                           // 12
  objects.push_back("<< /UF (second) >>");                                                                  // 13
  objects.push_back("<< /F (external.doc) >>");                                                             // 14
  objects.push_back("<< /Length 17 /Filter /ASCIIHexDecode >>\nstream\n68656c6c6f20776f726c64>\nendstream");  // 15
  return make_pdf(objects);
}

TEST(InspectAttachments, ListedWithNamesSizesAndSources) {
  auto bytes = attachment_pdf();
  for (auto& [name, doc] : open_both(bytes)) {
    auto s = inspect(*doc);
    ASSERT_EQ(s.attachments.size(), 6u) << name;
    // Annotations first: one with FS (named by Contents), one with a spec naming no embedded file.
    EXPECT_EQ(s.attachments[0].name, "note");
    EXPECT_TRUE(s.attachments[0].embedded);
    EXPECT_EQ(s.attachments[0].source, (AttachmentSource{AnnotationFileSource{0, 0}}));
    EXPECT_EQ(s.attachments[1].name, "x");
    EXPECT_FALSE(s.attachments[1].embedded);
    // The embedded F stream's stored size; UF names it.
    EXPECT_EQ(s.attachments[2].name, "uf-name");
    EXPECT_EQ(s.attachments[2].size, 5u);
    EXPECT_EQ(s.attachments[2].description, "about");
    EXPECT_EQ(s.attachments[3].name, "second");
    EXPECT_EQ(s.attachments[4].name, "second");
    EXPECT_EQ(s.attachments[4].source, (AttachmentSource{EmbeddedFileSource{""}}));  // a Name key
    EXPECT_EQ(s.attachments[5].name, "external.doc");
    // Both file attachment annotations are comments too.
    EXPECT_EQ(s.comments.size(), 3u);
    EXPECT_TRUE(s.has_javascript);
  }
}

TEST(InspectAttachments, ReadingBytesAndItsMessages) {
  auto bytes = attachment_pdf();
  struct Case {
    AttachmentSource source;
    tl::expected<std::string, std::string> answer;
  } cases[] = {
      {EmbeddedFileSource{"both.txt"}, std::string("UU")},  // UF before F, the first entry of the key
      {AnnotationFileSource{0, 0}, std::string("hello world")},
      {AnnotationFileSource{0, 1}, tl::unexpected(std::string("annotation has no file"))},
      {AnnotationFileSource{0, 2}, tl::unexpected(std::string("the file is not embedded (external reference)"))},
      {AnnotationFileSource{0, 3}, tl::unexpected(std::string("annotation not found"))},
      {AnnotationFileSource{1, 0}, tl::unexpected(std::string("page not found"))},
      {EmbeddedFileSource{"nothing"}, tl::unexpected(std::string("attachment not found"))},
      {EmbeddedFileSource{"ext"}, tl::unexpected(std::string("the file is not embedded (external reference)"))},
  };
  for (const Case& c : cases) EXPECT_EQ(read_attachment(bytes, std::nullopt, c.source), c.answer);

  auto no_names = make_pdf(with_pages(1, "", "/Annots << >>"));
  EXPECT_EQ(read_attachment(no_names, std::nullopt, EmbeddedFileSource{"a"}), tl::unexpected(std::string("no /Names")));
  EXPECT_EQ(read_attachment(no_names, std::nullopt, AnnotationFileSource{0, 0}),
            tl::unexpected(std::string("object has wrong type; expected type Array but found type Dictionary")));
  auto no_annots = make_pdf(with_pages(1, "/Names << >>"));
  EXPECT_EQ(read_attachment(no_annots, std::nullopt, AnnotationFileSource{0, 0}),
            tl::unexpected(std::string("missing required dictionary key \"Annots\"")));
  EXPECT_EQ(read_attachment(no_annots, std::nullopt, EmbeddedFileSource{"a"}),
            tl::unexpected(std::string("no /EmbeddedFiles")));
}

TEST(InspectStructure, InformationMarkedAndUnreadableCatalog) {
  auto objects = with_pages(1, "/MarkInfo << /Marked 5 0 R >>");
  objects.push_back("<< /Title (  ) /Author <FEFF0041006E006E> /Producer /Maker >>");  // 4
  objects.push_back("true");                                                          // 5
  for (auto& [name, doc] : open_both(make_pdf(objects, "/Info 4 0 R"))) {
    auto s = inspect(*doc);
    EXPECT_EQ(s.title, std::nullopt) << name;
    EXPECT_EQ(s.author, "Ann");
    EXPECT_EQ(s.producer, "Maker");
    EXPECT_FALSE(s.marked);  // a referenced Marked is not followed
  }
  auto marked = with_pages(1, "/MarkInfo << /Marked true >>");
  for (auto& [name, doc] : open_both(make_pdf(marked))) EXPECT_TRUE(inspect(*doc).marked) << name;
}

}  // namespace
}  // namespace kv::render
