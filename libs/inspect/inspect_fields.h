#pragma once
// The form field walk: one entry per terminal field of a field tree.

#include <optional>
#include <set>
#include <string>

#include "inspect/inspect_structure.h"

namespace kv::render {

// Field trees nested deeper than this are hostile; deeper fields are ignored.
inline constexpr int kMaxFieldDepth = 32;
// A widget's climb to its tree root passes at most this many parents.
inline constexpr std::size_t kMaxWidgetClimb = 64;

struct InheritedField {
  std::optional<std::string> type;
  std::string name;
  std::optional<std::int64_t> flags;
};

void walk_form_field(const DestinationIndex& index, const Obj& field, const InheritedField& inherited,
                     std::vector<FieldEntry>& out, std::set<ObjectId>& visited, int depth);

}  // namespace kv::render
