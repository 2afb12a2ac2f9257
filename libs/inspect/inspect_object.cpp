#include "inspect/inspect_object.h"

#include <fmt/format.h>

namespace kv::render {

std::string_view obj_kind_name(ObjKind kind) {
  switch (kind) {
    case ObjKind::Null: return "Null";
    case ObjKind::Boolean: return "Boolean";
    case ObjKind::Integer: return "Integer";
    case ObjKind::Real: return "Real";
    case ObjKind::Name: return "Name";
    case ObjKind::String: return "String";
    case ObjKind::Array: return "Array";
    case ObjKind::Dictionary: return "Dictionary";
    case ObjKind::Stream: return "Stream";
    case ObjKind::Reference: return "Reference";
  }
  return "Null";
}

const Obj* ObjDict::get(std::string_view key) const {
  for (const auto& [k, v] : entries_) {
    if (k == key) return &v;
  }
  return nullptr;
}

void ObjDict::insert(std::string key, Obj value) {
  for (auto& [k, v] : entries_) {
    if (k == key) {
      v = std::move(value);
      return;
    }
  }
  entries_.emplace_back(std::move(key), std::move(value));
}

ObjKind InspectObject::kind() const {
  switch (value_.index()) {
    case 0: return ObjKind::Null;
    case 1: return ObjKind::Boolean;
    case 2: return ObjKind::Integer;
    case 3: return ObjKind::Real;
    case 4: return ObjKind::Name;
    case 5: return ObjKind::Reference;
    case 6: return ObjKind::String;
    case 7: return ObjKind::Array;
    case 8: return ObjKind::Dictionary;
    default: return ObjKind::Stream;
  }
}

Obj InspectObject::make(Value v) {
  Obj out;
  out.present_ = true;
  std::visit(
      [&out](auto&& value) {
        using T = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<T, ObjString> || std::is_same_v<T, ObjArray> || std::is_same_v<T, ObjDict> ||
                      std::is_same_v<T, ObjStream>) {
          out.object_.value_ = std::shared_ptr<const T>(std::make_shared<T>(std::move(value)));
        } else {
          out.object_.value_ = std::move(value);
        }
      },
      std::move(v));
  return out;
}

const ObjDict* InspectObject::dict_like() const {
  if (const auto* d = as_dictionary()) return d;
  if (const auto* s = as_stream()) return &s->dict;
  return nullptr;
}

bool InspectObject::is_name(std::string_view n) const {
  const auto* name = as_name();
  return name != nullptr && name->bytes == n;
}

std::optional<std::string_view> InspectObject::name_or_string_bytes() const {
  if (const auto* n = as_name()) return std::string_view(n->bytes);
  if (const auto* s = as_string()) return std::string_view(s->bytes);
  return std::nullopt;
}

Obj InspectObject::null() { return make({}); }

std::string InspectError::message() const {
  switch (kind_) {
    case Kind::NotFound: return fmt::format("object ID {} {} not found", id_.number, id_.generation);
    case Kind::WrongType:
      return fmt::format("object has wrong type; expected type {} but found type {}", a_, b_);
    case Kind::ChainTooLong: return "dereferencing object reached limit, may indicate a reference cycle";
    case Kind::TooDeep:
      return "object graph traversal reached the nesting-depth limit, may indicate a reference cycle";
    case Kind::Cycle: return fmt::format("reference cycle with object ID {} {}", id_.number, id_.generation);
    case Kind::MissingKey: return fmt::format("missing required dictionary key \"{}\"", a_);
    case Kind::Reader: return a_;
  }
  return a_;
}

}  // namespace kv::render
