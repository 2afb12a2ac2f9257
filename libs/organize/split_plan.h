#pragma once
// Turning a split request into the page ranges of the parts.

#include <cstdint>
#include <utility>
#include <variant>
#include <vector>

namespace kv::organize {

// A new part begins every `pages` pages; 0 counts as 1.
struct SplitEvery {
    std::uint64_t pages = 1;
};

// A new part begins at each listed zero-based page (any order, repeats allowed).
struct SplitStarts {
    std::vector<std::uint64_t> starts;
};

using SplitPlan = std::variant<SplitEvery, SplitStarts>;

// Zero-based [start, end) page range.
using PageRange = std::pair<std::uint64_t, std::uint64_t>;

// The parts' ranges in page order: consecutive, never empty, covering every page once. A
// document without pages has no ranges.
std::vector<PageRange> split_ranges(std::uint64_t page_count, const SplitPlan& plan);

}  // namespace kv::organize
