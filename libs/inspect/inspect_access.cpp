#include "inspect/inspect_access.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace kv::render {

InspectResult<Resolved> DocumentAccess::resolve(const Obj& object) const {
  if (!object) return Resolved{std::nullopt, InspectObject::null()};
  const ObjectId* ref = object->as_reference();
  if (ref == nullptr) return Resolved{std::nullopt, object};
  ObjectId first = *ref;
  ObjectId current = *ref;
  for (int lookups = 1;; ++lookups) {
    if (lookups > kMaxReferenceLookups) return tl::unexpected(InspectError::chain_too_long());
    auto found = lookup(current);
    if (!found) return tl::unexpected(InspectError::not_found(current));
    const ObjectId* next = (*found)->as_reference();
    if (next == nullptr) return Resolved{reports_first_id() ? first : current, *found};
    current = *next;
  }
}

InspectResult<Obj> DocumentAccess::dictionary(ObjectId id) const {
  auto found = lookup(id);
  if (!found) return tl::unexpected(found.error());
  auto resolved = resolve(*found);
  if (!resolved) return tl::unexpected(resolved.error());
  const Obj& obj = resolved->object;
  if (obj->as_dictionary() == nullptr) {
    return tl::unexpected(InspectError::wrong_type("Dictionary", obj->kind_name()));
  }
  return obj;
}

InspectResult<Obj> DocumentAccess::catalog() const {
  const Obj* root = trailer().get("Root");
  if (root == nullptr) return tl::unexpected(InspectError::missing_key("Root"));
  const ObjectId* id = (*root)->as_reference();
  if (id == nullptr) return tl::unexpected(InspectError::wrong_type("Reference", (*root)->kind_name()));
  return dictionary(*id);
}

std::vector<ObjectId> DocumentAccess::page_ids() const {
  std::vector<ObjectId> result;
  auto cat = catalog();
  if (!cat) return result;
  const Obj* pages = (*cat)->as_dictionary()->get("Pages");
  if (pages == nullptr || (*pages)->as_reference() == nullptr) return result;
  std::vector<std::pair<ObjectId, int>> stack{{*(*pages)->as_reference(), 0}};
  std::set<ObjectId> visited;
  while (!stack.empty()) {
    auto [id, depth] = stack.back();
    stack.pop_back();
    if (depth > kMaxPageTreeDepth || !visited.insert(id).second) continue;
    auto node = dictionary(id);
    if (!node) continue;
    const ObjDict& dict = *(*node)->as_dictionary();
    const Obj* type = dict.get("Type");
    if (type == nullptr || (*type)->as_name() == nullptr) continue;
    const std::string& type_name = (*type)->as_name()->bytes;
    if (type_name == "Pages") {
      const Obj* kids = dict.get("Kids");
      if (kids == nullptr) continue;
      auto resolved = resolve(*kids);
      if (!resolved || resolved->object->as_array() == nullptr) continue;
      const ObjArray& items = *resolved->object->as_array();
      for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (const ObjectId* kid = (*it)->as_reference()) stack.emplace_back(*kid, depth + 1);
      }
    } else if (type_name == "Page") {
      if (result.size() >= 4'294'967'295ull) break;
      result.push_back(id);
    }
  }
  return result;
}

InspectResult<std::map<std::string, Obj>> DocumentAccess::page_fonts(ObjectId page) const {
  std::set<ObjectId> visited;
  std::vector<Obj> resources;
  std::optional<ObjectId> node = page;
  while (node) {
    if (!visited.insert(*node).second) return tl::unexpected(InspectError::cycle(*node));
    if (visited.size() > kMaxResourceChain) return tl::unexpected(InspectError::too_deep());
    auto dict_obj = dictionary(*node);
    if (!dict_obj) return tl::unexpected(dict_obj.error());
    const ObjDict& dict = *(*dict_obj)->as_dictionary();
    if (const Obj* res = dict.get("Resources")) {
      if (const ObjectId* rid = (*res)->as_reference()) {
        if (auto rd = dictionary(*rid)) resources.push_back(*rd);
      } else if ((*res)->as_dictionary() != nullptr && *node == page) {
        resources.push_back(*res);
      }
    }
    const Obj* parent = dict.get("Parent");
    node.reset();
    if (parent != nullptr && (*parent)->as_reference() != nullptr) node = *(*parent)->as_reference();
  }
  std::map<std::string, Obj> fonts;
  for (const Obj& res : resources) {
    const Obj* font = res->as_dictionary()->get("Font");
    if (font == nullptr) continue;
    auto font_dict = resolve(*font);
    if (!font_dict || font_dict->object->as_dictionary() == nullptr) continue;
    for (const auto& [name, value] : font_dict->object->as_dictionary()->entries()) {
      auto end = resolve(value);
      if (!end || end->object->as_dictionary() == nullptr) continue;
      fonts.emplace(name, end->object);
    }
  }
  return fonts;
}

// --- Conversion from the object layer -------------------------------------

