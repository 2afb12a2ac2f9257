#pragma once
// The per-operation record handed to the executor, and the names, dates and
// random bytes drawn from it.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/session_time.h"

namespace kv::engine {

struct EditContext {
    // Notices for the user that the operation produced.
    std::vector<std::string> notices;
    // (old full name, new full name) of fields renamed by a page import.
    std::vector<std::pair<std::string, std::string>> renamed_fields;
    // The operation's modification date; absent when the clock reads before
    // 1970.
    std::optional<std::string> now_text;
    std::uint64_t page_count = 0;
    CalendarDate now;
    // Fixed for the operation; every draw advances the counter, so two draws
    // in one operation never agree.
    std::uint64_t name_seed = 0;
    std::uint64_t name_counter = 0;
    bool scripts_stopped = false;
};

struct AnnotationIdentity {
    // A version-4 UUID in lower-case hexadecimal.
    std::string name;
    std::optional<std::string> modification_date;
};

// The k-th output (from 1) of SplitMix64 seeded with `seed`.
std::uint64_t splitmix64_output(std::uint64_t seed, std::uint64_t k);
AnnotationIdentity new_annotation_identity(EditContext& context);
std::array<std::uint8_t, 32> operation_random_bytes(EditContext& context);

}  // namespace kv::engine
