#pragma once
// The page index and named destinations of one inspection run, destination
// resolution and the bounded name-tree walk.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "inspect/inspect_access.h"
#include "inspect/inspect_values.h"

namespace kv::render {

// Name trees deeper than this are hostile; their deeper nodes are ignored.
inline constexpr int kMaxNameTreeDepth = 32;
// Named destinations may point at further names or action dictionaries;
// more nested lookups than this give no destination.
inline constexpr int kMaxDestinationDepth = 8;

struct DestinationIndex {
  const DocumentAccess* doc = nullptr;
  std::vector<ObjectId> pages;
  std::map<ObjectId, std::uint64_t> page_index;
  std::map<std::string, Obj> named;
  // Annotation reference -> position in `pages` of the first page whose
  // Annots lists it; built on first use, so that finding the pages of many
  // widgets stays linear in the size of the document.
  mutable std::optional<std::map<ObjectId, std::size_t>> annotation_pages;
};

// The position in `index.pages` of the first page whose Annots lists one of `ids`.
std::optional<std::size_t> first_page_listing(const DestinationIndex& index, const std::set<ObjectId>& ids);

struct Destination {
  std::uint64_t page = 0;
  DestinationView view = ViewNone{};
  bool operator==(const Destination&) const = default;
};

struct NameTreeEntry {
  std::string key;
  Obj value;
};

using NodeSet = std::set<const void*>;

DestinationIndex build_destination_index(const DocumentAccess& doc);
// The same over a page list the caller already walked.
DestinationIndex build_destination_index(const DocumentAccess& doc, std::vector<ObjectId> pages);
std::optional<Destination> resolve_destination(const DestinationIndex& index, const Obj& object, int depth);
std::vector<NameTreeEntry> walk_name_tree(const DocumentAccess& doc, const ObjDict& node, NodeSet& visited,
                                          int depth);
std::optional<std::uint64_t> destination_page_index(const DestinationIndex& index, const Obj& element);

// Up to four numbers of an explicit destination, from element `first` on.
std::array<std::optional<float>, 4> destination_operands(const DocumentAccess& doc, const ObjArray& items,
                                                         std::size_t first);

}  // namespace kv::render
