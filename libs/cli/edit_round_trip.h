#pragma once
// A full read, edit, write and read-back cycle of one file in memory, run by
// the per-file check to find files that break the object layer.

#include <cstdint>
#include <vector>

namespace cli {

// Objects touched per file; the serialisations still cover the whole file.
inline constexpr std::size_t kRoundTripObjectBudget = 20'000;
// Every load and every stream decode of the cycle stops at this size.
inline constexpr std::uint64_t kRoundTripDecodeLimit = 1'073'741'824;
// The private catalog entry the cycle adds.
inline constexpr const char* kRoundTripMarker = "Kelvora PDFFuzz";

// Never fails and reports nothing: every error is dropped where it arises.
void edit_round_trip(const std::vector<std::uint8_t>& bytes);

}  // namespace cli
