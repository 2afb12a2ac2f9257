#include <gtest/gtest.h>

#include "inspect_fixture.h"
#include "inspect/inspect_actions.h"

#include <limits>

namespace kv::render {
namespace {

using testing::inspect;
using testing::make_pdf;
using testing::open_both;
using testing::with_pages;

// Two pages (objects 3 and 4), annotations from object 5 on, listed in the pages' Annots.
SharedFileBytes annotated(const std::vector<std::string>& page0, const std::vector<std::string>& page1,
                          const std::string& catalog_extra = "") {
  auto objects = with_pages(0, catalog_extra);
  objects[1] = "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>";
  std::string a0, a1;
  for (std::size_t i = 0; i < page0.size(); ++i) a0 += std::to_string(5 + i) + " 0 R ";
  for (std::size_t i = 0; i < page1.size(); ++i) a1 += std::to_string(5 + page0.size() + i) + " 0 R ";
  objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [" + a0 + "] >>");
  objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [" + a1 + "] >>");
  for (const auto& a : page0) objects.push_back(a);
  for (const auto& a : page1) objects.push_back(a);
  return make_pdf(objects);
}

TEST(InspectComments, FieldsOfAComment) {
  auto bytes = annotated(
      {"<< /Subtype /FreeText /Rect [0 0 10 700] /C [1 0 0] /DA (0 0 1 rg /Helv 12 Tf) /Contents (a\r\nb\rc) "
       "/T (  Ann ) /M (D:20240315093000Z) /NM (n1) /F 132 /IT /FreeTextTypeWriter >>",
       "<< /Subtype /FreeText /Rect [0 0 10 100] /C [1 0 0] /DA (/Helv 12 Tf 0 g) /IRT 5 0 R /F 256 >>",
       "<< /Subtype /Highlight /Rect [0 0 10 50] /C [0 0 0 1] /QuadPoints [1 2 3 4 5 6 7 8 9 10 11 12] >>",
       "<< /Subtype /Ink /Rect [0 0 1 1] /Subj ( Signature ) /DA (1 rg 0 0 1 rg) >>",
       "<< /Subtype /Stamp /Rect [0 0 1 1] /Name /OVCustomSignature >>",
       "<< /Subtype /Stamp /Rect [0 0 1 1] /Name /OVCustomSignature /OVPictureImage true >>",
       "<< /Subtype /Widget /Rect [0 0 1 1] >>", "<< /Rect [0 0 1 1] >>"},
      {});
  for (auto& [name, doc] : open_both(bytes)) {
    auto s = inspect(*doc);
    ASSERT_EQ(s.comments.size(), 6u) << name;
    const CommentEntry& a = s.comments[0];
    EXPECT_EQ(a.colour, (Colour{0, 0, 1}));
    EXPECT_EQ(a.contents, "a\nb\nc");
    EXPECT_EQ(a.author, "Ann");
    EXPECT_EQ(a.modified, "2024-03-15 09:30");
    EXPECT_TRUE(a.locked);
    EXPECT_TRUE(a.signature_mark);
    EXPECT_EQ(a.intent, "FreeTextTypeWriter");
    const CommentEntry& b = s.comments[1];
    EXPECT_EQ(b.colour, (Colour{1, 0, 0}));
    EXPECT_EQ(b.in_reply_to, "n1");
    EXPECT_FALSE(b.locked);
    EXPECT_EQ(b.annotation_index, 1u);
    const CommentEntry& c = s.comments[2];
    EXPECT_EQ(c.colour, std::nullopt);
    ASSERT_EQ(c.quad_points.size(), 1u);
    EXPECT_EQ(c.quad_points[0][7], 8.0f);
    // Ink with a trimmed Subj of Signature; the stamps by their picture flag.
    std::vector<bool> marks;
    for (std::size_t i = 3; i < 6; ++i) marks.push_back(s.comments[i].signature_mark);
    EXPECT_EQ(marks, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(s.comments[3].colour, std::nullopt);
  }
}

TEST(InspectComments, SortedByPageThenTopEdge) {
  auto bytes = annotated({"<< /Subtype /Text /Rect [0 0 1 100] /NM (low) >>", "<< /Subtype /Text /NM (norect) >>",
                          "<< /Subtype /Text /Rect [0 -9 1 -5] /NM (negative) >>",
                          "<< /Subtype /Text /Rect [0 0 1 700] /NM (high) >>"},
                         {"<< /Subtype /Text /Rect [0 0 1 790] /NM (next page) >>"});
  for (auto& [name, doc] : open_both(bytes)) {
    auto s = inspect(*doc);
    std::vector<std::string> order;
    for (const auto& c : s.comments) order.push_back(c.name.value_or("?"));
    EXPECT_EQ(order, (std::vector<std::string>{"high", "low", "norect", "negative", "next page"})) << name;
  }
}

TEST(InspectComments, TotalOrderOfTops) {
  auto at = [](std::uint64_t page, float top, std::uint64_t index) {
    CommentEntry c;
    c.page = page;
    c.rect = {0, 0, 0, top};
    c.annotation_index = index;
    return c;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  std::vector<CommentEntry> list{at(0, -0.0f, 0), at(0, 0.0f, 1), at(0, -nan, 2), at(0, nan, 3), at(0, 5, 4), at(0, 5, 5)};
  sort_comments(list);
  std::vector<std::uint64_t> order;
  for (const auto& c : list) order.push_back(c.annotation_index);
  EXPECT_EQ(order, (std::vector<std::uint64_t>{3, 4, 5, 1, 0, 2}));
}

TEST(InspectLinks, TargetsOfLinks) {
  auto bytes = annotated(
      {"<< /Subtype /Link /Rect [0 0 5 5] /Dest [4 0 R /Fit] >>",
       "<< /Subtype /Link /Dest (missing) /A << /S /URI /URI (http://x) >> >>",
       "<< /Subtype /Link /A << /S /URI /URI (http://example.org) >> >>",
       "<< /Subtype /Link /A << /S /JavaScript /JS (app.alert(1)) >> >>",
       "<< /Subtype /Link /A << /S /Launch >> >>",
       "<< /Subtype /Link /A << /S /GoToR /F (other.pdf) /D [3 /Fit] >> >>",
       "<< /Subtype /Link /A << /S /GoToR /F << /FS /URL /F (http://x) >> >> >>",
       "<< /Subtype /Link /A << /S /SetOCGState /State [/OFF 5 0 R 6 0 R /Toggle 7 0 R] >> >>",
       "<< /Subtype /Link /A << /S /GoTo /D [99 0 R /Fit] >> >>"},
      {});
  for (auto& [name, doc] : open_both(bytes)) {
    auto s = inspect(*doc);
    ASSERT_EQ(s.links.size(), 7u) << name;
    EXPECT_EQ(std::get<Destination>(s.links[0].target), (Destination{1, ViewFit{}}));
    EXPECT_EQ(s.links[0].rect, (Rect{0, 0, 5, 5}));
    EXPECT_EQ(std::get<std::string>(s.links[1].target), "http://example.org");
    EXPECT_EQ(s.links[1].annotation_index, 2u);
    EXPECT_EQ(std::get<LinkOther>(s.links[2].target).action, "JavaScript");
    EXPECT_EQ(std::get<LinkOther>(s.links[3].target).action, "Launch");
    const auto& remote = std::get<RemoteGoTo>(s.links[4].target);
    EXPECT_EQ(remote.file, "other.pdf");
    EXPECT_EQ(std::get<RemoteExplicitDestination>(remote.destination), (RemoteExplicitDestination{3, ViewFit{}}));
    EXPECT_EQ(std::get<LinkOther>(s.links[5].target).action, "GoToR");
    const auto& layers = std::get<LayerStateAction>(s.links[6].target);
    EXPECT_EQ(layers.changes, (std::vector<LayerStateChange>{
                                  {LayerState::Off, {5, 0}}, {LayerState::Off, {6, 0}}, {LayerState::Toggle, {7, 0}}}));
    EXPECT_TRUE(s.has_javascript);
    EXPECT_TRUE(s.comments.empty());
  }
}

TEST(InspectActions, LayerStateAndRemoteGoToEdges) {
  std::string big_state = "[/ON ";
  for (int i = 0; i < 1999; ++i) big_state += "5 0 R ";
  big_state += "]";
  auto bytes = make_pdf({"<< /Type /Catalog >>", "<< /State [5 0 R /Hide 6 0 R /ON 7 0 R] /PreserveRB 3 >>",
                         "<< /State " + big_state + " /PreserveRB false >>",
                         "<< /F (f.pdf) /D /" + std::string(1025, 'n') + " >>", "<< /F (f.pdf) >>",
                         "<< /F << /UF () /F (x.pdf) >> >>"});
  for (auto& [name, doc] : open_both(bytes)) {
    auto dict = [&](std::uint32_t n) { return *doc->dictionary({n, 0}).value()->as_dictionary(); };
    auto a = read_layer_state_action(*doc, dict(2));
    EXPECT_EQ(a.changes, (std::vector<LayerStateChange>{{LayerState::On, {7, 0}}})) << name;
    EXPECT_TRUE(a.preserve_rb);
    auto b = read_layer_state_action(*doc, dict(3));
    EXPECT_EQ(b.changes.size(), 1023u);
    EXPECT_FALSE(b.preserve_rb);
    // MuPDF cuts names at 127 bytes, so only our object layer sees the long name.
    if (name == "object layer") {
      EXPECT_FALSE(read_remote_go_to(*doc, dict(4)));
    }
    auto plain = read_remote_go_to(*doc, dict(5));
    ASSERT_TRUE(plain);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(plain->destination));
    EXPECT_FALSE(read_remote_go_to(*doc, dict(6)));
  }
}

}  // namespace
}  // namespace kv::render
