#pragma once
// Web and e-mail addresses in a run of page text, ready to become link targets.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kv::annot {

struct FoundAddress {
    // Character positions in the text: the first character and just past the last.
    std::size_t start = 0;
    std::size_t end = 0;
    // "http://" before a www. address, "mailto:" before an e-mail address.
    std::string address;
    friend bool operator==(const FoundAddress&, const FoundAddress&) = default;
};

// Limits of an e-mail address's parts.
inline constexpr std::size_t kMaxEmailLocalPart = 64;
inline constexpr std::size_t kMaxEmailDomain = 253;
inline constexpr std::size_t kMaxEmailLabel = 63;

// In order of their start; ranges never overlap.
std::vector<FoundAddress> find_web_addresses(std::u32string_view text);

}  // namespace kv::annot
