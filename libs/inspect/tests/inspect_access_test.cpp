#include <gtest/gtest.h>

#include "inspect_fixture.h"
#include "inspect/inspect_access.h"

namespace kv::render {
namespace {

using testing::make_pdf;
using testing::open_both;
using testing::open_converted;

// Object 2 .. n+1 each refer to the next; the last holds an integer.
std::vector<std::string> reference_chain(int references) {
  std::vector<std::string> objects{"<< /Type /Catalog /Chain 2 0 R >>"};
  for (int i = 0; i < references - 1; ++i) objects.push_back(std::to_string(i + 3) + " 0 R");
  objects.push_back("42");
  return objects;
}

TEST(InspectAccess, ReferenceChainIsFollowedUpTo127Lookups) {
  for (auto [references, resolves] : {std::pair{127, true}, std::pair{128, false}}) {
    auto bytes = make_pdf(reference_chain(references));
    for (auto& [name, doc] : open_both(bytes)) {
      ASSERT_TRUE(doc) << name;
      auto r = doc->resolve(InspectObject::make(ObjectId{2, 0}));
      EXPECT_EQ(r.has_value(), resolves) << name << " " << references;
      if (r) {
        EXPECT_EQ(*r->object->as_integer(), 42);
      } else if (name == "object layer") {
        EXPECT_EQ(r.error().message(), "dereferencing object reached limit, may indicate a reference cycle");
      }
    }
  }
}

TEST(InspectAccess, ConvertedViewReportsLastReferenceFollowed) {
  auto doc = open_converted(make_pdf(reference_chain(3)));
  auto r = doc->resolve(InspectObject::make(ObjectId{2, 0}));
  ASSERT_TRUE(r);
  EXPECT_EQ(r->id, (ObjectId{4, 0}));
}

TEST(InspectAccess, GenerationMustMatchTheRecordedOne) {
  auto doc = open_converted(make_pdf({"<< /Type /Catalog >>", "7"}));
  EXPECT_TRUE(doc->object({2, 0}));
  auto wrong = doc->object({2, 1});
  ASSERT_FALSE(wrong);
  EXPECT_EQ(wrong.error().message(), "object ID 2 1 not found");
  EXPECT_FALSE(doc->conversion_failed());
}

TEST(InspectAccess, ObjectStreamMembersAcceptOnlyGenerationZero) {
  // qpdf writes the objects into object streams.
  auto plain = make_pdf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] >>"});
  std::string in = ::testing::TempDir() + "/objstm_in.pdf", out = ::testing::TempDir() + "/objstm_out.pdf";
  FILE* f = std::fopen(in.c_str(), "wb");
  std::fwrite(plain->data(), 1, plain->size(), f);
  std::fclose(f);
  std::string cmd = "qpdf --object-streams=generate --compress-streams=n " + in + " " + out;
  if (std::system(cmd.c_str()) != 0) GTEST_SKIP() << "qpdf not available";
  FILE* g = std::fopen(out.c_str(), "rb");
  std::vector<std::uint8_t> data;
  int c;
  while ((c = std::fgetc(g)) != EOF) data.push_back(static_cast<std::uint8_t>(c));
  std::fclose(g);
  auto doc = open_converted(std::make_shared<const std::vector<std::uint8_t>>(std::move(data)));
  ASSERT_TRUE(doc);
  auto pages = doc->page_ids();
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_TRUE(doc->object({pages[0].number, 0}));
  EXPECT_FALSE(doc->object({pages[0].number, 1}));
}

std::string nested_dicts(int levels) {
  std::string s;
  for (int i = 0; i < levels; ++i) s += "<< /A ";
  s += "1";
  for (int i = 0; i < levels; ++i) s += " >>";
  return s;
}

TEST(InspectAccess, NestingDepthLimitFailsTheObjectAndMarksTheView) {
  for (auto [levels, converts] : {std::pair{50, true}, std::pair{51, false}}) {
    auto doc = open_converted(make_pdf({"<< /Type /Catalog >>", nested_dicts(levels)}));
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->object({2, 0}).has_value(), converts) << levels;
    EXPECT_EQ(doc->conversion_failed(), !converts) << levels;
  }
}

TEST(InspectAccess, ConversionKeepsReaderSemantics) {
  cos::Dictionary dict;
  dict.push_back("A", cos::Object::integer(1));
  dict.push_back("B", cos::Object::real(0.1));
  dict.push_back("A", cos::Object::integer(2));
  auto converted = convert_dictionary(dict, 0);
  ASSERT_TRUE(converted);
  ASSERT_EQ(converted->size(), 2u);
  EXPECT_EQ(converted->entries()[0].first, "A");
  EXPECT_EQ(*converted->entries()[0].second->as_integer(), 2);
  EXPECT_EQ(*converted->entries()[1].second->as_real(), 0.1f);

  // A stream whose range runs past its buffer has no content.
  auto buffer = std::make_shared<const cos::Bytes>(cos::Bytes{'a', 'b'});
  cos::Stream broken(cos::Dictionary{}, cos::SharedBytes(buffer, 1, 9));
  auto s = convert_object(cos::Object::stream(broken), 0);
  ASSERT_TRUE(s);
  EXPECT_TRUE((*s)->as_stream()->data.empty());
  EXPECT_EQ(*(*(*s)->as_stream()->dict.get("Length"))->as_integer(), 0);
}

