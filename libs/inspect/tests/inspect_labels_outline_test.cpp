#include <gtest/gtest.h>

#include "inspect_fixture.h"

namespace kv::render {
namespace {

using testing::inspect;
using testing::make_pdf;
using testing::open_both;
using testing::with_pages;

std::vector<std::string> labels_of(const DocumentStructure& s) {
  std::vector<std::string> out;
  for (const auto& p : s.pages) out.push_back(p.label);
  return out;
}

struct LabelCase {
  const char* what;
  std::size_t pages;
  std::string page_labels;  // the catalog's PageLabels value
  std::vector<std::string> extra_objects;
  std::vector<std::string> labels;
  std::vector<std::string> warnings;
};

TEST(InspectPageLabels, LabelsAndWarnings) {
  const std::string skip = "Page labels were skipped: ";
  const std::string physical = "; using physical page numbers.";
  std::vector<LabelCase> cases = {
      {"roman then decimal", 6, "<< /Nums [0 << /S /r >> 4 << /S /D >>] >>", {},
       {"i", "ii", "iii", "iv", "1", "2"}, {}},
      {"prefixed letters", 3, "<< /Nums [0 << /S /A /P (A-) /St 26 >>] >>", {}, {"A-Z", "A-AA", "A-BB"}, {}},
      {"prefix alone", 2, "<< /Nums [0 << /P (Cover) >>] >>", {}, {"Cover", "Cover"}, {}},
      {"unknown styles", 2, "<< /Nums [0 << /S /d >> 1 << /S /DD /P (x) >>] >>", {}, {"1", "x"}, {}},
      {"start below one", 2, "<< /Nums [0 << /S /D /St -5 >>] >>", {}, {"1", "2"}, {}},
      {"same start twice", 2, "<< /Nums [0 << /S /r >> 0 << /S /D /St 7 >>] >>", {}, {"7", "8"},
       {"Page labels: a range starts on page 1 twice; the later one is used."}},
      {"roman too long", 2, "<< /Nums [0 << /S /r /St 2000000 >>] >>", {}, {"1", "2"},
       {"Page labels: labels from page 1 exceed 1024 UTF-8 bytes; those pages show their physical page numbers."}},
      {"prefix fills the room", 1, "<< /Nums [0 << /S /D /P (" + std::string(1024, 'p') + ") >>] >>", {}, {"1"},
       {"Page labels: labels from page 1 exceed 1024 UTF-8 bytes; those pages show their physical page numbers."}},
      {"raw prefix too long", 1, "<< /Nums [0 << /P (" + std::string(2051, 'p') + ") >>] >>", {}, {"1"},
       {skip + "a raw prefix exceeds 2050 bytes" + physical}},
      {"kid cycle", 2, "5 0 R", {"<< /Kids [5 0 R] /Nums [0 << /S /r >>] >>"}, {"1", "2"},
       {skip + "the number tree repeats a node or contains a cycle" + physical}},
      {"missing kid", 2, "<< /Kids [99 0 R] >>", {}, {"1", "2"},
       {skip + "a number tree reference is missing or cyclic" + physical}},
      {"bad keys ignored", 2, "<< /Nums [-1 << /S /r >> 0.5 << /S /r >> 1 << /P (b) >>] >>", {}, {"1", "b"}, {}},
      {"integer", 2, "7", {}, {"1", "2"}, {}},
  };
  // A tree of 33 levels: kids chain objects 5 .. 37, the leaf at depth 33.
  {
    LabelCase deep{"too deep", 1, "5 0 R", {}, {"1"}, {skip + "the number tree is too deep" + physical}};
    for (int i = 0; i < 33; ++i) deep.extra_objects.push_back("<< /Kids [" + std::to_string(6 + i) + " 0 R] >>");
    deep.extra_objects.push_back("<< /Nums [0 << /S /r >>] >>");
    cases.push_back(deep);
  }
  {
    std::string nums = "<< /Nums [";
    for (int i = 0; i < 200'001; ++i) nums += "1 2 ";
    nums += "] >>";
    cases.push_back({"huge Nums", 1, nums, {}, {"1"}, {skip + "the number tree has too many entries" + physical}});
  }
  for (const LabelCase& c : cases) {
    auto objects = with_pages(c.pages, "/PageLabels " + c.page_labels);
    // Extra objects start at 3 + pages; the cases above number them for one page less or more.
    while (objects.size() < 4) objects.push_back("null");
    for (const auto& extra : c.extra_objects) objects.push_back(extra);
    auto bytes = make_pdf(objects);
    for (auto& [name, doc] : open_both(bytes)) {
      ASSERT_TRUE(doc) << c.what;
      auto s = inspect(*doc);
      EXPECT_EQ(labels_of(s), c.labels) << c.what << " / " << name;
      EXPECT_EQ(s.warnings, c.warnings) << c.what << " / " << name;
    }
  }
}

std::string outline_item(const std::string& extra) { return "<< /Title (t) " + extra + " >>"; }

TEST(InspectOutline, TreeDestinationsAndOpenState) {
  // 1 catalog, 2 pages, 3-4 pages, 5 outlines, 6..9 items, 10 dests.
  auto objects = with_pages(2, "/Outlines 5 0 R /Names << /Dests 10 0 R >>");
  objects.push_back("<< /First 6 0 R >>");
  objects.push_back("<< /Title (One) /Dest [4 0 R /Fit] /A << /S /GoTo /D [3 0 R /Fit] >> /Next 7 0 R /First 8 0 R /Count 2 >>");
  objects.push_back("<< /Title (Two) /Dest (nowhere) /A << /S /GoTo /D (there) >> /Next 6 0 R /Count -3 >>");
  objects.push_back("<< /Title (Child) /Dest [0 /XYZ null 700 0] /Next 9 0 R /Count 9 0 R >>");
  objects.push_back("<< /Dest (there) >>");
  objects.push_back("<< /Names [(there) [3 0 R /FitH 500]] >>");
  auto bytes = make_pdf(objects);
  for (auto& [name, doc] : open_both(bytes)) {
    auto s = inspect(*doc);
    ASSERT_EQ(s.outline.size(), 2u) << name;
    const OutlineItem& one = s.outline[0];
    EXPECT_EQ(one.title, "One");
    EXPECT_TRUE(one.open);
    ASSERT_TRUE(one.destination);
    EXPECT_EQ(one.destination->page, 1u);
    ASSERT_EQ(one.children.size(), 2u);
    EXPECT_EQ(one.children[0].destination, (Destination{0, ViewXyz{std::nullopt, 700.0f, std::nullopt}}));
    EXPECT_FALSE(one.children[0].open);
    EXPECT_EQ(one.children[1].title, "");
    EXPECT_EQ(one.children[1].destination, (Destination{0, ViewFitH{500.0f}}));
    const OutlineItem& two = s.outline[1];
    EXPECT_FALSE(two.open);
    EXPECT_EQ(two.destination, (Destination{0, ViewFitH{500.0f}}));
    EXPECT_FALSE(s.outline_truncated);
  }
}

TEST(InspectOutline, LimitsOnDepthAndItemCount) {
  // 40 nested levels.
  auto deep = with_pages(1, "/Outlines 4 0 R");
  deep.push_back("<< /First 5 0 R >>");
  for (int i = 0; i < 40; ++i) deep.push_back(outline_item(i + 1 < 40 ? "/First " + std::to_string(6 + i) + " 0 R" : ""));
  // 10,001 siblings.
  auto wide = with_pages(1, "/Outlines 4 0 R");
  wide.push_back("<< /First 5 0 R >>");
  for (int i = 0; i < 10'001; ++i) wide.push_back(outline_item(i + 1 < 10'001 ? "/Next " + std::to_string(6 + i) + " 0 R" : ""));
  auto depth_of = [](const std::vector<OutlineItem>* level) {
    int d = 0;
    while (!level->empty()) {
      ++d;
      level = &level->front().children;
    }
    return d;
  };
  for (auto& [name, doc] : open_both(make_pdf(deep))) {
    auto s = inspect(*doc);
    EXPECT_EQ(depth_of(&s.outline), 33) << name;
    EXPECT_TRUE(s.outline_truncated) << name;
  }
  for (auto& [name, doc] : open_both(make_pdf(wide))) {
    auto s = inspect(*doc);
    EXPECT_EQ(s.outline.size(), 10'000u) << name;
    EXPECT_TRUE(s.outline_truncated) << name;
  }
}

}  // namespace
}  // namespace kv::render
