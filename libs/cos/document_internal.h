// Helpers shared by the document's loading and access code. Internal to
// libs/cos.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "cos/document.h"

namespace kv::cos::detail {

// An Integer, or a finite Real without fraction (saturating); none otherwise.
std::optional<std::int64_t> whole_number_of(const Object& object);
std::optional<std::int64_t> whole_number(const Dictionary& dict, std::string_view key);
// True when the first entry of `key` is the Name `name`.
bool name_is(const Dictionary& dict, std::string_view key, std::string_view name);

SharedObject make_null();

// Nested loads on one thread (a stream whose /Length lives in another stream
// whose /Length lives in another...) stop at this depth, so a hostile chain
// of indirect lengths cannot exhaust the stack. Real files nest two or three.
inline constexpr std::size_t kMaxLoadDepth = 64;

// The calling thread's load guard: numbers being loaded, innermost last.
// Entering a number already being loaded, or entering past kMaxLoadDepth,
// fails; leaving the outermost load empties the thread's cache of resolved
// stream lengths.
class LoadGuard {
 public:
  static bool enter(std::uint32_t number);
  static void leave();
  // Whether a load is running on this thread.
  static bool active();
};

// The calling thread's cache of resolved indirect /Length values.
std::optional<std::optional<std::int64_t>> cached_length(std::uint32_t number);
void store_length(std::uint32_t number, std::optional<std::int64_t> value);

}  // namespace kv::cos::detail
