#include <gtest/gtest.h>

#include "inspect_fixture.h"
#include "inspect/inspect_destinations.h"

namespace kv::render {
namespace {

using testing::make_pdf;
using testing::open_both;
using testing::with_pages;

Obj name_obj(const std::string& n) { return InspectObject::make(ObjString{n}); }

TEST(InspectDestinations, NamedDestinationsThroughTreeAndCatalog) {
  // 1 catalog, 2 pages, 3-4 pages, 5 tree root, 6 leaf (cycles back to 5), 7 leaf, 8 chain start.
  auto objects = with_pages(2, "/Names << /Dests 5 0 R >> /Dests << /both [4 0 R /Fit] /cat [4 0 R /FitV 9] >>");
  objects.push_back("<< /Kids [6 0 R 7 0 R] >>");
  objects.push_back("<< /Names [(both) [3 0 R /Fit] (dup) [3 0 R] /nm [4 0 R] (notpage) [5 0 R]] /Kids [5 0 R] >>");
  objects.push_back("<< /Names [(dup) [4 0 R] (c0) (c1) (c1) (c2) (c2) (c3) (c3) (c4) (c4) (c5) (c5) (c6) (c6) (c7) (c7) (c8) "
                    "(c8) [3 0 R] (d1) << /D (d2) >> (d2) (c2)] >>");
  auto bytes = make_pdf(objects);
  for (auto& [name, doc] : open_both(bytes)) {
    DestinationIndex index = build_destination_index(*doc);
    auto page_of = [&](const std::string& n) -> std::optional<std::uint64_t> {
      auto d = resolve_destination(index, name_obj(n), 0);
      return d ? std::optional(d->page) : std::nullopt;
    };
    EXPECT_EQ(page_of("both"), 0u) << name;      // the name tree wins over the catalog's Dests
    EXPECT_EQ(page_of("cat"), 1u) << name;       // only in the catalog's Dests
    EXPECT_EQ(page_of("dup"), 0u) << name;       // the first in walk order
    EXPECT_EQ(page_of("nm"), 1u) << name;        // a Name key
    EXPECT_EQ(page_of("notpage"), std::nullopt) << name;
    EXPECT_EQ(page_of("c0"), std::nullopt) << name;  // nine nested lookups
    EXPECT_EQ(page_of("c1"), 0u) << name;            // eight
    EXPECT_EQ(page_of("d1"), std::nullopt) << name;  // d1 -> dict -> d2 -> c2 ... exceeds the depth
    EXPECT_EQ(page_of("missing"), std::nullopt) << name;
  }
}

TEST(InspectDestinations, NameTreeWalkIsBounded) {
  // A chain of 40 Kids levels, each node with one entry: depths 0 .. 32 contribute.
  std::vector<std::string> objects{"<< /Type /Catalog >>"};
  for (int i = 0; i < 40; ++i) {
    objects.push_back("<< /Names [(k" + std::to_string(i) + ") 1 /key 2] /Kids [" + std::to_string(i + 3) + " 0 R 2 0 R] >>");
  }
  objects.push_back("<< >>");
  for (auto& [name, doc] : open_both(make_pdf(objects))) {
    NodeSet visited;
    auto entries = walk_name_tree(*doc, *doc->dictionary({2, 0}).value()->as_dictionary(), visited, 0);
    ASSERT_EQ(entries.size(), 66u) << name;
    EXPECT_EQ(entries[0].key, "k0");
    EXPECT_EQ(entries[1].key, "");  // a Name key gives the empty text
    EXPECT_EQ(entries[64].key, "k32");
  }
}

}  // namespace
}  // namespace kv::render
