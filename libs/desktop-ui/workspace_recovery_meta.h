#pragma once
// The metadata file of one recovery snapshot: a small JSON text written
// pretty-printed, fields in declaration order, so people can read it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tl/expected.hpp>

namespace desktop_ui {

struct RecoveryMeta {
    std::string key;                  // the snapshot's key
    std::string name;                 // the document's display name
    std::optional<std::string> path;  // none when the document has no file
    std::uint64_t saved_at = 0;       // seconds since 1970-01-01 00:00 UTC
    bool encrypted = false;
    bool operator==(const RecoveryMeta&) const = default;
};

// The file holds one flat object; anything nested deeper is not ours.
inline constexpr std::size_t kMaxRecoveryMetaDepth = 32;

// Two-space indentation, no final line break. Cannot fail.
std::string recovery_meta_write(const RecoveryMeta& meta);

// Refuses a missing required field, a repeated key, a wrong type or malformed JSON.
tl::expected<RecoveryMeta, std::string> recovery_meta_read(std::string_view text);

}  // namespace desktop_ui
