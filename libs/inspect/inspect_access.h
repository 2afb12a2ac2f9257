#pragma once
// Read access to a document for the structure inspection: eight operations,
// served either by a lazily converted view over our object layer's Document
// or by the MuPDF object reader's own document.

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "cos/document.h"
#include "inspect/inspect_object.h"

namespace kv::render {

// A reference chain longer than this is taken for a cycle.
inline constexpr int kMaxReferenceLookups = 127;
// Nesting inside one object (each array level 1, each dictionary level 2).
inline constexpr int kMaxConversionDepth = 100;
// Page trees deeper than this are hostile; their lower pages are dropped.
inline constexpr int kMaxPageTreeDepth = 256;
// Resource inheritance climbs at most this many nodes.
inline constexpr std::size_t kMaxResourceChain = 100;

struct Resolved {
  std::optional<ObjectId> id;
  Obj object;
};

class DocumentAccess {
 public:
  virtual ~DocumentAccess() = default;

  virtual const ObjDict& trailer() const = 0;
  virtual InspectResult<Obj> object(ObjectId id) const = 0;
  virtual bool is_encrypted() const = 0;
  InspectResult<Resolved> resolve(const Obj& object) const;
  // The dictionary object (kind Dictionary) with the id, references followed.
  InspectResult<Obj> dictionary(ObjectId id) const;
  InspectResult<Obj> catalog() const;
  std::vector<ObjectId> page_ids() const;
  InspectResult<std::map<std::string, Obj>> page_fonts(ObjectId page) const;

 protected:
  // One lookup step of `resolve`.
  virtual InspectResult<Obj> lookup(ObjectId id) const = 0;
  // Whether `resolve` names the id it was given (the reader follows a chain
  // inside one lookup) rather than the last one it followed.
  virtual bool reports_first_id() const { return false; }
};

// Converts one object of the object layer (references stay references).
InspectResult<Obj> convert_object(const cos::Object& object, int depth);
InspectResult<ObjDict> convert_dictionary(const cos::Dictionary& dict, int depth);

class ConvertedDocument final : public DocumentAccess {
 public:
  static InspectResult<std::unique_ptr<ConvertedDocument>> make(
      std::shared_ptr<const cos::Document> document);

  const ObjDict& trailer() const override { return trailer_; }
  InspectResult<Obj> object(ObjectId id) const override { return lookup(id); }
  bool is_encrypted() const override;
  // Set when any object could not be loaded or converted.
  bool conversion_failed() const { return conversion_failed_.load(); }

 protected:
  InspectResult<Obj> lookup(ObjectId id) const override;

 private:
  struct Slot {
    std::uint32_t number = 0;
    std::once_flag once;
    Obj object;
  };
  ConvertedDocument() = default;
  std::uint16_t recorded_generation(std::uint32_t number) const;

  std::shared_ptr<const cos::Document> document_;
  ObjDict trailer_;
  std::vector<std::unique_ptr<Slot>> slots_;
  mutable std::atomic<bool> conversion_failed_{false};
};

}  // namespace kv::render
