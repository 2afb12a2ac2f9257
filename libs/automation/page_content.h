#pragma once
// A page's content streams joined for a content walk, and the numbering of
// its operations that the walks of one page share.

#include <cstdint>
#include <string>
#include <tl/expected.hpp>
#include <vector>

#include "content/content.h"
#include "cos/document.h"
#include "cos/object.h"

namespace automation {

// The joined content of one page stays below this size.
inline constexpr std::uint64_t kMaxPageContentBytes = 1'073'741'824;

struct PageContent {
    // The operations of all streams joined, one line feed after each stream.
    kv::content::Content content;
    // Offset just after each stream's line feed, one entry per stream.
    std::vector<std::size_t> stream_ends;
};

// The /Contents of the page (one stream or an array), decoded and parsed. An
// item that fails to load or is no stream contributes nothing; a stream that
// cannot be decoded whole (strictly, at most 1 GiB) fails with the object
// layer's text, so no walk works on part of a page.
tl::expected<PageContent, std::string> read_page_content(const kv::cos::Document& document,
                                                         const kv::cos::Dictionary& page);

// The index of the stream an operation starting at `offset` came from: the
// first whose end lies past it, else the last (0 when there are none).
std::uint64_t stream_index_at(const std::vector<std::size_t>& stream_ends, std::size_t offset);

// The page's /Resources as a dictionary (a stream's dictionary counts); empty
// when it has none.
kv::cos::Dictionary page_resources(const kv::cos::Document& document,
                                   const kv::cos::Dictionary& page);

}  // namespace automation
