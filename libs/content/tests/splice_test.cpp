#include "content/splice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

kv::content::Bytes bytes(std::string_view s) {
    return kv::content::Bytes(s.begin(), s.end());
}
std::string text(const kv::content::Bytes& b) {
    return std::string(b.begin(), b.end());
}

std::vector<std::string> splice(std::string_view source, std::vector<std::size_t> ends,
                                std::vector<kv::content::SpliceEdit> edits) {
    const auto src = bytes(source);
    std::vector<std::string> out;
    for (const auto& s : kv::content::splice_content(src, ends, edits)) out.push_back(text(s));
    return out;
}

TEST(SpliceContent, ReplacesOnlyEditedSpans) {
    // "q\n1 0 0 RG\n": streams "q" and "1 0 0 RG", each with a separator.
    EXPECT_EQ(splice("q\n1 0 0 RG\n", {2, 11}, {{2, 10, bytes("0 1 0 RG\n")}}),
              (std::vector<std::string>{"q", "0 1 0 RG\n"}));
    // No edits: every stream is its own bytes, separators dropped.
    EXPECT_EQ(splice("q\n1 0 0 RG\n", {2, 11}, {}), (std::vector<std::string>{"q", "1 0 0 RG"}));
    // No streams: nothing.
    EXPECT_TRUE(splice("q\n", {}, {{0, 1, bytes("x")}}).empty());
}

TEST(SpliceContent, SpanCrossingStreamsLandsInFirst) {
    // Edit covering "q" of stream 0 through "1 0" of stream 1.
    EXPECT_EQ(splice("a q\n1 0 0 RG\n", {4, 13}, {{2, 8, bytes("Z")}}),
              (std::vector<std::string>{"a Z", "0 RG"}));
}

TEST(SpliceContent, OverlappingAndOutOfRangeEditsAreClamped) {
    // Second edit starts before the cursor: cut to begin at the cursor.
    EXPECT_EQ(splice("abcdef\n", {7}, {{1, 3, bytes("X")}, {2, 4, bytes("Y")}}),
              (std::vector<std::string>{"aXYef"}));
    // An edit beyond the source appends to the last stream.
    EXPECT_EQ(splice("ab\ncd\n", {3, 6}, {{100, 200, bytes("!")}}),
              (std::vector<std::string>{"ab", "cd!"}));
    // Empty replacement only deletes.
    EXPECT_EQ(splice("abcdef\n", {7}, {{0, 2, {}}}), (std::vector<std::string>{"cdef"}));
}

}  // namespace
