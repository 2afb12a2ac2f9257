#pragma once
// Merging identical resource objects of one document.

#include <cstddef>
#include <vector>

#include "cos/document.h"

namespace kv::organize {

// How many rounds of merging run at most: each round can merge the holders of objects
// merged in the round before, so this also bounds how deep a chain of holders merges.
inline constexpr int kMaxDedupPasses = 16;

enum class ExistingObjects {
    // Only the replaceable objects take part.
    Ignore,
    // Every other object of the document takes part too, before the replaceable ones, so an
    // existing object survives a merge with a new copy of itself; it is never replaced.
    Include,
};

// Merges replaceable objects whose content equals an earlier candidate's: fonts, images,
// colour spaces, patterns and other resource-like objects, plus everything a Resources
// dictionary names directly. References to a merged object are rewritten to the survivor
// and the merged object is deleted (its generation raised by one). Returns the number of
// objects removed. Never fails; the document changes only when something merged.
std::size_t deduplicate_objects(cos::Document& document,
                                const std::vector<cos::ObjectId>& replaceable,
                                ExistingObjects existing);

// Every object number of the document with its current generation, ascending: the
// replaceable list of a whole-document merge.
std::vector<cos::ObjectId> all_object_ids(const cos::Document& document);

}  // namespace kv::organize
