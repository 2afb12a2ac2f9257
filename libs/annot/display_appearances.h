#pragma once
// A display copy of a document in which every comment without a normal appearance gets a
// generated one, so that pages render with all their comments. The document itself is
// never changed; generated streams are kept in a cache owned with the open document.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>

#include "cos/document.h"

namespace kv::annot {

// The cache is emptied when a stream is generated while it holds this many entries.
inline constexpr std::size_t kMaxCachedAppearances = 1'000'000;
// Stream data kept in the cache at most.
inline constexpr std::uint64_t kMaxCachedAppearanceBytes = 67'108'864;

// A comment's id together with a fingerprint of its dictionary: a comment that changes
// under the same id gets a new appearance instead of its stale one.
struct AppearanceKey {
    std::uint32_t number = 0;
    std::uint16_t generation = 0;
    std::uint64_t fingerprint = 0;
    friend bool operator==(const AppearanceKey&, const AppearanceKey&) = default;
};

struct AppearanceKeyHash {
    std::size_t operator()(const AppearanceKey& key) const;
};

struct AppearanceCache {
    std::unordered_map<AppearanceKey, cos::Object, AppearanceKeyHash> entries;
    std::uint64_t total_bytes = 0;
    std::uint64_t hits = 0;
    std::uint64_t misses = 0;
};

// The fingerprint of a comment dictionary: a hash of its written form.
std::uint64_t dictionary_fingerprint(const cos::Dictionary& dict);

// None when no comment needs an appearance; otherwise the copy with the generated ones.
std::optional<cos::Document> document_with_generated_appearances(const cos::Document& document,
                                                                 AppearanceCache& cache);

}  // namespace kv::annot
