#pragma once
// Page lists as the user types them ("1-3, 5"): parsing into distinct
// zero-based page indices and formatting back into the shortest text.

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <tl/expected.hpp>
#include <vector>

namespace desktop_ui {

// Longest page-list text accepted, in bytes.
inline constexpr size_t kPageListMaxBytes = 16384;
// Pages one text may name over all its parts (a page named twice counts
// twice), so a typed list cannot make the parser build a huge set.
inline constexpr uint64_t kPageListPageBudget = 1'000'000;
// How much of an over-long text is quoted back in the error.
inline constexpr size_t kPageListQuotedChars = 80;

// The print subsystem's page errors, with their texts.
struct PageListError {
    enum class Kind { PageOutOfRange, NotAPage };
    Kind kind;
    uint64_t page = 0;   // PageOutOfRange: the number as typed
    uint64_t count = 0;  // PageOutOfRange: the document's page count
    std::string text;    // NotAPage: the offending text

    // "page {n} is out of range (1–{count})" or "{page} is not a page number or label".
    std::string message() const;
};

// One page number (1..page_count, optional leading "+") as a zero-based index.
tl::expected<uint32_t, PageListError> parse_page_number(uint64_t page_count, std::string_view text);

// The distinct pages of a list, ascending; blank text gives no pages.
tl::expected<std::vector<uint32_t>, PageListError> parse_page_list(std::string_view text,
                                                                   uint64_t page_count);

// "1-3, 5, 7-8" for the zero-based indices {0,1,2,4,6,7}.
std::string format_page_list(const std::set<uint32_t>& pages);

}  // namespace desktop_ui
