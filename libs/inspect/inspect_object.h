#pragma once
// The object model that document inspection reads: one immutable tree whose
// containers are shared and whose scalars sit inline, the same whether the
// objects came from our own object layer or from the MuPDF object reader. Reals are 32-bit, as the reader keeps
// them; dictionaries keep their first key's position and their last value.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include <tl/expected.hpp>

#include "cos/object_id.h"

namespace kv::render {

using cos::ObjectId;

class Obj;

enum class ObjKind { Null, Boolean, Integer, Real, Name, String, Array, Dictionary, Stream, Reference };

// "Null", "Boolean", ... as error messages name the kinds.
std::string_view obj_kind_name(ObjKind kind);

struct ObjName {
  std::string bytes;
};

struct ObjString {
  std::string bytes;
  bool hex = false;
};

using ObjArray = std::vector<Obj>;
class ObjDict;
struct ObjStream;

// One object. Scalars (null, booleans, numbers, names, references) are held
// in the object itself; strings, arrays, dictionaries and streams are shared,
// so copies are cheap and a container's address is stable however often its
// object is copied.
class InspectObject {
 public:
  // What an object is made from.
  using Value = std::variant<std::monostate, bool, std::int64_t, float, ObjName, ObjString, ObjArray, ObjDict,
                             ObjStream, ObjectId>;

  InspectObject() = default;

  ObjKind kind() const;
  std::string_view kind_name() const { return obj_kind_name(kind()); }

  const bool* as_bool() const { return std::get_if<bool>(&value_); }
  const std::int64_t* as_integer() const { return std::get_if<std::int64_t>(&value_); }
  const float* as_real() const { return std::get_if<float>(&value_); }
  const ObjName* as_name() const { return std::get_if<ObjName>(&value_); }
  const ObjString* as_string() const { return shared<ObjString>(); }
  const ObjArray* as_array() const { return shared<ObjArray>(); }
  const ObjDict* as_dictionary() const { return shared<ObjDict>(); }
  const ObjStream* as_stream() const { return shared<ObjStream>(); }
  const ObjectId* as_reference() const { return std::get_if<ObjectId>(&value_); }
  // A Dictionary, or the dictionary of a Stream.
  const ObjDict* dict_like() const;
  bool is_name(std::string_view n) const;
  // The bytes of a Name or a String.
  std::optional<std::string_view> name_or_string_bytes() const;

  static Obj make(Value v);
  static Obj null();

 private:
  friend class Obj;
  using Held = std::variant<std::monostate, bool, std::int64_t, float, ObjName, ObjectId,
                            std::shared_ptr<const ObjString>, std::shared_ptr<const ObjArray>,
                            std::shared_ptr<const ObjDict>, std::shared_ptr<const ObjStream>>;

  template <typename T>
  const T* shared() const {
    const auto* held = std::get_if<std::shared_ptr<const T>>(&value_);
    return held != nullptr ? held->get() : nullptr;
  }

  Held value_;
};

// A handle to an object, or to none (false, like a null pointer). Used like
// a pointer: `obj->as_name()`.
class Obj {
 public:
  Obj() = default;
  Obj(std::nullptr_t) {}

  const InspectObject* get() const { return present_ ? &object_ : nullptr; }
  const InspectObject* operator->() const { return &object_; }
  const InspectObject& operator*() const { return object_; }
  explicit operator bool() const { return present_; }
  bool operator==(std::nullptr_t) const { return !present_; }

 private:
  friend class InspectObject;
  InspectObject object_;
  bool present_ = false;
};

// Insertion-ordered map with unique keys.
class ObjDict {
 public:
  using Entry = std::pair<std::string, Obj>;
  const Obj* get(std::string_view key) const;
  bool contains(std::string_view key) const { return get(key) != nullptr; }
  // A key already present keeps its position and takes the new value.
  void insert(std::string key, Obj value);
  const std::vector<Entry>& entries() const { return entries_; }
  std::size_t size() const { return entries_.size(); }

 private:
  std::vector<Entry> entries_;
};

struct ObjStream {
  ObjDict dict;
  // The stored (still encoded) bytes.
  std::string data;
  // The stream's own object number, when it came from an indirect object.
  std::optional<ObjectId> id;
};

// Errors of the inspection's object access, with the reader's texts.
class InspectError {
 public:
  enum class Kind { NotFound, WrongType, ChainTooLong, TooDeep, Cycle, MissingKey, Reader };

  static InspectError not_found(ObjectId id) { return {Kind::NotFound, id, {}, {}}; }
  static InspectError wrong_type(std::string_view expected, std::string_view found) {
    return {Kind::WrongType, {}, std::string(expected), std::string(found)};
  }
  static InspectError chain_too_long() { return {Kind::ChainTooLong, {}, {}, {}}; }
  static InspectError too_deep() { return {Kind::TooDeep, {}, {}, {}}; }
  static InspectError cycle(ObjectId id) { return {Kind::Cycle, id, {}, {}}; }
  static InspectError missing_key(std::string_view key) {
    return {Kind::MissingKey, {}, std::string(key), {}};
  }
  static InspectError reader(std::string text) { return {Kind::Reader, {}, std::move(text), {}}; }

  Kind kind() const { return kind_; }
  std::string message() const;

 private:
  InspectError(Kind k, ObjectId id, std::string a, std::string b)
      : kind_(k), id_(id), a_(std::move(a)), b_(std::move(b)) {}
  Kind kind_;
  ObjectId id_;
  std::string a_;
  std::string b_;
};

template <typename T>
using InspectResult = tl::expected<T, InspectError>;

}  // namespace kv::render
