// RunLength decoding: a length byte, then a literal run or one repeated byte;
// 128 ends the data.
#include <algorithm>

#include "filters/step.h"

namespace kv::filters {
namespace {

constexpr std::uint8_t kEndOfData = 128;

}  // namespace

StepResult decode_run_length(std::span<const std::uint8_t> data, std::size_t limit) {
    std::vector<std::uint8_t> out;
    out.reserve(std::min(limit, data.size() > limit / 2 ? limit : data.size() * 2));
    std::size_t pos = 0;
    while (pos < data.size()) {
        const std::uint8_t length = data[pos++];
        if (length == kEndOfData) break;
        if (length < kEndOfData) {
            const std::size_t wanted = std::size_t{length} + 1;
            const std::size_t count = std::min(wanted, data.size() - pos);
            if (count > limit - out.size())
                return tl::make_unexpected(StepFailure::limit_exceeded());
            out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(pos),
                       data.begin() + static_cast<std::ptrdiff_t>(pos + count));
            pos += count;
            if (count < wanted) {
                return tl::make_unexpected(
                    StepFailure::corrupt("truncated literal run", std::move(out)));
            }
            continue;
        }
        if (pos == data.size()) {
            return tl::make_unexpected(
                StepFailure::corrupt("truncated repeat run", std::move(out)));
        }
        const std::size_t count = 257 - std::size_t{length};
        if (count > limit - out.size()) return tl::make_unexpected(StepFailure::limit_exceeded());
        out.insert(out.end(), count, data[pos++]);
    }
    return out;
}

}  // namespace kv::filters
