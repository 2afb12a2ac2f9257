#include "organize/split_plan.h"

#include <algorithm>

namespace kv::organize {

namespace {

std::vector<std::uint64_t> cut_positions(std::uint64_t page_count, const SplitPlan& plan) {
    std::vector<std::uint64_t> cuts;
    if (const auto* every = std::get_if<SplitEvery>(&plan)) {
        const std::uint64_t n = std::max<std::uint64_t>(every->pages, 1);
        for (std::uint64_t c = n; c < page_count; c += n) {
            cuts.push_back(c);
            if (c > page_count - n) break;  // the next step would wrap around
        }
        return cuts;
    }
    for (std::uint64_t start : std::get<SplitStarts>(plan).starts) {
        if (start != 0 && start < page_count) cuts.push_back(start);
    }
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    return cuts;
}

}  // namespace

std::vector<PageRange> split_ranges(std::uint64_t page_count, const SplitPlan& plan) {
    std::vector<PageRange> ranges;
    std::uint64_t start = 0;
    for (std::uint64_t cut : cut_positions(page_count, plan)) {
        if (start < cut) {
            ranges.emplace_back(start, cut);
            start = cut;
        }
    }
    if (start < page_count) ranges.emplace_back(start, page_count);
    return ranges;
}

}  // namespace kv::organize
