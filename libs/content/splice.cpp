#include "content/splice.h"

#include <algorithm>

namespace kv::content {

namespace {

// The bytes of stream k are [begin_k, end_k - 1): the separator belongs to no stream.
struct StreamRange {
    std::size_t begin;
    std::size_t end;
};

}  // namespace

std::vector<Bytes> splice_content(std::span<const std::uint8_t> source,
                                  std::span<const std::size_t> stream_ends,
                                  std::span<const SpliceEdit> edits) {
    std::vector<Bytes> out(stream_ends.size());
    if (stream_ends.empty()) return out;

    const std::size_t length = source.size();
    std::vector<StreamRange> ranges;
    ranges.reserve(stream_ends.size());
    std::size_t previous = 0;
    for (std::size_t k = 0; k < stream_ends.size(); ++k) {
        const std::size_t end_offset = stream_ends[k];
        const std::size_t own_end = std::min(end_offset == 0 ? 0 : end_offset - 1, length);
        const std::size_t own_begin = std::min(previous, own_end);
        ranges.push_back({own_begin, own_end});
        out[k].reserve(own_end - own_begin);
        previous = end_offset;
    }

    // Appends to every stream its own bytes that lie in [from, to).
    auto copy_span = [&](std::size_t from, std::size_t to) {
        if (from >= to) return;
        for (std::size_t k = 0; k < ranges.size(); ++k) {
            const std::size_t b = std::max(from, ranges[k].begin);
            const std::size_t e = std::min(to, ranges[k].end);
            if (b < e) out[k].insert(out[k].end(), source.begin() + b, source.begin() + e);
        }
    };

    std::size_t cursor = 0;
    for (const SpliceEdit& edit : edits) {
        const std::size_t start = std::clamp(edit.start, cursor, length);
        copy_span(cursor, start);
        if (!edit.replacement.empty()) {
            std::size_t target = stream_ends.size() - 1;
            for (std::size_t k = 0; k < stream_ends.size(); ++k) {
                if (stream_ends[k] > start) {
                    target = k;
                    break;
                }
            }
            out[target].insert(out[target].end(), edit.replacement.begin(), edit.replacement.end());
        }
        cursor = std::clamp(edit.end, start, length);
    }
    copy_span(cursor, length);
    return out;
}

}  // namespace kv::content
