// Bookmarks: an iterative walk over the outline's sibling chains, bounded in
// items and levels, that lists every referenced item at most once.

#include <set>

#include "inspect/inspect_structure.h"

namespace kv::render {
namespace {

constexpr std::size_t kMaxOutlineItems = 10'000;
// Levels 0 to 32.
constexpr std::size_t kMaxOutlineLevels = 33;

}  // namespace

void read_outline(const DestinationIndex& index, const ObjDict& catalog, DocumentStructure& record) {
  const DocumentAccess& doc = *index.doc;
  const ObjDict* outlines = dictionary_of(doc, resolved_entry(doc, catalog, "Outlines"));
  if (outlines == nullptr) return;
  const Obj* first = outlines->get("First");
  if (first == nullptr) return;

  std::vector<Obj> slots{*first};
  std::set<ObjectId> visited;
  std::vector<std::pair<std::size_t, OutlineItem>> flat;
  while (!slots.empty()) {
    Obj object = std::move(slots.back());
    slots.back() = nullptr;
    if (!object) {
      slots.pop_back();
      continue;
    }
    std::size_t level = slots.size() - 1;
    if (const ObjectId* id = object->as_reference(); id != nullptr && !visited.insert(*id).second) continue;
    auto resolved = doc.resolve(object);
    if (!resolved || resolved->object->as_dictionary() == nullptr) continue;
    const ObjDict& item_dict = *resolved->object->as_dictionary();
    if (flat.size() >= kMaxOutlineItems) {
      record.outline_truncated = true;
      break;
    }
    if (const Obj* next = item_dict.get("Next")) slots.back() = *next;

    OutlineItem item;
    if (const Obj* dest = item_dict.get("Dest")) item.destination = resolve_destination(index, *dest, 0);
    if (!item.destination) {
      if (const ObjDict* action = dictionary_of(doc, resolved_entry(doc, item_dict, "A"))) {
        if (const Obj* d = action->get("D")) item.destination = resolve_destination(index, *d, 0);
      }
    }
    if (const Obj* child = item_dict.get("First")) {
      if (slots.size() >= kMaxOutlineLevels) {
        record.outline_truncated = true;
      } else {
        slots.push_back(*child);
      }
    }
    const Obj* count = item_dict.get("Count");
    item.open = count != nullptr && (*count)->as_integer() != nullptr && *(*count)->as_integer() >= 1;
    item.title = text_entry(doc, item_dict, "Title").value_or("");
    flat.emplace_back(level, std::move(item));
  }

  // The flat list is in pre-order; rebuild the tree with a stack of open items.
  std::vector<std::pair<std::size_t, OutlineItem>> open;
  auto close_top = [&] {
    OutlineItem done = std::move(open.back().second);
    open.pop_back();
    if (open.empty()) record.outline.push_back(std::move(done));
    else open.back().second.children.push_back(std::move(done));
  };
  for (auto& [level, item] : flat) {
    while (!open.empty() && open.back().first >= level) close_top();
    open.emplace_back(level, std::move(item));
  }
  while (!open.empty()) close_top();
}

}  // namespace kv::render
