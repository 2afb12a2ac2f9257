#include <gtest/gtest.h>

#include "inspect_fixture.h"

namespace kv::render {
namespace {

using testing::inspect;
using testing::make_pdf;
using testing::open_both;
using testing::with_pages;

std::vector<std::string> field_names(const DocumentStructure& s) {
  std::vector<std::string> out;
  for (const auto& f : s.fields) out.push_back(f.name);
  return out;
}

TEST(InspectFields, TreeNamesKindsValuesAndPages) {
  // 1 catalog, 2 pages, 3-5 pages; fields from 6.
  auto objects = with_pages(3, "/AcroForm << /Fields [6 0 R 9 0 R 11 0 R 12 0 R 6 0 R] >>");
  objects[4] = "<< /Type /Page /Parent 2 0 R /Annots [15 0 R 10 0 R 14 0 R] >>";
  objects.push_back("<< /T (address) /FT /Tx /Kids [7 0 R 8 0 R] >>");                       // 6
  objects.push_back("<< /T (street) /Parent 6 0 R /V (Main) /Rect [0 0 10 10] /P 4 0 R >>");  // 7
  objects.push_back("<< /T (city) /Parent 6 0 R /Kids [14 0 R] /TU ( Town ) >>");             // 8
  objects.push_back("<< /T (radio) /FT /Btn /Ff 32768 /Kids [10 0 R] >>");                    // 9
  objects.push_back("<< /T (kid) /Parent 9 0 R /Ff 13 0 R /Rect [5 5 1 1] >>");               // 10
  objects.push_back("<< /T (list) /FT /Ch /V [(A) 3 (B)] /AA << >> >>");                      // 11
  objects.push_back("<< /T (sig) /FT /Sig /V << /Type /Sig >> /Rect [0 0 1 1] /P 2 >>");      // 12
  objects.push_back("0");                                                                      // 13
  objects.push_back("<< /Subtype /Widget /Parent 8 0 R /Rect [1 2 3 4] >>");                   // 14
  objects.push_back("<< /Subtype /Widget /T (orphan) /FT /Tx /V 5 /Rect [0 0 1 1] >>");        // 15
  auto bytes = make_pdf(objects);
  for (auto& [name, doc] : open_both(bytes)) {
    auto s = inspect(*doc);
    ASSERT_EQ(field_names(s), (std::vector<std::string>{"address.street", "address.city", "radio.kid", "list", "sig",
                                                        "orphan"}))
        << name;
    EXPECT_EQ(s.fields[0].value, "Main");
    EXPECT_EQ(s.fields[0].page, 1u);
    EXPECT_EQ(s.fields[1].tooltip, "Town");
    EXPECT_EQ(s.fields[1].rect, (Rect{1, 2, 3, 4}));
    EXPECT_EQ(s.fields[1].page, 2u);  // found through the pages' Annots
    EXPECT_EQ(s.fields[2].kind, FieldKind::RadioButton);
    EXPECT_EQ(s.fields[2].rect, (Rect{1, 1, 5, 5}));
    EXPECT_EQ(s.fields[3].kind, FieldKind::ListBox);
    EXPECT_EQ(s.fields[3].value, "A, B");
    EXPECT_TRUE(s.fields[3].has_actions);
    EXPECT_EQ(s.fields[4].value, "signed");
    EXPECT_EQ(s.fields[4].page, 2u);  // the integer P, unchecked
    EXPECT_EQ(s.fields[5].value, std::nullopt);
    EXPECT_EQ(s.fields[5].page, 2u);
    EXPECT_TRUE(s.has_javascript);
    EXPECT_EQ(s.xfa_dynamic, std::nullopt);
  }
}

TEST(InspectFields, DepthAndClimbBounds) {
  // A field tree 40 levels deep lists nothing below level 32.
  auto deep = with_pages(1, "/AcroForm << /Fields [4 0 R] >>");
  for (int i = 0; i < 40; ++i) {
    deep.push_back(i + 1 < 40 ? "<< /T (f" + std::to_string(i) + ") /Kids [" + std::to_string(5 + i) + " 0 R] >>"
                              : "<< /T (leaf) /FT /Tx >>");
  }
  for (auto& [name, doc] : open_both(make_pdf(deep))) EXPECT_TRUE(inspect(*doc).fields.empty()) << name;

  // A widget whose parent chain is 65 fields long adds nothing; 64 adds its root.
  for (auto [parents, listed] : {std::pair{65, false}, std::pair{64, true}}) {
    auto climb = with_pages(1, "", "/Annots [4 0 R]");
    climb.push_back("<< /Subtype /Widget /T (w) /Parent 5 0 R >>");
    for (int i = 0; i < parents; ++i) {
      climb.push_back(i + 1 < parents ? "<< /T (p) /Parent " + std::to_string(6 + i) + " 0 R >>" : "<< /T (root) >>");
    }
    for (auto& [name, doc] : open_both(make_pdf(climb))) {
      EXPECT_EQ(inspect(*doc).fields.empty(), !listed) << name << " " << parents;
    }
  }
}

TEST(InspectFields, XfaKind) {
  struct Case {
    std::string catalog;
    std::optional<bool> dynamic;
  } cases[] = {
      {"/AcroForm << /XFA 9 /Fields [] >>", true},
      {"/AcroForm << /XFA 9 /Fields [4 0 R] >> /NeedsRendering false", false},
      {"/AcroForm << /XFA 9 /Fields [4 0 R] >> /NeedsRendering true", true},
      {"/AcroForm << /Fields [4 0 R] >>", std::nullopt},
  };
  for (const Case& c : cases) {
    auto objects = with_pages(1, c.catalog);
    objects.push_back("<< /T (a) /FT /Tx >>");
    for (auto& [name, doc] : open_both(make_pdf(objects))) EXPECT_EQ(inspect(*doc).xfa_dynamic, c.dynamic) << c.catalog;
  }
}

TEST(InspectLayers, DefaultStatesAndGroups) {
  std::string rb = "[[5 0 R 6 0 R] [7 0 R] [5 0 R 6 0 R 7 0 R]]";
  auto objects = with_pages(1, "/OCProperties << /OCGs [5 0 R 6 0 R 7 0 R << /Name (direct) >> 8 0 R 4 0 R] "
                               "/D << /BaseState /OFF /ON [5 0 R 7 0 R] /OFF [7 0 R] /RBGroups " + rb + " >> >>");
  objects.push_back("<< /Type /OCG /Name (One) >>");  // 4: listed after its own reference below
  objects.push_back("<< /Type /OCG /Name (  ) >>");   // 5
  objects.push_back("<< /Type /OCG /Name (Two) >>");  // 6
  objects.push_back("<< /Type /OCG /Name (Three) >>");  // 7
  objects.push_back("42");                             // 8
  for (auto& [name, doc] : open_both(make_pdf(objects))) {
    auto s = inspect(*doc);
    ASSERT_EQ(s.layers.size(), 4u) << name;
    EXPECT_EQ(s.layers[0].name, "Layer");
    EXPECT_TRUE(s.layers[0].on);
    EXPECT_FALSE(s.layers[1].on);
    EXPECT_FALSE(s.layers[2].on);  // OFF wins over ON
    EXPECT_EQ(s.layers[3].id, (ObjectId{4, 0}));
    EXPECT_EQ(s.layer_groups, (std::vector<std::vector<ObjectId>>{{{5, 0}, {6, 0}}, {{5, 0}, {6, 0}, {7, 0}}}));
  }
  // No default configuration: every layer on. A first group of 5,000 members keeps 4,096 and ends the groups.
  std::string big = "[[";
  for (int i = 0; i < 5000; ++i) big += "4 0 R ";
  big += "] [4 0 R 4 0 R]]";
  auto second = with_pages(1, "/OCProperties << /OCGs [4 0 R] /D << /RBGroups " + big + " >> >>");
  second.push_back("<< /Type /OCG >>");
  for (auto& [name, doc] : open_both(make_pdf(second))) {
    auto s = inspect(*doc);
    ASSERT_EQ(s.layer_groups.size(), 1u) << name;
    EXPECT_EQ(s.layer_groups[0].size(), 4096u);
    EXPECT_TRUE(s.layers.at(0).on);
  }
}

TEST(InspectFonts, NamesSubsetsEncodingsAndSubstitutes) {
  auto objects = with_pages(2);
  objects[2] = "<< /Type /Page /Parent 2 0 R /Resources << /Font << /F1 5 0 R /F2 6 0 R /F3 7 0 R /F4 8 0 R >> >> >>";
  objects[3] = "<< /Type /Page /Parent 2 0 R /Resources << /Font << /F1 9 0 R /F2 10 0 R /F3 11 0 R >> >> >>";
  objects.push_back("<< /Type /Font /Subtype /TrueType /BaseFont /ABCDEF+Arial-BoldMT /FontDescriptor 12 0 R >>");  // 5
  objects.push_back("<< /Type /Font /Subtype /Type3 /Encoding 13 0 R >>");                                          // 6
  objects.push_back("<< /Type /Font /Subtype /TrueType /BaseFont /Arial /Encoding /WinAnsiEncoding >>");             // 7
  objects.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /abcdef+Foo /FontDescriptor << /Flags -1 >> >>");     // 8
  objects.push_back("<< /Type /Font /Subtype /TrueType /BaseFont /XYZABC+Arial-BoldMT /FontDescriptor 12 0 R >>");  // 9
  objects.push_back("<< /Type /Font /Subtype /TrueType /BaseFont /Arial-BoldMT >>");                                 // 10
  objects.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /ABCDEF+ >>");                                          // 11
  objects.push_back("<< /Type /FontDescriptor /FontFile2 4 0 R /Flags 32 >>");                                        // 12
  objects.push_back("<< /Differences [] >>");                                                                        // 13
  for (auto& [name, doc] : open_both(make_pdf(objects))) {
    auto s = inspect(*doc);
    std::vector<std::string> names;
    for (const auto& f : s.fonts) names.push_back(f.name + (f.embedded ? " e" : "") + (f.subset ? " s" : ""));
    EXPECT_EQ(names, (std::vector<std::string>{"(unnamed) e", "ABCDEF+", "Arial", "Arial-BoldMT e s", "Arial-BoldMT",
                                               "abcdef+Foo"}))
        << name;
    ASSERT_EQ(s.fonts.size(), 6u);
    EXPECT_EQ(s.fonts[0].encoding, "Custom");
    EXPECT_EQ(s.fonts[0].substitute, std::nullopt);
    EXPECT_EQ(s.fonts[0].explanation, std::nullopt);
    EXPECT_EQ(s.fonts[2].encoding, "WinAnsiEncoding");
    EXPECT_EQ(s.fonts[2].substitute, "Helvetica");
    EXPECT_EQ(s.fonts[2].explanation,
              "names one of the standard 14 fonts, or a well-known alias of one, whose metrics are exact");
    // Flags of -1 count as 0: the Helvetica family by descriptor flags.
    EXPECT_EQ(s.fonts[5].substitute, "Helvetica");
    EXPECT_EQ(s.fonts[5].explanation,
              "not embedded and not a known family, so the nearest standard-14 face was chosen by its descriptor flags");
  }
}

}  // namespace
}  // namespace kv::render
