#pragma once
// What a caller passes to saving.

#include <cstdint>
#include <optional>
#include <string>

namespace kv::cos {

// The seed every saving caller passes for new file identifiers. Identifiers
// stay reproducible for the same file bytes; new documents get a random
// identifier when they are created, so they do not all share this one.
inline constexpr std::uint64_t kFileIdSeed = 0x4b56'5044'4649'4430ULL;

struct SaveOptions {
    // Set as /ModDate of the information dictionary when present; made with
    // format_pdf_date.
    std::optional<std::string> mod_date;
    std::uint64_t id_seed = kFileIdSeed;
    // Full rewrite only: pack ordinary objects into object streams, end with a
    // cross-reference stream and raise the version to at least 1.5.
    bool object_streams = true;
};

}  // namespace kv::cos
