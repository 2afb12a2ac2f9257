#pragma once
// Pre-base vowel signs of Indic scripts follow their consonant cluster in
// stored order but are drawn before it. Text written into content without
// shaping is put in drawing order; text read back gets its stored order again.

#include <cstddef>
#include <string>
#include <string_view>

namespace kv::edit {

// Stored order to drawing order (UTF-8 in and out).
std::string reorder_indic_prebase_vowels(std::string_view text);
// Drawing order back to stored order.
std::string restore_indic_logical_order(std::string_view text);
// The position just past the consonant cluster starting at `start`; `start`
// itself when none starts there.
std::size_t indic_cluster_end(std::u32string_view text, std::size_t start);

}  // namespace kv::edit
