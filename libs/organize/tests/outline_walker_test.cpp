#include "organize/outline_walker.h"

#include <gtest/gtest.h>

#include "organize/tests/fixtures.h"

namespace kv::organize {
namespace {

struct Seen {
    std::uint32_t number;
    std::size_t depth;
    std::uint64_t position;
    friend bool operator==(const Seen&, const Seen&) = default;
};

std::vector<Seen> walk(const cos::Document& doc, std::uint64_t max_depth) {
    std::vector<Seen> seen;
    auto walker = OutlineWalker::over_document(doc, max_depth);
    while (const auto item = next_outline_item(walker))
        seen.push_back({item->number, walker.depth(), walker.position()});
    return seen;
}

// A (31) with children A1 (33) and A2 (34), then B (32). B's /Next points
// back at A, A2's at the outline root; object 35 is an integer.
cos::Document outline(const std::string& b_extra) {
    return test::load_text(
        test::numbered_pages(1, "/Outlines 30 0 R", R"(30 0 obj << /First 31 0 R >> endobj
31 0 obj << /Title (A) /Next 32 0 R /First 33 0 R >> endobj
32 0 obj << /Title (B) )" + b_extra + R"( >> endobj
33 0 obj << /Title (A1) /Next 34 0 R >> endobj
34 0 obj << /Title (A2) /Next 30 0 R >> endobj
35 0 obj 7 endobj
)"));
}

TEST(OutlineWalker, DocumentOrderDepthsAndPositions) {
    const auto doc = outline("/Next 31 0 R");
    EXPECT_EQ(walk(doc, 1), (std::vector<Seen>{{31, 0, 1}, {33, 1, 1}, {34, 1, 2}, {32, 0, 2}}));
    EXPECT_EQ(walk(doc, 0), (std::vector<Seen>{{31, 0, 1}, {32, 0, 2}}));
}

TEST(OutlineWalker, DamagedChainsEnd) {
    // An item that is no dictionary ends its chain.
    EXPECT_EQ(walk(outline("/Next 35 0 R"), 0), (std::vector<Seen>{{31, 0, 1}, {32, 0, 2}}));
    EXPECT_TRUE(walk(test::load_text(test::numbered_pages(1)), 5).empty());
}

}  // namespace
}  // namespace kv::organize