InspectResult<ObjDict> convert_dictionary(const cos::Dictionary& dict, int depth) {
  if (depth > kMaxConversionDepth) return tl::unexpected(InspectError::too_deep());
  ObjDict out;
  for (const auto& [key, value] : dict) {
    auto converted = convert_object(value, depth + 1);
    if (!converted) return tl::unexpected(converted.error());
    out.insert(key, std::move(*converted));
  }
  return out;
}

namespace {

// A stream's dictionary (at `dict_depth`) and its content, with /Length set to the
// content's actual size; an invalid range reads as empty content.
InspectResult<ObjStream> convert_stream(const cos::Stream& s, int dict_depth) {
  auto dict = convert_dictionary(s.dict, dict_depth);
  if (!dict) return tl::unexpected(dict.error());
  ObjStream stream;
  stream.dict = std::move(*dict);
  auto bytes = s.bytes.data();
  stream.data.assign(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  stream.dict.insert("Length", InspectObject::make(static_cast<std::int64_t>(bytes.size())));
  return stream;
}

}  // namespace

InspectResult<Obj> convert_object(const cos::Object& object, int depth) {
  if (depth > kMaxConversionDepth) return tl::unexpected(InspectError::too_deep());
  using K = cos::Object::Kind;
  switch (object.kind()) {
    case K::Null: return InspectObject::null();
    case K::Boolean: return InspectObject::make(*object.as_bool());
    case K::Integer: return InspectObject::make(*object.as_integer());
    case K::Real: return InspectObject::make(static_cast<float>(*object.as_real()));
    case K::Name: return InspectObject::make(ObjName{std::string(*object.as_name())});
    case K::String: {
      const cos::PdfString* s = object.as_string();
      return InspectObject::make(ObjString{std::string(s->view()), s->hex});
    }
    case K::Array: {
      ObjArray items;
      items.reserve(object.as_array()->size());
      for (const cos::Object& item : *object.as_array()) {
        auto converted = convert_object(item, depth + 1);
        if (!converted) return tl::unexpected(converted.error());
        items.push_back(std::move(*converted));
      }
      return InspectObject::make(std::move(items));
    }
    case K::Dictionary: {
      auto dict = convert_dictionary(*object.as_dictionary(), depth + 1);
      if (!dict) return tl::unexpected(dict.error());
      return InspectObject::make(std::move(*dict));
    }
    case K::Stream: {
      auto stream = convert_stream(*object.as_stream(), depth + 1);
      if (!stream) return tl::unexpected(stream.error());
      return InspectObject::make(std::move(*stream));
    }
    case K::Reference: return InspectObject::make(*object.as_reference());
  }
  return InspectObject::null();
}

namespace {

// An indirect object; a stream remembers its own id so that its bytes can be
// found again.
InspectResult<Obj> convert_top_level(const cos::Object& object, ObjectId id) {
  const cos::Stream* s = object.as_stream();
  if (s == nullptr) return convert_object(object, 0);
  auto stream = convert_stream(*s, 1);
  if (!stream) return tl::unexpected(stream.error());
  stream->id = id;
  return InspectObject::make(std::move(*stream));
}

}  // namespace

InspectResult<std::unique_ptr<ConvertedDocument>> ConvertedDocument::make(
    std::shared_ptr<const cos::Document> document) {
  auto trailer = convert_dictionary(document->trailer(), 0);
  if (!trailer) return tl::unexpected(trailer.error());
  std::unique_ptr<ConvertedDocument> view(new ConvertedDocument());
  view->trailer_ = std::move(*trailer);
  for (std::uint32_t number : document->object_numbers()) {
    auto slot = std::make_unique<Slot>();
    slot->number = number;
    view->slots_.push_back(std::move(slot));
  }
  view->document_ = std::move(document);
  return view;
}

bool ConvertedDocument::is_encrypted() const {
  return document_->read_security() != nullptr || trailer_.contains("Encrypt");
}

std::uint16_t ConvertedDocument::recorded_generation(std::uint32_t number) const {
  if (auto edited = document_->edited_objects().find(number); edited != document_->edited_objects().end()) {
    return edited->second.generation();
  }
  if (document_->xref_index()) {
    if (auto entry = document_->xref_index()->find(number); entry != document_->xref_index()->end()) {
      return entry->second.generation();
    }
  }
  return 0;
}

InspectResult<Obj> ConvertedDocument::lookup(ObjectId id) const {
  auto it = std::lower_bound(slots_.begin(), slots_.end(), id.number,
                             [](const std::unique_ptr<Slot>& s, std::uint32_t n) { return s->number < n; });
  if (it == slots_.end() || (*it)->number != id.number) return tl::unexpected(InspectError::not_found(id));
  if (recorded_generation(id.number) != id.generation) return tl::unexpected(InspectError::not_found(id));
  Slot& slot = **it;
  std::call_once(slot.once, [&] {
    auto loaded = document_->load_object(slot.number);
    if (!loaded) {
      conversion_failed_.store(true);
      return;
    }
    auto converted = convert_top_level(**loaded, id);
    if (!converted) {
      conversion_failed_.store(true);
      return;
    }
    slot.object = std::move(*converted);
  });
  if (!slot.object) return tl::unexpected(InspectError::not_found(id));
  return slot.object;
}

}  // namespace kv::render