TEST(InspectAccess, CatalogMustBeReferenced) {
  // A direct Root, in a document made in memory.
  auto document = std::make_shared<cos::Document>();
  cos::Dictionary root;
  root.set("Type", cos::Object::name("Catalog"));
  document->set_trailer_entry("Root", cos::Object::dictionary(root));
  auto made = ConvertedDocument::make(document);
  ASSERT_TRUE(made);
  auto& doc = *made;
  auto cat = doc->catalog();
  ASSERT_FALSE(cat);
  EXPECT_EQ(cat.error().message(), "object has wrong type; expected type Reference but found type Dictionary");
  EXPECT_TRUE(doc->page_ids().empty());
}

TEST(InspectAccess, PageTreeWalkSurvivesCyclesAndDirectKids) {
  auto bytes = make_pdf({"<< /Type /Catalog /Pages 2 0 R >>",
                         "<< /Type /Pages /Kids [3 0 R 2 0 R << /Type /Page >> 4 0 R 3 0 R] >>",
                         "<< /Type /Page /Parent 2 0 R >>", "<< /Type /Page /Parent 2 0 R >>"});
  for (auto& [name, doc] : open_both(bytes)) {
    ASSERT_TRUE(doc) << name;
    EXPECT_EQ(doc->page_ids(), (std::vector<ObjectId>{{3, 0}, {4, 0}})) << name;
  }
}

TEST(InspectAccess, PageTreeDeeperThan256LosesItsLowerPages) {
  std::vector<std::string> objects{"<< /Type /Catalog /Pages 2 0 R >>"};
  // Nodes 2 .. 259 nest 258 levels (depths 0 .. 257), each with a page of its own.
  const int nodes = 258;
  for (int i = 0; i < nodes; ++i) {
    int number = 2 + 2 * i;
    std::string kids = std::to_string(number + 1) + " 0 R";
    if (i + 1 < nodes) kids += " " + std::to_string(number + 2) + " 0 R";
    objects.push_back("<< /Type /Pages /Kids [" + kids + "] >>");
    objects.push_back("<< /Type /Page >>");
  }
  auto doc = open_converted(make_pdf(objects));
  // Pages sit one level below their node: node depths 0 .. 255 give pages at depths 1 .. 256.
  EXPECT_EQ(doc->page_ids().size(), 256u);
}

TEST(InspectAccess, PageFontsInheritReferencedResourcesOnly) {
  auto bytes = make_pdf({"<< /Type /Catalog /Pages 2 0 R >>",
                         "<< /Type /Pages /Kids [3 0 R] /Resources 4 0 R >>",
                         "<< /Type /Page /Parent 2 0 R /Resources << /Font << /F1 5 0 R >> >> >>",
                         "<< /Font << /F1 6 0 R /F2 7 0 R >> >>",
                         "<< /Type /Font /BaseFont /Page >>", "<< /Type /Font /BaseFont /Parent1 >>",
                         "<< /Type /Font /BaseFont /Parent2 >>"});
  for (auto& [name, doc] : open_both(bytes)) {
    auto fonts = doc->page_fonts({3, 0});
    ASSERT_TRUE(fonts) << name;
    ASSERT_EQ(fonts->size(), 2u) << name;
    EXPECT_EQ(fonts->at("F1")->as_dictionary()->get("BaseFont")->get()->as_name()->bytes, "Page");
    EXPECT_EQ(fonts->at("F2")->as_dictionary()->get("BaseFont")->get()->as_name()->bytes, "Parent2");
  }
  // A direct Resources dictionary on an ancestor is not used.
  auto direct = make_pdf({"<< /Type /Catalog /Pages 2 0 R >>",
                          "<< /Type /Pages /Kids [3 0 R] /Resources << /Font << /F9 4 0 R >> >> >>",
                          "<< /Type /Page /Parent 2 0 R >>", "<< /Type /Font >>"});
  EXPECT_TRUE(open_converted(direct)->page_fonts({3, 0})->empty());
}

TEST(InspectAccess, PageFontsRefuseParentCyclesAndLongChains) {
  auto cycle = make_pdf({"<< /Type /Catalog >>", "<< /Type /Page /Parent 3 0 R >>", "<< /Type /Pages /Parent 2 0 R >>"});
  auto r = open_converted(cycle)->page_fonts({2, 0});
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().message(), "reference cycle with object ID 2 0");

  std::vector<std::string> objects{"<< /Type /Catalog >>"};
  for (int i = 0; i < 101; ++i) objects.push_back("<< /Parent " + std::to_string(i + 3) + " 0 R >>");
  objects.push_back("<< >>");
  auto chain = open_converted(make_pdf(objects))->page_fonts({2, 0});
  ASSERT_FALSE(chain);
  EXPECT_EQ(chain.error().message(),
            "object graph traversal reached the nesting-depth limit, may indicate a reference cycle");
}

}  // namespace
}  // namespace kv::render
