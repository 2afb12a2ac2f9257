#pragma once
// Rebuilding a page's content streams with only the edited byte spans replaced.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace kv::content {

using Bytes = std::vector<std::uint8_t>;

// One replacement: the bytes [start, end) of the joined source become `replacement`.
struct SpliceEdit {
    std::size_t start = 0;
    std::size_t end = 0;
    Bytes replacement;
};

// `source` is a page's content streams joined, each followed by one separator
// byte; `stream_ends[k]` is the position just past stream k's separator. Edits
// come in ascending order of start. Returns one byte string per stream: the
// untouched bytes copied as they were, each edit's replacement put into the
// stream that holds the edit's start. Separators are never copied.
std::vector<Bytes> splice_content(std::span<const std::uint8_t> source,
                                  std::span<const std::size_t> stream_ends,
                                  std::span<const SpliceEdit> edits);

}  // namespace kv::content
