#pragma once
// What a named destination stands for. The document keeps names in two
// places: the catalog's /Dests dictionary (keys are names) and the /Dests
// name tree under /Names (keys are strings). A lookup tries the place that
// matches the kind of the name first and the other one second.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "cos/document.h"
#include "organize/object_ids.h"

namespace kv::organize {

// Name trees deeper than this below their root are not read.
inline constexpr std::size_t kMaxNameTreeDepth = 32;

// How the destination name was written where it was met.
enum class DestinationNameKind { String, Name };

// The lookup state of one pass over many destinations.
struct DestinationIndex {
    // Page object to zero-based page index, for callers that turn destinations
    // into page numbers; the lookup itself does not use it.
    std::unordered_map<cos::ObjectId, std::uint64_t, ObjectIdHash> page_numbers;
    // The name tree read into a map on the first lookup (values as stored: a
    // reference stays a reference). Later document changes are not seen.
    std::optional<std::unordered_map<std::string, cos::Object>> named;
};

// The destination value a name stands for, as stored, or none. A string looks
// in the name tree first and the /Dests dictionary second; a name the other
// way round.
std::optional<cos::Object> lookup_named_destination(const cos::Document& document,
                                                    DestinationIndex& index, std::string_view name,
                                                    DestinationNameKind kind);

// One lookup with an index of its own.
std::optional<cos::Object> find_named_destination(const cos::Document& document,
                                                  std::string_view name, DestinationNameKind kind);

}  // namespace kv::organize
