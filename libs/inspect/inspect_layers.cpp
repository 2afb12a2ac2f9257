// Layers (optional content groups) with their default state, and the
// radio-button groups of the default configuration.

#include <set>

#include "inspect/inspect_structure.h"

namespace kv::render {
namespace {

// Member references over all radio-button groups together.
constexpr std::size_t kMaxGroupMembers = 4096;

std::set<ObjectId> reference_set(const DocumentAccess& doc, const ObjDict& dict, std::string_view key) {
  std::set<ObjectId> ids;
  Obj list = resolved_entry(doc, dict, key);
  if (list && list->as_array() != nullptr) {
    for (const Obj& item : *list->as_array()) {
      if (const ObjectId* id = item->as_reference()) ids.insert(*id);
    }
  }
  return ids;
}

}  // namespace

void read_layers(const DocumentAccess& doc, const ObjDict& catalog, DocumentStructure& record) {
  const ObjDict* props = dictionary_of(doc, resolved_entry(doc, catalog, "OCProperties"));
  if (props == nullptr) return;
  const ObjDict* config = dictionary_of(doc, resolved_entry(doc, *props, "D"));
  std::set<ObjectId> off, on;
  bool base_on = true;
  if (config != nullptr) {
    off = reference_set(doc, *config, "OFF");
    base_on = name_entry(doc, *config, "BaseState") != "OFF";
    on = reference_set(doc, *config, "ON");
  }

  Obj groups = resolved_entry(doc, *props, "OCGs");
  if (groups && groups->as_array() != nullptr) {
    for (const Obj& element : *groups->as_array()) {
      auto resolved = doc.resolve(element);
      if (!resolved || resolved->object->as_dictionary() == nullptr) continue;
      const ObjectId* id = element->as_reference();
      if (id == nullptr) continue;
      LayerEntry layer;
      layer.id = *id;
      layer.on = off.count(*id) ? false : on.count(*id) ? true : base_on;
      layer.name = text_entry(doc, *resolved->object->as_dictionary(), "Name").value_or("Layer");
      record.layers.push_back(std::move(layer));
    }
  }

  if (config == nullptr) return;
  Obj rb = resolved_entry(doc, *config, "RBGroups");
  if (!rb || rb->as_array() == nullptr) return;
  std::size_t budget = kMaxGroupMembers;
  for (const Obj& element : *rb->as_array()) {
    if (budget == 0) break;
    auto r = doc.resolve(element);
    if (!r || r->object->as_array() == nullptr) continue;
    std::vector<ObjectId> members;
    for (const Obj& item : *r->object->as_array()) {
      if (members.size() >= budget) break;
      if (const ObjectId* id = item->as_reference()) members.push_back(*id);
    }
    std::size_t before = budget;
    budget -= std::min(budget, members.size());
    if (members.size() < 2) continue;
    bool used_all = members.size() == before;
    record.layer_groups.push_back(std::move(members));
    if (used_all) break;
  }
}

}  // namespace kv::render
