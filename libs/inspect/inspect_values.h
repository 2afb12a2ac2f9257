#pragma once
// Tolerant readers of small values (texts, names, rectangles, destination
// views) and the display of PDF strings and dates. A missing entry, an
// unresolvable reference or a value of the wrong kind reads as absent.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "inspect/inspect_access.h"
#include "render/text/text_strings.h"

namespace kv::render {

// Bytes as UTF-8, each invalid sequence replaced by U+FFFD.
std::string lossy_utf8(std::string_view bytes);

std::optional<std::string> text_entry(const DocumentAccess& doc, const ObjDict& dict, std::string_view key);
std::optional<std::string> name_entry(const DocumentAccess& doc, const ObjDict& dict, std::string_view key);
const ObjDict* dictionary_of(const DocumentAccess& doc, const Obj& object);
Obj resolve_or_self(const DocumentAccess& doc, const Obj& object);
// The entry resolved (or as stored when it cannot be resolved); null when absent.
Obj resolved_entry(const DocumentAccess& doc, const ObjDict& dict, std::string_view key);

using Rect = std::array<float, 4>;
Rect read_rect(const Obj& object);

// The view of an explicit destination.
struct ViewXyz {
  std::optional<float> left, top, zoom;
  bool operator==(const ViewXyz&) const = default;
};
struct ViewFit {
  bool operator==(const ViewFit&) const = default;
};
struct ViewFitH {
  std::optional<float> top;
  bool operator==(const ViewFitH&) const = default;
};
struct ViewFitV {
  std::optional<float> left;
  bool operator==(const ViewFitV&) const = default;
};
struct ViewFitR {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool operator==(const ViewFitR&) const = default;
};
struct ViewNone {
  bool operator==(const ViewNone&) const = default;
};
using DestinationView = std::variant<ViewXyz, ViewFit, ViewFitH, ViewFitV, ViewFitR, ViewNone>;

DestinationView parse_destination_view(std::optional<std::string_view> kind,
                                       const std::array<std::optional<float>, 4>& operands);

}  // namespace kv::render
